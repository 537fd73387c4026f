// The solid file: its bytes, reading it into a free slot and placing it in the model.
#include "app/solid_file.h"
#include "test_model_file_support.h"

using namespace mftest;

namespace {

class SolidFileTest : public FileTest {};

TEST_F(SolidFileTest, WritesTheHandWorkedBytesOfASquarePrism) {
  AddSolid(1, QStringLiteral("Obj1"), SquarePrismRows());
  ASSERT_TRUE(WriteSolidFile(1, Path("box.tob")).ok());
  const QByteArray bytes = ReadFile("box.tob");
  EXPECT_EQ(bytes.size(), 2 * 163 + 3);
  EXPECT_EQ(bytes.toHex(), (Be(SquarePrismRows()) + Hex("00")).toHex());
}

TEST_F(SolidFileTest, ReadsIntoTheFirstFreeSlotAndPlacesANewPart) {
  AddSolid(1, QStringLiteral("Obj1"), SquarePrismRows());
  AddSolid(3, QStringLiteral("Obj3"), SquarePrismRows());
  AddPart(0, 1, 160, 160);
  SolidTable(2, 200) = 99; // left over from a deleted solid: rows past the file keep theirs
  WriteFile("box.tob", Be(SquarePrismRows()) + Hex("00"));
  const FileStatus status = ReadSolidFile(Path("box.tob"));
  ASSERT_TRUE(status.ok());
  const std::vector<int> rows = SquarePrismRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    ASSERT_EQ(SolidTable(2, r), rows[r]);
  EXPECT_EQ(SolidTable(2, 164), 0);
  EXPECT_EQ(SolidTable(2, 200), 99);
  EXPECT_EQ(SolidList().List(2), QStringLiteral("box"));
  EXPECT_EQ(SolidList().ItemData(2), 2);
  EXPECT_EQ(SolidList().ListIndex(), 2);
  EXPECT_EQ(SlotListIndex[2], 3);
  EXPECT_EQ(PartsTable(1, kPartSolid), 2);
  EXPECT_EQ(PartsTable(1, kPartX), 160);
  EXPECT_EQ(PartsTable(1, kPartY), 148);
  EXPECT_EQ(SelectedPart, 2);
  EXPECT_EQ(ModelChanged, 1);
  EXPECT_TRUE(ModelWindowShown());
}

TEST_F(SolidFileTest, NewPartsFallTwelveUnitsPerPartNumber) {
  const struct {
    int part;
    int y;
  } cases[] = {{0, 160}, {10, 40}, {20, -80}};
  WriteFile("s.tob", Be(SquarePrismRows()) + Hex("00"));
  for (const auto &c : cases) {
    ResetModelStore();
    for (int p = 0; p < c.part; ++p)
      AddPart(p, 100 + p, 0, 0);
    ASSERT_TRUE(ReadSolidFile(Path("s.tob")).ok());
    EXPECT_EQ(PartsTable(c.part, kPartSolid), 1);
    EXPECT_EQ(PartsTable(c.part, kPartY), c.y);
    EXPECT_EQ(SelectedPart, c.part + 1);
  }
}

TEST_F(SolidFileTest, PartAlreadyUsingTheSlotIsSelectedInstead) {
  AddPart(4, 1, 7, 8);
  WriteFile("s.tob", Be(SquarePrismRows()) + Hex("00"));
  ASSERT_TRUE(ReadSolidFile(Path("s.tob")).ok());
  EXPECT_EQ(SelectedPart, 5);
  EXPECT_EQ(PartsTable(0, kPartSolid), 0);
  EXPECT_EQ(PartsTable(4, kPartX), 7);
}

TEST_F(SolidFileTest, LargestFileTheWriterMakesLoads) {
  AddSolid(1, QStringLiteral("Full"), FullSlotRows());
  ASSERT_TRUE(WriteSolidFile(1, Path("full.tob")).ok());
  EXPECT_EQ(ReadFile("full.tob").size(), kMaxSolidFileBytes);
  ASSERT_TRUE(ReadSolidFile(Path("full.tob")).ok());
  EXPECT_EQ(SolidList().ItemData(1), 2);
  EXPECT_EQ(SolidTable(2, 799), 255);
}

TEST_F(SolidFileTest, RefusedFilesLeaveTheSlotFree) {
  std::vector<int> badCorner = SquarePrismRows();
  badCorner[84] = 9;
  std::vector<int> noEnd = SquarePrismRows();
  noEnd[74] = 1;
  const QByteArray full = Be(FullSlotRows()) + Hex("00");
  const struct {
    const char *what;
    QByteArray bytes;
    FileCode code;
  } cases[] = {
      {"empty", QByteArray(), FileCode::kBadVertexList},
      {"past row 800", full + Hex("00"), FileCode::kTooLarge},
      {"far past row 800", full + Zeros(100), FileCode::kTooLarge},
      {"corner past the last vertex", Be(badCorner) + Hex("00"), FileCode::kBadFace},
      {"no vertex end mark", Be(noEnd) + Hex("00"), FileCode::kBadVertexList},
      {"cut before the 255", Be(SquarePrismRows()).left(2 * 161), FileCode::kBadFace},
  };
  for (const auto &c : cases) {
    ResetModelStore();
    AddSolid(1, QStringLiteral("Mine"), SquarePrismRows());
    const StoreCopy before = StoreCopy::Take();
    WriteFile("bad.tob", c.bytes);
    const FileStatus status = ReadSolidFile(Path("bad.tob"));
    EXPECT_EQ(status.code, c.code) << c.what;
    EXPECT_EQ(status.message, 21) << c.what;
    EXPECT_TRUE(StoreCopy::Take() == before) << c.what;
  }
}

TEST_F(SolidFileTest, LoadCommandReportsWhatStopsIt) {
  WriteFile("s.tob", Be(SquarePrismRows()) + Hex("00"));
  const struct {
    const char *what;
    int16_t mode;
    std::optional<QString> dialog;
    QString path;
    bool full;
    FileCode code;
    int message;
  } cases[] = {
      {"no free slot", 1, {}, Path("s.tob"), true, FileCode::kNoFreeSlot, 2},
      {"missing file", 1, {}, Path("none.tob"), false, FileCode::kNotFound, 10},
      {"dialog cancelled", 0, std::nullopt, QString(), false, FileCode::kCancelled, 0},
      {"chosen in the dialog", 0, Path("s.tob"), QString(), false, FileCode::kOk, 0},
  };
  for (const auto &c : cases) {
    ResetModelStore();
    platform::DialogSeam::Reset();
    if (c.full)
      for (int s = 1; s <= 127; ++s)
        SlotListIndex[s] = 1;
    if (c.mode == 0)
      platform::DialogSeam::ScriptText(c.dialog.value_or(QString()));
    int16_t mode = c.mode;
    QString path = c.path;
    const FileStatus status = LoadSolidFile(mode, path);
    EXPECT_EQ(status.code, c.code) << c.what;
    EXPECT_EQ(MessageCount(c.message), c.message ? 1 : 0) << c.what;
    if (c.mode == 0) {
      ASSERT_FALSE(platform::DialogSeam::Shown().empty()) << c.what;
      EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt, QStringLiteral("立体の読み込み"));
    }
    if (c.code == FileCode::kCancelled) {
      EXPECT_TRUE(GuideShows(12));
    }
  }
  EXPECT_EQ(SolidList().List(0), QStringLiteral("s"));
}

TEST_F(SolidFileTest, SaveCommandProposesTheNameAndAsksBeforeReplacing) {
  using platform::DialogSeam;
  AddSolid(1, QStringLiteral("Cube"), SquarePrismRows());
  DialogSeam::ScriptText(Path("cube.tob"));
  EXPECT_EQ(SaveSolidCommand().code, FileCode::kNothingSelected);
  EXPECT_EQ(MessageCount(11), 1);

  SolidList().SetListIndex(0);
  ASSERT_TRUE(SaveSolidCommand().ok());
  const platform::ShownBox &dialog = DialogSeam::Shown().back();
  EXPECT_EQ(dialog.kind, QStringLiteral("save"));
  EXPECT_EQ(dialog.fileName, QStringLiteral("Cube"));
  EXPECT_TRUE(GuideShows(46));
  EXPECT_EQ(ReadFile("cube.tob").size(), 329);

  // The overwrite question: No keeps the old file, Yes replaces it.
  WriteFile("cube.tob", "old");
  for (int reply : {platform::kNo, platform::kYes}) {
    DialogSeam::ScriptText(Path("cube.tob"));
    DialogSeam::ScriptReply(reply);
    const FileStatus status = SaveSolidCommand();
    EXPECT_EQ(DialogSeam::Shown().back().prompt, QStringLiteral("上書きしてよろしいですか？"));
    if (reply == platform::kNo) {
      EXPECT_EQ(status.code, FileCode::kKeptOldFile);
      EXPECT_EQ(ReadFile("cube.tob"), QByteArray("old"));
    } else {
      ASSERT_TRUE(status.ok());
      EXPECT_EQ(ReadFile("cube.tob").size(), 329);
    }
  }

  DialogSeam::ScriptText(Path("no/such/folder/cube.tob"));
  const FileStatus failed = SaveSolidCommand();
  EXPECT_EQ(failed.code, FileCode::kWriteFailed);
  EXPECT_EQ(failed.guide, 12);
}

} // namespace
