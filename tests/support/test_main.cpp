// The test programs' main: a QApplication on the offscreen platform, and message boxes that
// never block (an unanswered one fails the test that showed it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "platform/dialogs.h"
#include "platform/file_writes.h"
#include "platform/print/printer.h"
#include "support/kept_outputs.h"
#include "support/test_home.h"

namespace {
class DialogSeamListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { platform::DialogSeam::Reset(); }
  void OnTestEnd(const testing::TestInfo &) override {
    EXPECT_EQ(platform::DialogSeam::Unanswered(), 0)
        << "a message box or dialog was shown that the test did not answer";
    testsupport::KeepOutputsOfEndedTest();
    // Windows unloaded outside any event loop go at the next one, which may be a dialog of the
    // next test still owned by one of them: they go here instead.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};
} // namespace

int main(int argc, char **argv) {
  // As the program does: DiskLimit's lowered limit then shows as a write that fails.
  platform::FailWritesPastTheSizeLimit();
  testsupport::UseOwnUserFolders();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::DialogSeam::SetHeadless(true);
  platform::AnswerPrintFileQuestionsWithDialogs();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new DialogSeamListener);
  return RUN_ALL_TESTS();
}
