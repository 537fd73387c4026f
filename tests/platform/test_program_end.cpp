// The program's own end: a handler that goes on letting events through after the end was asked
// for (a loop waiting for a command from a window that is gone) ends the process there, so the
// program leaves no process behind.
#include <gtest/gtest.h>

#include <QThread>
#include <cstdlib>

#include "platform/forms.h"
#include "platform/program_end.h"

namespace {

// Runs in a process of its own: the application's end handler as the program has it, then a
// loop that waits on events for a second.
[[noreturn]] void EndThenWait(void (*wait)()) {
  platform::ProgramEndHandler()(3);
  for (int i = 0; i < 200; ++i) {
    wait();
    QThread::msleep(5);
  }
  std::exit(1); // still running: the end did not come
}

TEST(ProgramEndDeathTest, LettingEventsThroughAfterTheEndEndsTheProcessWithItsCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndThenWait(platform::DoEvents), testing::ExitedWithCode(3), "");
  EXPECT_EXIT(EndThenWait(platform::WaitEvents), testing::ExitedWithCode(3), "");
}

} // namespace
