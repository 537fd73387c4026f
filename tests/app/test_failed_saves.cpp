// The model's own files on a disk that fills or in a folder that is gone: the old file stays
// as it was, the failure is shown as its command shows one, never the success text.
#include "app/model_file.h"
#include "app/solid_file.h"
#include "support/disk_limit.h"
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

} // namespace
