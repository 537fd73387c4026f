// Commands while a long job runs: a window's button, menu item and close box do nothing, except in
// a window the job itself shows modal; the busy state counts as a job, and its end inside a job
// does not end the job.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/long_job.h"

using namespace platform;

namespace {

class CommandWindow : public Form {
public:
  CommandButton Command1{this};
  Menu file{this, QStringLiteral("ファイル")};
  Menu save{&file, QStringLiteral("保存"), QStringLiteral("Ctrl+S")};
  std::string ran;
  CommandWindow() {
    SetCaption(QStringLiteral("窓"));
    Command1.Click = [this] { ran += "button "; };
    save.Click = [this] { ran += "menu "; };
  }
  void Form_QueryUnload(int &cancel, int mode) override {
    if (mode != kCloseBox)
      return;
    ran += "close ";
    cancel = 1; // the window stays for the next case
  }
  // The button, the menu item and the close box, each as the user uses it.
  std::string Use() {
    ran.clear();
    Command1.PerformClick();
    save.PerformClick();
    if (Window())
      Window()->close();
    return ran;
  }
};

const std::string kAll = "button menu close ";

TEST(LongJob, OnlyTheJobsOwnModalWindowsTakeCommands) {
  const struct Case {
    const char *name;
    std::function<std::string(CommandWindow &)> run;
    std::string expected;
  } cases[] = {
      {"no job", [](CommandWindow &w) { return w.Use(); }, kAll},
      {"during a job",
       [](CommandWindow &w) {
         const LongJob job;
         return w.Use();
       },
       ""},
      {"in the busy state",
       [](CommandWindow &w) {
         SetBusyJob(true);
         const std::string ran = w.Use();
         SetBusyJob(false);
         return ran;
       },
       ""},
      {"after the busy state ended inside a job",
       [](CommandWindow &w) {
         const LongJob job;
         SetBusyJob(true);
         SetBusyJob(false);
         return w.Use();
       },
       ""},
      {"after the inner of two jobs ended",
       [](CommandWindow &w) {
         const LongJob outer;
         { const LongJob inner; }
         return w.Use();
       },
       ""},
      {"after the job",
       [](CommandWindow &w) {
         { const LongJob job; }
         return w.Use();
       },
       kAll},
      {"in a window the job shows modal",
       [](CommandWindow &w) {
         const LongJob job;
         std::string ran;
         DialogSeam::ScriptModal([&](Form &) {
           ran = w.Use();
           w.Hide();
         });
         w.Show(1);
         return ran;
       },
       kAll},
      {"in a modal window the job began in",
       [](CommandWindow &w) {
         std::string ran;
         DialogSeam::ScriptModal([&](Form &) {
           {
             const LongJob job;
             ran = w.Use();
           }
           w.Hide();
         });
         w.Show(1);
         return ran;
       },
       ""},
  };
  CommandWindow w;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    w.Show();
    EXPECT_EQ(c.run(w), c.expected);
    EXPECT_FALSE(JobInProgress());
  }
  w.Unload();
}

} // namespace
