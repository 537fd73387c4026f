// Importing a model file into the model on screen.
#include "app/model_import.h"
#include "platform/dialogs.h"
#include "test_model_file_support.h"

using namespace mftest;

namespace {

// The fixture tests import in two stages: WriteModel builds a source model in the shared store,
// saves it and empties the store, then the test builds the current model there and imports the
// file into it. WriteModel must therefore come before the current model is set up, or it wipes it.
class ImportTest : public FileTest {
protected:
  // Writes a model file of solids in `solidSlots` and parts (part, slot, parent slot), then
  // clears the store again.
  void WriteModel(const QString &name, const std::vector<int> &solidSlots,
                  const std::vector<std::array<int, 3>> &parts, const QString &text1 = {}) {
    ResetModelStore();
    for (int s : solidSlots)
      AddSolid(s, QStringLiteral("F%1").arg(s), SquarePrismRows());
    // The x of a part is ten times its number, so part 0 stands at 0 and part 1 at 10, which lets
    // a test tell a moved part from one left in place.
    for (const auto &p : parts)
      AddPart(p[0], p[1], 10 * p[0], 5, p[2]);
    ModelText1 = text1;
    ModelText2.clear();
    ASSERT_TRUE(WriteModelFile(Path(name)).ok());
    ResetModelStore();
    ModelText1.clear();
  }
};

// Slots 1 to 3 and parts 0 to 2 are taken, so both offsets are 3: the file's part 0 on slot 1 with
// parent slot 2 becomes part 3 on slot 4 with parent slot 5.
TEST_F(ImportTest, ShiftsPartsAndSlotsPastTheCurrentModel) {
  WriteModel("in.tmo", {1, 2}, {{0, 1, 2}, {1, 2, 0}}, QStringLiteral("取り込み"));
  for (int s = 1; s <= 3; ++s)
    AddSolid(s, QStringLiteral("C%1").arg(s), SquarePrismRows());
  for (int p = 0; p <= 2; ++p)
    AddPart(p, p + 1, 1, 1);
  SolidTable(0, 60) = 5; // the editor's work slot holds data too
  ModelName = QStringLiteral("mine");
  const ImportOffsets off = ComputeImportOffsets();
  EXPECT_EQ(off.slotOffset, 3);
  EXPECT_EQ(off.partOffset, 3);

  const FileStatus status = ImportModelFrom(Path("in.tmo"));
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(PartsTable(3, kPartSolid), 4);
  EXPECT_EQ(PartsTable(3, kPartParent), 5);
  // The redraw after the import seats the joined part on its parent, at the parent's place.
  EXPECT_EQ(PartsTable(3, kPartX), 10);
  EXPECT_EQ(PartsTable(4, kPartSolid), 5);
  // Parent 0 means no parent and is not shifted; adding the offset would join this part to slot 3.
  EXPECT_EQ(PartsTable(4, kPartParent), 0);
  EXPECT_EQ(PartsTable(4, kPartX), 10);
  for (int p = 0; p <= 2; ++p)
    EXPECT_EQ(PartsTable(p, kPartSolid), p + 1);
  ASSERT_EQ(SolidList().ListCount(), 5);
  EXPECT_EQ(SolidList().List(3), QStringLiteral("F1"));
  // List positions count from 0 while ItemData gives the slot, so position 3 holds slot 4.
  EXPECT_EQ(SolidList().ItemData(3), 4);
  EXPECT_EQ(SolidList().ItemData(4), 5);
  EXPECT_EQ(SolidList().ListIndex(), 4);
  // SlotListIndex holds the list position plus one: slot 4 is at position 3.
  EXPECT_EQ(SlotListIndex[4], 4);
  EXPECT_EQ(SlotListIndex[5], 5);
  EXPECT_EQ(SolidTable(4, kRowVertexCapacity), 10);
  EXPECT_EQ(ModelName, QStringLiteral("in"));
  EXPECT_EQ(ModelText1, QStringLiteral("取り込み"));
  EXPECT_EQ(ModelChanged, 1);
  EXPECT_EQ(SelectedPart, 0);
  EXPECT_TRUE(ModelWindowShown());
}

TEST_F(ImportTest, PartsLandAfterTheHighestUsedPartWhenNumbersHaveGaps) {
  WriteModel("in.tmo", {1, 2, 3, 4}, {{0, 1, 0}, {1, 2, 1}, {2, 3, 0}, {3, 4, 0}});
  AddSolid(1, QStringLiteral("A"), SquarePrismRows());
  AddSolid(2, QStringLiteral("B"), SquarePrismRows());
  AddPart(0, 1, 1, 1);
  // Part 5 leaves 1 to 4 free. The offset is the highest used number plus one, 6, and not the
  // count of parts, 2, which would put the file's part 3 onto part 5.
  AddPart(5, 2, 55, 55);
  const ImportOffsets off = ComputeImportOffsets();
  EXPECT_EQ(off.slotOffset, 2);
  EXPECT_EQ(off.partOffset, 6);
  ASSERT_TRUE(ImportModelFrom(Path("in.tmo")).ok());
  EXPECT_EQ(PartsTable(5, kPartSolid), 2);
  EXPECT_EQ(PartsTable(5, kPartX), 55);
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(PartsTable(6 + p, kPartSolid), 3 + p) << p;
  // The file's part 1 had parent slot 1, which the slot offset of 2 turns into 3.
  EXPECT_EQ(PartsTable(7, kPartParent), 3);
}

// With nothing in the store no shift applies, and the gaps in the file's own slots (2, 7) and
// parts (1, 4) are kept rather than closed up.
TEST_F(ImportTest, IntoAnEmptyModelNumbersStayAsInTheFile) {
  WriteModel("in.tmo", {2, 7}, {{1, 7, 2}, {4, 2, 0}});
  ASSERT_TRUE(ImportModelFrom(Path("in.tmo")).ok());
  EXPECT_EQ(PartsTable(1, kPartSolid), 7);
  EXPECT_EQ(PartsTable(1, kPartParent), 2);
  EXPECT_EQ(PartsTable(4, kPartSolid), 2);
  EXPECT_EQ(SolidList().ItemData(0), 2);
  EXPECT_EQ(SolidList().ItemData(1), 7);
}

TEST_F(ImportTest, ImportThatWouldLeaveTheTablesIsRefusedBeforeWriting) {
  WriteModel("slots.tmo", {30}, {{0, 30, 0}}, QStringLiteral("新しい"));
  WriteModel("parts.tmo", {1, 2, 3, 4}, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}});
  // Each case goes past one table only: the first would need slot 130, the second part 199 (offset
  // 196 plus the file's last part, 3) while its slots reach just 5.
  const struct {
    const char *what;
    const char *file;
    int listSlot;
    int usedPart;
  } cases[] = {
      {"slot 100 + 30", "slots.tmo", 100, 0},
      {"part 196 + 3", "parts.tmo", 1, 195},
  };
  for (const auto &c : cases) {
    ResetModelStore();
    AddSolid(c.listSlot, QStringLiteral("Mine"), SquarePrismRows());
    AddPart(c.usedPart, c.listSlot, 3, 3);
    ModelName = QStringLiteral("mine");
    ModelText1 = QStringLiteral("old");
    ModelChanged = 0;
    SetGuideLabel(QString());
    // A snapshot is put in place first, so that its absence afterwards shows the refused import
    // dropped it.
    SaveUndoSnapshot();
    StoreCopy before = StoreCopy::Take();
    const FileStatus status = ImportModelFrom(Path(c.file));
    EXPECT_EQ(status.code, FileCode::kImportOutOfRange) << c.what;
    EXPECT_TRUE(GuideShows(12)) << c.what; // after guide 10, "aborted"
    EXPECT_FALSE(HasUndoSnapshot()) << c.what;
    // The file's name and texts are taken all the same; nothing else changes.
    EXPECT_EQ(ModelName, QString::fromLatin1(c.file).chopped(4)) << c.what;
    StoreCopy after = StoreCopy::Take();
    // The three fields that may change are set equal, so the comparison covers the rest of the
    // store.
    after.modelName = before.modelName;
    after.text1 = before.text1;
    after.text2 = before.text2;
    EXPECT_TRUE(after == before) << c.what;
  }
  // The last case read parts.tmo, which was written without a first text, so "old" has given way
  // to an empty one.
  EXPECT_EQ(ModelText1, QString());
}

TEST_F(ImportTest, UnreadableFilesChangeNothing) {
  WriteFile("bad.tmo", "TMOX");
  WriteModel("big.tmo", {1}, {{0, 1, 0}});
  // One byte longer than the longest model file the writer makes.
  WriteFile("big.tmo",
            ReadFile("big.tmo") + Zeros(kMaxModelFileBytes + 1 - ReadFile("big.tmo").size()));
  WriteFile("pack.lzh", "x");
  const struct {
    const char *file;
    FileCode code;
    int message;
  } cases[] = {
      {"bad.tmo", FileCode::kNotModel, 21},
      {"big.tmo", FileCode::kTooLarge, 21},
      {"pack.lzh", FileCode::kPackageNotSupported, 0},
  };
  for (const auto &c : cases) {
    ResetModelStore();
    AddSolid(1, QStringLiteral("Mine"), SquarePrismRows());
    AddPart(0, 1, 3, 3);
    ModelName = QStringLiteral("mine");
    ModelText1 = QStringLiteral("t1");
    ModelText2 = QStringLiteral("t2");
    // Unlike an import refused for its range, these failures must keep the name and texts too, so
    // the copies are compared whole.
    const StoreCopy before = StoreCopy::Take();
    const FileStatus status = ImportModelFrom(Path(c.file));
    EXPECT_EQ(status.code, c.code) << c.file;
    EXPECT_EQ(status.message, c.message) << c.file;
    EXPECT_TRUE(StoreCopy::Take() == before) << c.file;
  }
  // The package case runs last, so the newest box is its own; its status carries message 0
  // although a box was shown.
  ASSERT_FALSE(platform::DialogSeam::Shown().empty());
  EXPECT_EQ(platform::DialogSeam::Shown().back().prompt,
            QStringLiteral("圧縮ファイルは未対応です"));
}

TEST_F(ImportTest, ImportedSelfParentIsMended) {
  // A parent is a solid slot, so a part on slot 1 with parent slot 1 is joined to itself. After
  // the import it sits on slot 2 with no parent, and message 23 appears once.
  WriteModel("in.tmo", {1}, {{0, 1, 1}});
  AddSolid(1, QStringLiteral("Mine"), SquarePrismRows());
  AddPart(0, 1, 3, 3);
  ASSERT_TRUE(ImportModelFrom(Path("in.tmo")).ok());
  EXPECT_EQ(PartsTable(1, kPartSolid), 2);
  EXPECT_EQ(PartsTable(1, kPartParent), 0);
  EXPECT_EQ(MessageCount(23), 1);
}

TEST_F(ImportTest, CommandTakesTheSnapshotEvenWhenCancelled) {
  AddSolid(1, QStringLiteral("Mine"), SquarePrismRows());
  AddPart(0, 1, 3, 3);
  // An empty scripted text stands for a cancelled file dialog.
  platform::DialogSeam::ScriptText(QString());
  QString path = QStringLiteral(" ");
  EXPECT_EQ(ImportModelFile(path).code, FileCode::kCancelled);
  EXPECT_TRUE(GuideShows(12));
  ASSERT_TRUE(HasUndoSnapshot());
  // Changing x after the cancel and getting 3 back proves that the snapshot holds the model as it
  // was when the command began.
  PartsTable(0, kPartX) = 99;
  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_EQ(PartsTable(0, kPartX), 3);

  // WriteModel empties the store again, so the current model is just the one solid added next, and
  // the import makes two.
  WriteModel("in.tmo", {1}, {{0, 1, 0}});
  AddSolid(1, QStringLiteral("Mine"), SquarePrismRows());
  platform::DialogSeam::ScriptText(Path("in.tmo"));
  ASSERT_TRUE(ImportModelFile(path).ok());
  EXPECT_EQ(path, Path("in.tmo"));
  EXPECT_EQ(SolidList().ListCount(), 2);
  // The snapshot taken first takes the import back.
  ASSERT_TRUE(LoadUndoSnapshot().ok());
  EXPECT_EQ(SolidList().ListCount(), 1);
}

} // namespace
