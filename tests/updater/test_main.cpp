// The updater's test program: a QApplication on the offscreen platform, and the updater's
// message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QApplication>

#include "src/platform/file_writes.h"
#include "tests/support/test_home.h"
#include "updater/message_box.h"

namespace {
class BoxSeamListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { updater::BoxSeam::Clear(); }
};
} // namespace

int main(int argc, char **argv) {
  // As the updater does: DiskLimit's lowered limit then shows as a write that fails.
  platform::FailWritesPastTheSizeLimit();
  testsupport::UseOwnUserFolders();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  updater::BoxSeam::SetScripted(true);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new BoxSeamListener);
  return RUN_ALL_TESTS();
}
