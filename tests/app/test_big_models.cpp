// Models as large as the store holds: saved as a package, opened again, undone and imported, each
// back to the same rows; a model file longer than the longest the writer makes is refused.
#include "app/model_import.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "geometry/geometry_state.h"
#include "geometry/solid_build.h"
#include "test_package_support.h"

using namespace mftest;

namespace {

// `count` prisms of 12 corners, as the prism builder makes them from a drawn outline, in slots
// 1 to count, each placed as a part of its own. The last solid is selected, as after reading.
void MakeTwelveCornerPrisms(int count) {
  const int outline[12][2] = {{48, 0},  {42, -24}, {24, -42}, {0, -48}, {-24, -42}, {-42, -24},
                              {-48, 0}, {-42, 24}, {-24, 42}, {0, 48},  {24, 42},   {42, 24}};
  for (int s = 1; s <= count; ++s) {
    int i = 0;
    for (int k = 0; k <= 12; ++k) { // the last point a copy of the first
      WorkList[i++] = static_cast<int16_t>(outline[k % 12][0]);
      WorkList[i++] = static_cast<int16_t>(outline[k % 12][1]);
      WorkList[i++] = 0;
    }
    WorkList[i] = kListEnd;
    SolidDepth = 30;
    CurrentSolid = static_cast<int16_t>(s);
    BuildPrismFromOutline();
    AddSolid(s, QStringLiteral("柱%1").arg(s), {});
    AddPart(s - 1, s, 4 * s - 200, 200 - 4 * s);
  }
  CurrentSolid = -1;
  SolidList().SetListIndex(SolidList().NewIndex());
}

class BigModelTest : public pkgtest::PackageTest {};

TEST_F(BigModelTest, SavedOpenedUndoneAndImportedWhole) {
  const struct {
    const char *what;
    void (*make)();
    int fileBytes; // of its model file
  } cases[] = {
      // 4 + 127 * 42 + 1 + 127 * (4 + 34 + 2 * 801) + 4, and the trailer of the longest texts:
      // 4 + 2 * 129 + 4 + 2 * 1025 + 4 + 2 + 4.
      {"127 whole slots, each placed once, the longest texts",
       [] { MakeLargestModel(kModelSolids); }, 215949},
      // 4 + 100 * 42 + 1 + 100 * (4 + 34 + 2 * 332) + 4, and the trailer of empty texts.
      {"100 prisms of 12 corners", [] { MakeTwelveCornerPrisms(100); }, 74427},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    ModelText1.clear();
    ModelText2.clear();
    c.make();
    const StoreCopy saved = StoreCopy::Take();

    // Saved as a package, where none was before.
    QFile::remove(Inst(QStringLiteral("original/big+3.jpg")));
    QFile::remove(Inst(QStringLiteral("original/big+3.lzh")));
    platform::DialogSeam::Reset();
    ForgetMessages();
    AnswerGenre();
    platform::DialogSeam::ScriptText(Inst(QStringLiteral("original/big.jpg")));
    ASSERT_TRUE(SaveModelPackage());
    EXPECT_EQ(BoxCount(), 0);
    const QByteArray modelFile = ReadFile(QStringLiteral("inst/temp/big.tmo"));
    EXPECT_EQ(modelFile.size(), c.fileBytes);
    WriteFile(QStringLiteral("big.tmo"), modelFile);

    // Opened again.
    ResetModelStore();
    ModelText1.clear();
    ModelText2.clear();
    OpenModelPackage(Inst(QStringLiteral("original/big+3.lzh")));
    EXPECT_EQ(ModelName, QStringLiteral("big"));
    EXPECT_EQ(Difference(StoreCopy::Take(), saved), "");

    // Undone after the model was cleared.
    SaveUndoSnapshot();
    ASSERT_TRUE(HasUndoSnapshot());
    ResetModelStore();
    ASSERT_TRUE(LoadUndoSnapshot().ok());
    EXPECT_EQ(Difference(StoreCopy::Take(), saved), "");

    // Imported into an empty model, where its parts and slots keep their numbers.
    ResetModelStore();
    ModelText1.clear();
    ModelText2.clear();
    ASSERT_TRUE(ImportModelFrom(Path(QStringLiteral("big.tmo"))).ok());
    EXPECT_EQ(Difference(StoreCopy::Take(), saved), "");

    // One byte longer than the longest model file: message 21, and the model stays.
    WriteFile(QStringLiteral("over.tmo"),
              modelFile + Zeros(kMaxModelFileBytes + 1 - static_cast<int>(modelFile.size())));
    const StoreCopy before = StoreCopy::Take();
    ForgetMessages();
    int16_t mode = 99;
    QString over = Path(QStringLiteral("over.tmo"));
    EXPECT_EQ(LoadModelFile(mode, over).code, FileCode::kTooLarge);
    EXPECT_EQ(MessageCount(21), 1);
    EXPECT_TRUE(StoreCopy::Take() == before);
    const FileStatus imported = ImportModelFrom(over);
    EXPECT_EQ(imported.code, FileCode::kTooLarge);
    EXPECT_EQ(imported.message, 21);
    EXPECT_TRUE(StoreCopy::Take() == before);
  }
}

} // namespace
