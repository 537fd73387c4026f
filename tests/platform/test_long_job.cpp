// Commands while a long job runs: a window's button, menu item and close box do nothing, except in
// a window the job itself shows modal; the busy state counts as a job, and its end inside a job
// does not end the job. A disabled window takes neither commands nor input, job or not, while its
// controls keep their own state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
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

// The command window with a check box, a field and a click on its inside, each telling what
// reached it.
class InputWindow : public CommandWindow {
public:
  CheckBox Check1{this};
  TextBox Text1{this};
  InputWindow() {
    Move(1000, 1000, 4800, 3600);
    Command1.Move(120, 120, 1200, 400);
    Check1.Move(120, 600, 1200, 300);
    Text1.Move(120, 1000, 2000, 300);
    Command1.SetCaption(QStringLiteral("OK"));
    Check1.SetCaption(QStringLiteral("x2"));
    Check1.Click = [this] { ran += "check "; };
    Text1.KeyDown = [this](int &, int) { ran += "key "; };
    Text1.Change = [this] { ran += "text "; };
  }
  void Form_Click() override { ran += "window "; }
};

// A click of the left button on `w` as the window system brings it: to the window, which hands it
// on to the widget under the pointer (`at`, in the widget; by default its middle).
void ClickThroughWindow(QWidget *w, std::optional<QPoint> at = std::nullopt) {
  QWidget *top = w->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                    w->mapTo(top, at.value_or(w->rect().center())));
}

// What the window system tells a screen reader the control can do: `action` done through it.
void DoAccessibleAction(Control &c, const QString &action) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c.Widget());
  ASSERT_TRUE(a && a->actionInterface());
  a->actionInterface()->doAction(action);
}

// Counts, per widget, the changes of its enabled state.
class EnabledChanges : public QObject {
public:
  EnabledChanges() { qApp->installEventFilter(this); }
  ~EnabledChanges() override { qApp->removeEventFilter(this); }
  std::map<QObject *, int> counts;

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::EnabledChange)
      ++counts[o];
    return false;
  }
};

// A disabled window refuses every way the user has of acting on it, and takes each again once it
// is enabled; meanwhile its controls keep their enabled state (nothing a screen reader would hear
// of) and the keys' focus stays where it was.
TEST(DisabledWindow, RefusesInputAndCommandsUntilEnabledAgain) {
  const struct Case {
    const char *name;
    std::function<void(InputWindow &)> use;
    std::string ran;
  } cases[] = {
      {"a key", [](InputWindow &w) { QTest::keyClick(w.Text1.Widget(), Qt::Key_A); }, "key text "},
      {"text from an input method",
       [](InputWindow &w) {
         QInputMethodEvent typed;
         typed.setCommitString(QStringLiteral("あ"));
         QApplication::sendEvent(w.Text1.Widget(), &typed);
       },
       "text "},
      {"a click on a button", [](InputWindow &w) { ClickThroughWindow(w.Command1.Widget()); },
       "button "},
      {"a click on a check box",
       [](InputWindow &w) {
         ClickThroughWindow(w.Check1.Widget(), QPoint(8, w.Check1.Widget()->height() / 2));
       },
       "check "},
      {"a button's press by a screen reader",
       [](InputWindow &w) {
         DoAccessibleAction(w.Command1, QAccessibleActionInterface::pressAction());
       },
       "button "},
      {"a check box's toggle by a screen reader",
       [](InputWindow &w) {
         DoAccessibleAction(w.Check1, QAccessibleActionInterface::toggleAction());
       },
       "check "},
      {"a click on the window",
       [](InputWindow &w) {
         QWidget *inside = static_cast<QMainWindow *>(w.Window())->centralWidget();
         ClickThroughWindow(inside, QPoint(inside->width() - 5, 5));
       },
       "window "},
      {"a menu command", [](InputWindow &w) { w.save.PerformClick(); }, "menu "},
      {"the close box", [](InputWindow &w) { w.Window()->close(); }, "close "},
  };
  InputWindow w;
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    w.ran.clear();
    c.use(w);
    EXPECT_EQ(w.ran, c.ran) << "enabled";
    const int checked = w.Check1.Value();
    w.Text1.SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Text1.Widget()->hasFocus(); }));

    EnabledChanges changes;
    w.SetEnabled(false);
    w.ran.clear();
    c.use(w);
    DoEvents();
    EXPECT_EQ(w.ran, "") << "disabled";
    EXPECT_EQ(w.Check1.Value(), checked);
    EXPECT_EQ(qobject_cast<QAbstractButton *>(w.Check1.Widget())->isChecked(), checked != 0)
        << "the box shows the value it kept";
    EXPECT_TRUE(w.Command1.Widget()->isEnabled());
    EXPECT_TRUE(w.Text1.Widget()->hasFocus()) << "the focus stays";
    w.SetEnabled(true);
    EXPECT_TRUE(changes.counts.empty()) << "no control changed its enabled state";

    w.ran.clear();
    c.use(w);
    EXPECT_EQ(w.ran, c.ran) << "enabled again";
  }
  w.Unload();
}

} // namespace
