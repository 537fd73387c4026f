// Commands and input that arrive while a print runs do nothing: each command and input of the
// tables is given at every moment the print lets events run, and the job prints what an
// undisturbed one prints, with its own questions and its print-size dialog answered.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/pr_size.h"
#include "nets/tmenu.h"
#include "platform/dialogs.h"
#include "print_fixture.h"
#include "support/job_commands.h"
#include "view/model_window.h"

namespace {

using platform::DialogSeam;

// One drawing step of a printed page: the size of its picture, where it went, its text. (The
// recorded picture is the page picture itself, which later pages draw over.)
struct Step {
  QSize picture;
  QRectF dest;
  QString text;
  bool operator==(const Step &) const = default;
};

// What a print left: the questions asked, the windows shown modal, and the pages printed.
struct PrintResult {
  std::vector<QString> prompts, windows;
  std::vector<std::vector<Step>> pages;
  bool operator==(const PrintResult &) const = default;
};

PrintResult Result() {
  PrintResult r{printfix::Prompts(), DialogSeam::WindowsShown(), {}};
  for (const platform::PrintPage &page : printfix::RecordedPages()) {
    r.pages.emplace_back();
    for (const platform::PrintStep &step : page)
      r.pages.back().push_back({step.picture.size(), step.dest, step.text});
  }
  return r;
}

std::string Describe(const PrintResult &r) {
  QStringList parts;
  for (const QString &w : r.windows)
    parts << w;
  for (const QString &p : r.prompts)
    parts << QStringLiteral("box:") + p;
  parts << QStringLiteral("pages: ") + QString::number(r.pages.size());
  return parts.join(QStringLiteral(" | ")).toStdString();
}

class CommandsDuringPrint : public testing::Test {
protected:
  void SetUp() override {
    printfix::Reset();
    TheForm1().Show();
    ShowModelWindowDrawn();
  }
  void TearDown() override {
    UnloadModelWindow();
    printfix::TearDown();
  }
  // Prints two cubes from the print menu's "print all" with one net a page or packed sheets,
  // answering the print-size dialog with OK and the sheets question with yes.
  static PrintResult Print(bool onePerPage) {
    printfix::Reset();
    DialogSeam::Reset();
    partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
    partfix::AddPart(1, 2, printfix::kCube, 25, QStringLiteral("b"));
    PaperSavingOff = onePerPage ? 1 : 0;
    printfix::AnswerPrintSizeWithOk();
    DialogSeam::ScriptReply(onePerPage ? platform::kOk : platform::kYes);
    PrintAllNets();
    return Result();
  }
};

TEST_F(CommandsDuringPrint, APrintEndsAsAnUndisturbedOneDoes) {
  // The commands, and the user's input to the windows (a dropped package that is not there opens
  // nothing but its message).
  std::vector<jobtest::Command> given = jobtest::Commands();
  for (jobtest::Command &input : jobtest::Inputs(QStringLiteral("/nowhere/drop+3.lzh")))
    given.push_back(std::move(input));
  for (bool onePerPage : {true, false}) {
    SCOPED_TRACE(onePerPage ? "one net a page" : "packed sheets");
    const PrintResult undisturbed = Print(onePerPage);
    ASSERT_FALSE(undisturbed.pages.empty());
    for (const jobtest::Command &command : given) {
      SCOPED_TRACE(command.name);
      PrintResult disturbed;
      int sent = 0, ends = 0;
      {
        jobtest::Sender sender(command.send);
        disturbed = Print(onePerPage);
        sent = sender.Sent();
        ends = sender.Ends();
      }
      EXPECT_GT(sent, 0);
      EXPECT_EQ(ends, 0) << "the program went on";
      EXPECT_EQ(Describe(disturbed), Describe(undisturbed));
      EXPECT_TRUE(disturbed == undisturbed) << "the same pages";
      EXPECT_EQ(JobRunning, 0);
      EXPECT_TRUE(TheModel().Visible());
    }
  }
}

// The print's own dialog keeps its keys and its close box while the commands of other windows do
// nothing: Escape and the close box of the print-size dialog stop the print.
TEST_F(CommandsDuringPrint, ThePrintSizeDialogStillStopsThePrint) {
  for (const jobtest::Answer &c : jobtest::StoppingAnswers()) {
    SCOPED_TRACE(c.name);
    printfix::Reset();
    DialogSeam::Reset();
    partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
    PaperSavingOff = 1;
    DialogSeam::ScriptModal(c.answer);
    {
      jobtest::Sender sender([] { TheForm1().me3.PerformClick(); });
      PrintAllNets();
    }
    EXPECT_EQ(PrintSizeCancelled, 1);
    EXPECT_TRUE(printfix::Prompts().empty());
    EXPECT_TRUE(printfix::RecordedPages().empty());
    EXPECT_FALSE(ThePr_Size().Visible());
    EXPECT_EQ(JobRunning, 0);
  }
}

} // namespace
