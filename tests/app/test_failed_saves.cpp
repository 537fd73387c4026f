// The model's own files on a disk that fills or in a folder that is gone: the old file stays
// as it was, the failure is shown as its command shows one, never the success text.
#include "app/model_file.h"
#include "app/solid_file.h"
#include "support/disk_limit.h"
#include "support/link_cases.h"
#include "test_model_file_support.h"

using namespace mftest;

namespace {

class FailedSaveTest : public FileTest {};

TEST_F(FailedSaveTest, TheOldFileStaysAndTheFailureIsShown) {
  AddSolid(1, QStringLiteral("Cube"), SquarePrismRows());
  AddPart(0, 1, 160, 40);
  SolidList().SetListIndex(0);
  ModelText1 = QStringLiteral("title");
  const QString solid = Path("out/cube.tob"); // 329 bytes when whole
  const QString model = Path("out/cube.tmo");
  FileStatus status;
  const testsupport::FailingWriter writers[] = {
      {"solid file", solid, 100,
       [&] {
         platform::DialogSeam::Reset();
         SetGuideLabel(QString());
         platform::DialogSeam::ScriptText(solid);
         platform::DialogSeam::ScriptReply(platform::kYes); // replace the old file
         status = SaveSolidCommand();
       },
       [&] {
         EXPECT_EQ(status.code, FileCode::kWriteFailed);
         EXPECT_TRUE(GuideShows(kGuideCancelled));
         EXPECT_FALSE(GuideShows(kGuideSolidSaved));
       }},
      {"model file", model, 100, [&] { status = WriteModelFile(model); },
       [&] {
         EXPECT_EQ(status.code, FileCode::kWriteFailed);
         EXPECT_EQ(status.guide, kGuideCancelled);
       }},
  };
  for (const testsupport::FailingWriter &w : writers)
    testsupport::ExpectFailedWritesKeepTheOldFile(w);
}

// A solid file saved to a name that another user's link takes in a folder that others may write
// to (the system's temporary folder): the link leads the save only where the system's rule for
// such folders would let an open() follow it; elsewhere the save fails as it fails on a file that
// cannot be written, the failure shown and nothing written.
TEST_F(FailedSaveTest, ASolidSavedToALinkPlantedInASharedFolderIsWrittenOnlyWhereTheSystemWould) {
  AddSolid(1, QStringLiteral("Cube"), SquarePrismRows());
  SolidList().SetListIndex(0);
  platform::DialogSeam::ScriptText(Path("whole.tob"));
  ASSERT_TRUE(SaveSolidCommand().ok());
  const QByteArray whole = ReadFile("whole.tob");
  for (const testsupport::PlantedCase &c : testsupport::kPlantedCases) {
    SCOPED_TRACE(c.what);
    QDir(Path("planted")).removeRecursively();
    const testsupport::PlantedLink planted(c, Path("planted"), QStringLiteral("cube.tob"), "old");
    platform::DialogSeam::Reset();
    SetGuideLabel(QString());
    platform::DialogSeam::ScriptText(planted.path);
    platform::DialogSeam::ScriptReply(platform::kYes); // replace the old file
    const FileStatus status = SaveSolidCommand();
    if (c.followed) {
      EXPECT_TRUE(status.ok());
      EXPECT_TRUE(GuideShows(kGuideSolidSaved));
      planted.ExpectFileHolds(whole);
    } else {
      EXPECT_EQ(status.code, FileCode::kWriteFailed);
      EXPECT_TRUE(GuideShows(kGuideCancelled));
      EXPECT_FALSE(GuideShows(kGuideSolidSaved));
      planted.ExpectFileHolds("old");
    }
  }
}

} // namespace
