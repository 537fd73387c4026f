// Forms and controls: handlers fire once on a change from code, unload resets a window, modal
// loops end from handlers, timers and the dialog seam, keys reach the form and its controls.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/font_setup.h"
#include "platform/forms.h"
#include "platform/forms_internal.h"
#include "support/grab.h"
#include "support/notifications.h"

using namespace platform;

namespace {

class NameDialog : public Form {
public:
  CommandButton Command1{this};
  TextBox Text1{this};
  CheckBox Check1{this};
  OptionButton Option1{this}, Option2{this};
  Frame Frame1{this};
  OptionButton Option3{this}, Option4{this};
  ScrollBar bar1{this};
  ListBox List1{this};
  ComboBox Combo1{this};
  Label Label1{this};
  Menu file{this, QStringLiteral("ファイル(&F)")};
  Menu save{&file, QStringLiteral("保存(&S)"), QStringLiteral("Ctrl+S")};
  Timer Timer1{this};

  int loads = 0, unloads = 0, activates = 0, deactivates = 0, keyDowns = 0, lastKey = 0;
  int cancelUnload = 0;
  NameDialog() {
    Move(1000, 1000, 4800, 3600);
    Command1.Move(120, 120, 1200, 400);
    Text1.Move(120, 600, 2000, 300);
    Frame1.Move(2400, 120, 2000, 1500);
    Option3.SetContainer(&Frame1);
    Option4.SetContainer(&Frame1);
    Option4.Move(120, 600, 1500, 300);
    Option3.Move(120, 240, 1500, 300);
    bar1.Move(120, 1100, 2000, 255);
    Command1.Click = [this] { Command1_Click(); };
  }
  void Form_Load() override {
    ++loads;
    SetCaption(QStringLiteral("名前"));
    Command1.SetCaption(QStringLiteral("OK"));
  }
  void Form_QueryUnload(int &cancel, int) override { cancel = cancelUnload; }
  void Form_Unload(int &) override { ++unloads; }
  void Form_Activate() override { ++activates; }
  void Form_Deactivate() override { ++deactivates; }
  void Form_KeyDown(int &keyCode, int) override {
    ++keyDowns;
    lastKey = keyCode;
  }
  void Command1_Click() { Hide(); }
};

TEST(Forms, ValueSetFromCodeFiresOnlyOnChange) {
  NameDialog f;
  int checks = 0, options = 0, changes = 0, clicks = 0, texts = 0;
  f.Check1.Click = [&] { ++checks; };
  f.Option1.Click = [&] { ++options; };
  f.bar1.Change = [&] { ++changes; };
  f.List1.Click = [&] { ++clicks; };
  f.Text1.Change = [&] { ++texts; };
  f.bar1.SetMax(10);
  f.List1.AddItem(QStringLiteral("a"));
  f.List1.AddItem(QStringLiteral("b"));

  struct Step {
    std::function<void()> set;
    int *counter;
    int expected;
  };
  const Step steps[] = {
      {[&] { f.Check1.SetValue(1); }, &checks, 1},
      {[&] { f.Check1.SetValue(1); }, &checks, 1},
      {[&] { f.Check1.SetValue(0); }, &checks, 2},
      {[&] { f.Option1.SetValue(true); }, &options, 1},
      {[&] { f.Option1.SetValue(true); }, &options, 1},
      {[&] { f.bar1.SetValue(5); }, &changes, 1},
      {[&] { f.bar1.SetValue(5); }, &changes, 1},
      {[&] { f.bar1.SetValue(99); }, &changes, 2},
      {[&] { f.List1.SetListIndex(1); }, &clicks, 1},
      {[&] { f.List1.SetListIndex(1); }, &clicks, 1},
      {[&] { f.Text1.SetText("x"); }, &texts, 1},
      {[&] { f.Text1.SetText("x"); }, &texts, 1},
  };
  int i = 0;
  for (const Step &s : steps) {
    s.set();
    EXPECT_EQ(*s.counter, s.expected) << "step " << i++;
  }
  EXPECT_EQ(f.bar1.Value(), 10) << "a value above Max is kept at Max";
}

// Runs `seen` at each change of a widget's enabled state.
class EnabledChanges : public QObject {
public:
  EnabledChanges(QWidget *w, std::function<void()> seen) : seen_(std::move(seen)) {
    w->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::EnabledChange)
      seen_();
    return false;
  }

private:
  std::function<void()> seen_;
};

// A window's enabled state is its own: disabling and enabling it changes none of its controls,
// which keep the state the program gives each of them, at once, whatever the window's state.
TEST(Forms, AWindowsEnabledStateLeavesItsControlsTheirOwn) {
  NameDialog f;
  f.Show();
  QWidget *button = f.Command1.Widget();
  QWidget *field = f.Text1.Widget();
  int buttonChanges = 0, fieldChanges = 0;
  EnabledChanges watchButton(button, [&] { ++buttonChanges; });
  EnabledChanges watchField(field, [&] { ++fieldChanges; });
  const struct Step {
    const char *what;
    std::function<void()> run;
    bool windowEnabled, buttonEnabled;
    int buttonChanges;
  } steps[] = {
      {"the button disabled", [&] { f.Command1.SetEnabled(false); }, true, false, 1},
      {"the window disabled", [&] { f.SetEnabled(false); }, false, false, 1},
      {"events run", [] { DoEvents(); }, false, false, 1},
      {"the button enabled in the disabled window", [&] { f.Command1.SetEnabled(true); }, false,
       true, 2},
      {"the window enabled", [&] { f.SetEnabled(true); }, true, true, 2},
      {"the window disabled and enabled again",
       [&] {
         f.SetEnabled(false);
         DoEvents();
         f.SetEnabled(true);
       },
       true, true, 2},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(f.Enabled(), s.windowEnabled);
    EXPECT_EQ(f.Command1.Enabled(), s.buttonEnabled);
    EXPECT_EQ(button->isEnabled(), s.buttonEnabled);
    EXPECT_EQ(buttonChanges, s.buttonChanges);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(fieldChanges, 0);
  }
  f.Unload();
}

TEST(Forms, ComboBoxTextFollowsTheList) {
  NameDialog f;
  int clicks = 0, changes = 0;
  f.Combo1.Click = [&] { ++clicks; };
  f.Combo1.Change = [&] { ++changes; };
  for (const char *t : {"Auto", "1", "2"})
    f.Combo1.AddItem(QString::fromLatin1(t));
  f.Combo1.SetItemData(2, 2);
  f.Combo1.SetListIndex(0);
  EXPECT_EQ(f.Combo1.Text(), QStringLiteral("Auto"));
  f.Combo1.SetText(QStringLiteral("free text")); // style 0: an editable text
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 1);
  f.Combo1.SetStyle(2);
  f.Combo1.SetText(QStringLiteral("2")); // style 2: picks the entry
  EXPECT_EQ(f.Combo1.ListIndex(), 2);
  EXPECT_EQ(f.Combo1.ItemData(f.Combo1.ListIndex()), 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(changes, 1);
}

// The entry a key chooses in a closed drop-down list is told to a screen reader as a
// notification of the window, which keeps the focus on the list; a choice made from code is not.
TEST(Forms, ADropDownListsNewEntryIsHeard) {
  NameDialog f;
  f.Combo1.SetStyle(2);
  for (const char *t : {"動物", "乗り物", "建物"})
    f.Combo1.AddItem(QString::fromUtf8(t));
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.Combo1.SetFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Combo1.Widget()->hasFocus(); }));
  const auto told = [&] { return testsupport::ShownNotification(f.Window()).text; };
  f.Combo1.SetListIndex(0);
  EXPECT_EQ(told(), QString());
  QTest::keyClick(f.Combo1.Widget(), Qt::Key_Down);
  EXPECT_EQ(f.Combo1.ListIndex(), 1);
  EXPECT_EQ(told(), QStringLiteral("乗り物"));
  EXPECT_TRUE(f.Combo1.Widget()->hasFocus());
  f.Combo1.SetListIndex(2);
  EXPECT_EQ(told(), QStringLiteral("乗り物"));
}

// In a window shown modally over another, the entry a key chooses is told by the window it belongs
// to: a screen reader says a dialog's name before each text a notification of the dialog tells.
TEST(Forms, ADropDownListsNewEntryInAModalWindowIsHeardAlone) {
  NameDialog owner;
  owner.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(owner.Window()));
  NameDialog f;
  f.Combo1.SetStyle(2);
  for (const char *t : {"動物", "乗り物", "建物"})
    f.Combo1.AddItem(QString::fromUtf8(t));
  f.Combo1.SetListIndex(0);
  QString byOwner, byDialog;
  DialogSeam::ScriptModal([&](Form &form) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.Window()));
    f.Combo1.SetFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Combo1.Widget()->hasFocus(); }));
    QTest::keyClick(f.Combo1.Widget(), Qt::Key_Down);
    byOwner = testsupport::ShownNotification(owner.Window()).text;
    byDialog = testsupport::ShownNotification(f.Window()).text;
    form.Hide();
  });
  f.Show(1, &owner);
  EXPECT_EQ(f.Combo1.ListIndex(), 1);
  EXPECT_EQ(byOwner, QStringLiteral("乗り物"));
  EXPECT_EQ(byDialog, QString());
  f.Unload();
  owner.Unload();
}

TEST(Forms, DropDownListShowsItsPromptUntilAnEntryIsChosen) {
  NameDialog f;
  int clicks = 0;
  f.Combo1.Click = [&] { ++clicks; };
  f.Combo1.SetStyle(2);
  for (const char *t : {"all", "one"})
    f.Combo1.AddItem(QString::fromLatin1(t));
  f.Combo1.SetPlaceholderText(QStringLiteral("ジャンルを選択"));
  f.Show();
  auto *shown = qobject_cast<QComboBox *>(f.Combo1.Widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->currentIndex(), -1);
  EXPECT_EQ(shown->placeholderText(), QStringLiteral("ジャンルを選択"));
  EXPECT_EQ(shown->count(), 2) << "the prompt is no entry of the list";
  EXPECT_EQ(f.Combo1.Text(), QString());
  EXPECT_EQ(clicks, 0) << "showing the prompt runs no handler";
  f.Combo1.SetListIndex(1);
  EXPECT_EQ(shown->currentText(), QStringLiteral("one"));
  EXPECT_EQ(clicks, 1);
  f.Unload();
}

TEST(Forms, OptionButtonsAreExclusivePerContainer) {
  NameDialog f;
  int offClicks = 0;
  f.Option1.Click = [&] { ++offClicks; };
  f.Option1.SetValue(true);
  f.Option3.SetValue(true);
  EXPECT_TRUE(f.Option1.Value()) << "a button in a frame leaves the form's group alone";
  f.Option2.SetValue(true);
  EXPECT_FALSE(f.Option1.Value());
  EXPECT_EQ(offClicks, 1) << "the button that goes off runs no Click";
  f.Option4.SetValue(true);
  EXPECT_FALSE(f.Option3.Value());
  EXPECT_TRUE(f.Option2.Value());
}

// "&Y" in a caption is the button's access key: shown underlined, pressed with Alt+Y.
TEST(Forms, ButtonCaptionAccessKey) {
  NameDialog f;
  f.Show();
  f.Command1.SetCaption(QStringLiteral("ＯＫ(&Y) && more"));
  auto *b = qobject_cast<QPushButton *>(f.Command1.Widget());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Y));
  const QLabel *label = b->findChild<QLabel *>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("ＯＫ(<u>Y</u>) &amp; more"));
  f.Command1.SetCaption(QStringLiteral("OK"));
  EXPECT_EQ(b->shortcut(), QKeySequence());
  EXPECT_EQ(label->text(), QStringLiteral("OK"));
}

TEST(Forms, UserActionsOnWidgetsRunTheSameHandlers) {
  NameDialog f;
  int checks = 0, clicks = 0, changes = 0;
  f.Check1.Click = [&] { ++checks; };
  f.Command1.Click = [&] { ++clicks; };
  f.bar1.Change = [&] { ++changes; };
  f.bar1.SetMax(10);
  f.Show();
  ASSERT_NE(f.Check1.Widget(), nullptr);
  QTest::mouseClick(f.Check1.Widget(), Qt::LeftButton, {},
                    QPoint(8, f.Check1.Widget()->height() / 2));
  EXPECT_EQ(f.Check1.Value(), 1);
  EXPECT_EQ(checks, 1);
  QTest::mouseClick(f.Command1.Widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  f.Command1.SetEnabled(false);
  f.Command1.PerformClick();
  EXPECT_EQ(clicks, 1) << "a disabled button does not click";
  f.bar1.SetValue(3); // the widget follows without a second Change
  EXPECT_EQ(changes, 1);
  auto *bar = qobject_cast<QScrollBar *>(f.bar1.Widget());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 3);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(f.bar1.Value(), 4);
  EXPECT_EQ(changes, 2);
  int listClicks = 0;
  f.List1.Click = [&] { ++listClicks; };
  f.List1.AddItem(QStringLiteral("a"));
  f.List1.AddItem(QStringLiteral("b"));
  auto *list = qobject_cast<QListWidget *>(f.List1.Widget());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  list->setCurrentRow(1);
  EXPECT_EQ(f.List1.ListIndex(), 1);
  EXPECT_EQ(listClicks, 1);
  testsupport::GrabToPng(f.Window(), QStringLiteral("forms_name_dialog"));
  f.Unload();
}

TEST(Forms, UnloadThroughTheHolderLoadsAFreshWindow) {
  auto &first = The<NameDialog>();
  EXPECT_EQ(first.loads, 1);
  first.Check1.SetValue(1);
  first.List1.AddItem(QStringLiteral("x"));
  first.Show();
  EXPECT_TRUE(first.Unload(kCloseBox));
  EXPECT_EQ(first.unloads, 1);
  EXPECT_FALSE(IsLoaded<NameDialog>());
  auto &again = The<NameDialog>();
  EXPECT_EQ(again.loads, 1);
  EXPECT_EQ(again.Check1.Value(), 0);
  EXPECT_EQ(again.List1.ListCount(), 0);
  // Only the place is kept: the window comes back where the last one stood.
  again.Move(2400, 1800, again.Width(), again.Height());
  again.Unload(kCloseBox);
  EXPECT_EQ(The<NameDialog>().Left(), 2400);
  EXPECT_EQ(The<NameDialog>().Top(), 1800);
  EXPECT_EQ(The<NameDialog>().Width(), 4800);
  // A handler may refuse the unload.
  auto &third = The<NameDialog>();
  third.cancelUnload = 1;
  EXPECT_FALSE(third.Unload());
  EXPECT_TRUE(IsLoaded<NameDialog>());
  third.cancelUnload = 0;
  third.Unload();
}

// A window the user drags (here moved as the window manager would) is where Left and Top say,
// and comes back there when it is loaded again; a place set by code stays as the code set it.
TEST(Forms, ADraggedWindowKeepsItsNewPlace) {
  auto &f = The<NameDialog>();
  f.Move(1000, 1010, f.Width(), f.Height());
  f.Show();
  QWidget *window = f.Window();
  ASSERT_NE(window, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.Left(), 1000) << "a place in twips between two pixels is kept as set";
  EXPECT_EQ(f.Top(), 1010);
  window->move(300, 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Left() == PixelsToTwips(300); })) << f.Left();
  EXPECT_EQ(f.Top(), PixelsToTwips(200));
  f.Unload(kCloseBox);
  EXPECT_EQ(The<NameDialog>().Left(), PixelsToTwips(300));
  EXPECT_EQ(The<NameDialog>().Top(), PixelsToTwips(200));
  The<NameDialog>().Unload();
}

// Entries kept outside any window outlive the box that shows them: a window loaded again shows
// them as they were left, a change by code reaches the box's widget and its Click as a change
// through the box does, and without a box nothing runs.
TEST(Forms, AListBoxMirrorsEntriesKeptOutsideTheWindow) {
  ListEntries kept;
  kept.AddItem(QStringLiteral("a"));
  kept.SetItemData(0, 7);
  kept.SetListIndex(0); // no box yet: nothing to run
  int clicks = 0;
  {
    auto &first = The<NameDialog>();
    first.List1.Mirror(kept);
    first.List1.Click = [&] { ++clicks; };
    first.Show();
    auto *widget = qobject_cast<QListWidget *>(first.List1.Widget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->count(), 1);
    EXPECT_EQ(widget->currentRow(), 0);
    kept.AddItem(QStringLiteral("b"));
    kept.SetItemData(1, 9);
    kept.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->currentRow(), 1);
    widget->setCurrentRow(0); // the user's pick lands in the kept entries
    EXPECT_EQ(kept.ListIndex(), 0);
    EXPECT_EQ(clicks, 2);
    first.List1.AddItem(QStringLiteral("c")); // and so does a change through the box
    EXPECT_EQ(kept.ListCount(), 3);
    first.Unload();
  }
  kept.SetListIndex(2);
  EXPECT_EQ(clicks, 2) << "an unloaded window's handler must not run";
  auto &again = The<NameDialog>();
  again.List1.Mirror(kept);
  again.Show();
  auto *widget = qobject_cast<QListWidget *>(again.List1.Widget());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->currentRow(), 2);
  EXPECT_EQ(again.List1.ItemData(1), 9);
  // A second box taking the entries leaves the first with its own, empty ones.
  NameDialog other;
  other.List1.Mirror(kept);
  EXPECT_EQ(again.List1.ListCount(), 0);
  EXPECT_EQ(widget->count(), 0);
  EXPECT_EQ(other.List1.ListCount(), 3);
  again.Unload();
}

TEST(Forms, AModalWindowUnloadingItselfComesBackFresh) {
  The<NameDialog>().Check1.SetValue(1);
  DialogSeam::ScriptModal([](Form &form) { form.Unload(); });
  The<NameDialog>().Show(1);
  EXPECT_FALSE(IsLoaded<NameDialog>());
  EXPECT_EQ(The<NameDialog>().Check1.Value(), 0);
  EXPECT_EQ(The<NameDialog>().loads, 1);
  The<NameDialog>().Unload();
}

TEST(Forms, CloseBoxUnloads) {
  auto &f = The<NameDialog>();
  f.Show();
  ASSERT_NE(f.Window(), nullptr);
  f.Window()->close();
  EXPECT_FALSE(IsLoaded<NameDialog>());
}

TEST(Forms, ModalShowEndsByHandlerTimerOrSeam) {
  { // the seam's scripted action answers the window
    NameDialog f;
    bool ran = false;
    DialogSeam::ScriptModal([&](Form &form) {
      ran = true;
      static_cast<NameDialog &>(form).Command1.PerformClick();
    });
    f.Show(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(DialogSeam::WindowsShown().back(), QStringLiteral("form:名前"));
    EXPECT_TRUE(DialogSeam::Shown().empty()) << "windows are not counted as boxes";
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.Loaded());
  }
  { // the window's own timer unloads it
    NameDialog f;
    f.Timer1.SetInterval(5);
    f.Timer1.Tick = [&] { f.Unload(); };
    f.Show(1);
    EXPECT_FALSE(f.Loaded());
  }
  { // nobody answers: the run goes on and the test is told
    NameDialog f;
    DialogSeam::SetModalTimeoutMs(50);
    f.Show(1);
    DialogSeam::SetModalTimeoutMs(2000);
    EXPECT_EQ(DialogSeam::Unanswered(), 1);
    DialogSeam::Reset();
  }
}

TEST(Forms, TimerFiresUnderDoEventsOnlyWhileLoadedAndEnabled) {
  NameDialog f;
  int ticks = 0;
  f.Timer1.Tick = [&] { ++ticks; };
  f.Timer1.SetInterval(5);
  QTest::qWait(20);
  EXPECT_EQ(ticks, 0) << "not loaded yet";
  f.Load();
  // However late a loaded machine lets the tick come, only DoEvents lets it through.
  while (ticks == 0) {
    QTest::qSleep(1);
    DoEvents();
  }
  EXPECT_GT(ticks, 0);
  f.Timer1.SetEnabled(false);
  const int before = ticks;
  QTest::qSleep(20);
  DoEvents();
  EXPECT_EQ(ticks, before);
}

TEST(Forms, ActivationRunsActivateAndDeactivate) {
  NameDialog a, b;
  a.Show();
  EXPECT_EQ(a.activates, 1);
  b.Show();
  EXPECT_EQ(a.deactivates, 1);
  EXPECT_TRUE(b.Active());
  a.SetFocus();
  EXPECT_EQ(b.deactivates, 1);
  EXPECT_EQ(a.activates, 2);
  a.Unload();
  b.Unload();
}

// A window the window system put on the screen without activating it (here: shown again after
// it was hidden, which the virtual screen does not activate) has had its arrival once another
// window is active: the user's later activation of it is its own to keep, not handed on to the
// window the program asked for last.
TEST(Forms, AWindowLeftInactiveOnItsArrivalKeepsTheUsersLaterActivation) {
  NameDialog a, b;
  a.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(a.Window()));
  a.Hide();
  a.Show();
  DoEvents();
  b.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(b.Window()));
  a.Window()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(a.Window(), 1000));
  EXPECT_TRUE(a.Active());
  a.Unload();
  b.Unload();
}

// A screen reader asks a field for the character, word, sentence or line at, before and after
// every offset, the text's end and -1 (the end) included; each answer comes at once, and the item
// at an offset holds it. The toolkit's own field never answered the word at the end ("Obj2", offset
// 4): the question runs in a child process that an alarm ends if it hangs.
TEST(Forms, AFieldAnswersEveryTextQueryOfAScreenReader) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto ask = [] {
    alarm(20);
    NameDialog f;
    f.Show();
    QAccessibleTextInterface *text = nullptr;
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.Text1.Widget()))
      text = a->textInterface();
    if (!text)
      _exit(3);
    const QAccessible::TextBoundaryType types[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    for (const char *t : {"Obj2", "two words here", "文です。次の文。", "a", " x. y! ", ""}) {
      const QString s = QString::fromUtf8(t);
      f.Text1.SetText(s);
      for (int offset = -1; offset <= s.size(); ++offset)
        for (QAccessible::TextBoundaryType type : types) {
          int start = 0, end = 0;
          const QString at = text->textAtOffset(offset, type, &start, &end);
          const int o = offset < 0 ? static_cast<int>(s.size()) : offset;
          // What is found is the text between its offsets, and holds the offset (at the end,
          // the last item ends there).
          if (start >= 0 && (at != s.mid(start, end - start) || start > o || end < o ||
                             (end == o && o != s.size())))
            _exit(4);
          text->textBeforeOffset(offset, type, &start, &end);
          text->textAfterOffset(offset, type, &start, &end);
        }
    }
    int start = 0, end = 0;
    f.Text1.SetText(QStringLiteral("Obj2"));
    if (text->textAtOffset(4, QAccessible::WordBoundary, &start, &end) != QStringLiteral("Obj2"))
      _exit(5);
    _exit(0);
  };
  EXPECT_EXIT(ask(), ::testing::ExitedWithCode(0), "");
}

// A screen reader builds the line it speaks of a field from the field's runs of text attributes:
// every offset, the end, -1 (the end) and -2 (the cursor) lie in one run over the whole readable
// text, so the value is heard whole ('Obj1.' was heard for 'Obj10' while the runs were empty).
// A field that hides what is typed has nothing readable: its run and its length are empty.
TEST(Forms, AFieldsAttributeRunCoversItsWholeReadableText) {
  NameDialog f;
  f.Show();
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.Text1.Widget());
  ASSERT_NE(a, nullptr);
  QAccessibleTextInterface *text = a->textInterface();
  ASSERT_NE(text, nullptr);
  auto *edit = qobject_cast<QLineEdit *>(f.Text1.Widget());
  ASSERT_NE(edit, nullptr);
  const struct {
    const char *text;
    bool hidden;
    int readable;
  } cases[] = {{"Obj10", false, 5},
               {" 150", false, 4},
               {" 8", false, 2},
               {"", false, 0},
               {"secret", true, 0}};
  for (const auto &c : cases) {
    const QString s = QString::fromUtf8(c.text);
    edit->setEchoMode(c.hidden ? QLineEdit::Password : QLineEdit::Normal);
    f.Text1.SetText(s);
    const int n = static_cast<int>(s.size());
    EXPECT_EQ(text->characterCount(), c.readable) << c.text;
    for (int offset : {-2, -1, 0, 1, n - 1, n}) {
      int start = -5, end = -5;
      EXPECT_EQ(text->attributes(offset, &start, &end), QString()) << c.text << " at " << offset;
      EXPECT_EQ(start, 0) << c.text << " at " << offset;
      EXPECT_EQ(end, c.readable) << c.text << " at " << offset;
    }
  }
  f.Unload();
}

// A field whose GotFocus handler writes into it (the pattern menu's name box is emptied, the print
// size's field blanked) shows the handler's text only after the focus has come to it, where the
// toolkit tells a screen reader of the focus (at the end of the widget's focus change; not under
// the offscreen platform, so the widget's text is looked at there). Told the other way round,
// Orca took the text's change for the focus arriving unannounced and said nothing of the field:
// Tab to もようの名前 was silent. The program reads the handler's text at once.
TEST(Forms, AFieldShowsWhatItsGotFocusHandlerWritesAfterTheFocusIsTold) {
  const struct {
    const char *what;
    const char *written; // by the handler; null: no handler
  } cases[] = {{"emptied", ""}, {"blanked", " "}, {"no handler", nullptr}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Form f;
    TextBox before(&f), field(&f);
    before.Move(0, 0, 1500, 300);
    field.Move(0, 400, 1500, 300);
    field.SetText(QStringLiteral("レンガ"));
    if (c.written)
      field.GotFocus = [&field, &c] { field.SetText(QString::fromUtf8(c.written)); };
    f.Show();
    f.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    before.SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == before.Widget(); }));
    auto *edit = qobject_cast<QLineEdit *>(field.Widget());
    ASSERT_NE(edit, nullptr);
    const QString written = QString::fromUtf8(c.written ? c.written : "レンガ");
    edit->setFocus(Qt::TabFocusReason); // as Tab moves it
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(field.Text(), written) << "the handler's text at once";
    EXPECT_EQ(edit->text(), QStringLiteral("レンガ")) << "the field as the focus came";
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), written) << "and then the handler's text";
    f.Unload();
  }
}

// A screen reader reads the value of a drop-down list from its text, or from the field of one
// that takes typing: a list that takes none shows its chosen entry as its text (without one, its
// name alone was heard on coming to it, as for the library's ジャンルを選択 and the net window's
// 基準の面); one that takes typing shows in its field what it holds, the entry chosen or its
// own first text (the genre dialog's ジャンルの選択).
TEST(Forms, ADropDownListsValueIsItsText) {
  class Lists : public Form {
  public:
    ComboBox fixed{this}, typed{this};
    Lists() {
      fixed.SetStyle(2);
      fixed.Move(120, 120, 2000, 330);
      typed.Move(120, 600, 2000, 330);
      for (ComboBox *c : {&fixed, &typed})
        for (const char *e : {"恐竜", "乗り物", "その他"})
          c->AddItem(QString::fromUtf8(e));
      fixed.SetAccessibleName(QStringLiteral("ジャンルを選択"));
    }
  } f;
  f.Show();
  // The text a screen reader reads as the list's value.
  const auto heard = [](ComboBox &c) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c.Widget());
    QAccessibleTextInterface *t = a ? a->textInterface() : nullptr;
    if (!t && a && a->childCount() > 1 && a->child(1))
      t = a->child(1)->textInterface(); // the field of a list that takes typing
    return t ? t->text(0, t->characterCount()) : QStringLiteral("(no text)");
  };
  const struct {
    const char *what;
    ComboBox Lists::*list;
    int index;         // -1: no entry chosen
    const char *typed; // set as the list's text after the index, when not null
    const char *shown;
  } cases[] = {
      {"no entry chosen", &Lists::fixed, -1, nullptr, ""},
      {"the entry chosen", &Lists::fixed, 1, nullptr, "乗り物"},
      {"another entry", &Lists::fixed, 2, nullptr, "その他"},
      {"a typing list's first text", &Lists::typed, -1, "ジャンルの選択", "ジャンルの選択"},
      {"a typing list's chosen entry", &Lists::typed, 0, nullptr, "恐竜"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ComboBox &list = f.*c.list;
    list.SetListIndex(c.index);
    if (c.typed)
      list.SetText(QString::fromUtf8(c.typed));
    EXPECT_EQ(heard(list), QString::fromUtf8(c.shown));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list.Widget());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8(c.shown));
  }
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.fixed.Widget());
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("ジャンルを選択")) << "the name stays";
  f.Unload();
}

TEST(Forms, KeysReachFormAndControls) {
  NameDialog f;
  f.Load();
  int boxKeys = 0;
  f.Text1.KeyPress = [&](int &a) {
    ++boxKeys;
    if (a == 13)
      a = 0;
    if (a == 'b')
      a = 'B'; // a handler may replace the character
  };
  f.Text1.TypeText(QStringLiteral("ab\r"));
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("aB"));
  EXPECT_EQ(boxKeys, 3);
  EXPECT_EQ(f.keyDowns, 0) << "without KeyPreview the form's handler is not asked";
  f.SetKeyPreview(true);
  f.Text1.TypeText(QStringLiteral("c"));
  EXPECT_EQ(f.keyDowns, 1);
  f.Show();
  int changes = 0;
  f.Text1.Change = [&] { ++changes; };
  f.Text1.SetText(QString());
  changes = 0;
  f.Text1.Widget()->setFocus();
  QTest::keyClicks(f.Text1.Widget(), QStringLiteral("xy"));
  QTest::keyClick(f.Text1.Widget(), Qt::Key_Return);
  QTest::keyClicks(f.Text1.Widget(), QStringLiteral("b"));
  EXPECT_EQ(f.Text1.Text(), QStringLiteral("xyB")) << "typed on the real widget";
  EXPECT_EQ(changes, 3);
  QTest::keyClick(f.Window(), Qt::Key_Escape);
  EXPECT_EQ(f.lastKey, kKeyEscape);
  f.Unload();
}

TEST(Forms, GeometryIsComputedInTwips) {
  NameDialog f;
  f.Move(300, 450, 6200, 7720);
  EXPECT_EQ(f.Width(), 6200);
  EXPECT_EQ(f.ScaleWidth(), 6200 - 2 * Form::kBorderPixels * kTwipsPerPixel);
  f.Show();
  EXPECT_EQ(f.Command1.Widget()->width(), 80);
  EXPECT_EQ(f.Width(), 6200) << "never read back from the window";
  EXPECT_EQ(ScreenWidthTwips(), 1920 * 15) << "offscreen";
  SetScreenPixels(1024, 768);
  EXPECT_EQ(ScreenHeightTwips(), 768 * 15);
  SetScreenPixels(0, 0);
  f.SetMousePointer(kHourglass);
  EXPECT_EQ(f.MousePointer(), 11);
  f.Unload();
}

TEST(Forms, MenusClickTickAndRespectEnabled) {
  NameDialog f;
  int saves = 0;
  f.save.Click = [&] { ++saves; };
  f.save.PerformClick();
  f.file.SetEnabled(false);
  f.save.PerformClick();
  EXPECT_EQ(saves, 1);
  f.file.SetEnabled(true);
  f.save.SetChecked(true);
  f.Show();
  EXPECT_TRUE(f.save.Checked());
  f.Unload();
}

// The window a window belongs to as the window system hears of it: its native window's owner,
// which X11 receives only for a window of the dialog type (null: it belongs to none).
QWindow *OwnerOf(const Form &f) {
  QWidget *w = f.Window();
  if (!w || !w->windowHandle() || !w->windowHandle()->transientParent())
    return nullptr;
  return w->windowType() == Qt::Dialog ? w->windowHandle()->transientParent() : w->windowHandle();
}
QWindow *NativeOf(const Form &f) { return f.Window() ? f.Window()->windowHandle() : nullptr; }

// Whether the window manager is told to offer minimise and maximise buttons on the window.
bool OffersSizeButtons(const Form &f) {
  return f.Window() && (f.Window()->windowFlags() & Qt::WindowMinMaxButtonsHint);
}

// A window shown modally belongs to the window that shows it, and so do the message boxes and
// dialogs it opens; shown modeless it belongs to none. Only a window of its own offers the
// minimise and maximise buttons: one that belongs to another goes with it.
TEST(Forms, AWindowShownModallyBelongsToTheWindowThatShowsIt) {
  NameDialog main, tool, dialog, inner;
  Form::SetMainForm(&main);
  main.Show();
  tool.Show();
  enum Who { kNone, kMain, kTool, kDialog };
  const auto native = [&](Who who) -> QWindow * {
    switch (who) {
    case kMain:
      return NativeOf(main);
    case kTool:
      return NativeOf(tool);
    case kDialog:
      return NativeOf(dialog);
    default:
      return nullptr;
    }
  };
  using Answer = std::function<void(Form &)>;
  const auto hide = [](Form &form) { form.Hide(); };
  // Each case shows a window and has `answer` read it while it is up (a case that ends with the
  // window shown modeless leaves it to be read as it stands).
  const struct {
    const char *what;
    std::function<void(const Answer &answer)> show;
    Form *shown;
    Who owner;
  } cases[] = {
      {"the owner named",
       [&](const Answer &answer) {
         DialogSeam::ScriptModal(answer);
         dialog.Show(1, &tool);
       },
       &dialog, kTool},
      {"the owner named, not the active window",
       [&](const Answer &answer) {
         tool.SetFocus();
         DialogSeam::ScriptModal(answer);
         dialog.Show(1, &main);
       },
       &dialog, kMain},
      {"the active window",
       [&](const Answer &answer) {
         tool.SetFocus();
         DialogSeam::ScriptModal(answer);
         dialog.Show(1);
       },
       &dialog, kTool},
      {"an owner not on screen gives way to the active window",
       [&](const Answer &answer) {
         tool.SetFocus();
         inner.Hide();
         DialogSeam::ScriptModal(answer);
         dialog.Show(1, &inner);
       },
       &dialog, kTool},
      {"the main window when no window is active",
       [&](const Answer &answer) {
         tool.SetFocus();
         tool.Hide();
         DialogSeam::ScriptModal(answer);
         dialog.Show(1);
         tool.Show();
       },
       &dialog, kMain},
      {"the modal window that is up",
       [&](const Answer &answer) {
         DialogSeam::ScriptModal([&](Form &form) {
           DialogSeam::ScriptModal(answer);
           inner.Show(1);
           form.Hide();
         });
         dialog.Show(1, &main);
       },
       &inner, kDialog},
      {"the owner of the modal window the program has hidden while it waits on it",
       [&](const Answer &answer) {
         DialogSeam::ScriptModal([&](Form &form) {
           form.Hide();
           DialogSeam::ScriptModal(answer);
           inner.Show(1);
         });
         dialog.Show(1, &tool);
       },
       &inner, kTool},
      {"the main window when the window itself is the active one",
       [&](const Answer &answer) {
         dialog.Show();
         dialog.SetFocus();
         DialogSeam::ScriptModal(answer);
         dialog.Show(1);
       },
       &dialog, kMain},
      {"shown modeless after modally: none",
       [&](const Answer &) {
         DialogSeam::ScriptModal(hide);
         dialog.Show(1, &tool);
         dialog.Show();
       },
       &dialog, kNone},
      {"the main window shown modeless: none", [&](const Answer &) { main.Show(); }, &main, kNone},
  };
  for (const auto &c : cases) {
    std::optional<QWindow *> owner;
    bool sizeButtons = false;
    QWidget *boxOwner = nullptr;
    DialogSeam::SetObserver([&](const ShownBox &) { boxOwner = DialogOwner(); });
    c.show([&](Form &form) {
      owner = OwnerOf(form);
      sizeButtons = OffersSizeButtons(form);
      MsgBox(QStringLiteral("?"), kOkOnly);
      form.Hide();
    });
    DialogSeam::SetObserver(nullptr);
    if (!owner) {
      owner = OwnerOf(*c.shown);
      sizeButtons = OffersSizeButtons(*c.shown);
    }
    EXPECT_EQ(*owner, native(c.owner)) << c.what;
    EXPECT_EQ(sizeButtons, c.owner == kNone) << c.what << ": the minimise and maximise buttons";
    if (c.owner != kNone) {
      EXPECT_EQ(boxOwner, c.shown->Window()) << c.what << ": the message box it opens";
    }
    dialog.Hide();
    inner.Hide();
  }
  DialogSeam::Reset();
  Form::SetMainForm(nullptr);
}

// What a window's unload handlers ask belongs to that window, also while another window is the
// active one (a taskbar or a pager closes a window without activating it); a window the handlers
// show modally stands above it, and what is asked there belongs to that one. Once the unload is
// over, a question belongs to the active window again.
TEST(Forms, WhatAnUnloadAsksBelongsToTheClosingWindow) {
  struct ClosingWindow : NameDialog {
    std::function<void()> asks;
    void Form_Unload(int &cancel) override {
      asks();
      cancel = 1;
    }
  };
  ClosingWindow main;
  NameDialog tool, inner;
  Form::SetMainForm(&main);
  main.Show();
  tool.Show();
  tool.SetFocus();
  QWidget *boxOwner = nullptr;
  DialogSeam::SetObserver([&](const ShownBox &) { boxOwner = DialogOwner(); });
  const auto ask = [] { MsgBox(QStringLiteral("?"), kQuestion | kYesNo); };
  const struct {
    const char *what;
    std::function<void()> asks;
    const Form *owner;
  } cases[] = {
      {"a question of the closing window", ask, &main},
      {"a question in a window the unload shows modally",
       [&] {
         DialogSeam::ScriptModal([&](Form &form) {
           ask();
           form.Hide();
         });
         inner.Show(1);
       },
       &inner},
  };
  for (const auto &c : cases) {
    boxOwner = nullptr;
    main.asks = c.asks;
    main.Window()->close();
    EXPECT_EQ(boxOwner, c.owner->Window()) << c.what;
    EXPECT_TRUE(main.Loaded()) << c.what << ": the unload was cancelled";
  }
  boxOwner = nullptr;
  ask();
  EXPECT_EQ(boxOwner, tool.Window()) << "after the unload";
  DialogSeam::Reset();
  Form::SetMainForm(nullptr);
}

// The window manager minimises a window together with the window it belongs to; that is not the
// user minimising it, and the program showing it again brings it back in the normal state.
TEST(Forms, AWindowMinimisedWithItsOwnerComesBackNormal) {
  NameDialog main, dialog;
  main.Show();
  DialogSeam::ScriptModal([&](Form &form) {
    form.Window()->setWindowState(Qt::WindowMinimized);
    form.Hide();
  });
  dialog.Show(1, &main);
  EXPECT_EQ(dialog.WindowState(), kNormal);
  dialog.Show();
  EXPECT_FALSE(dialog.Window()->windowState() & Qt::WindowMinimized);
  EXPECT_EQ(dialog.WindowState(), kNormal);
  // The user's own minimising of a window that belongs to none is the window's.
  dialog.Window()->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(dialog.WindowState(), kMinimized);
  DialogSeam::Reset();
}

// A popup menu belongs to the window it was opened on, whichever window has the keyboard.
TEST(Forms, APopupMenuOpensOverTheWindowThatWasClicked) {
  NameDialog clicked, focused;
  clicked.Show();
  focused.Show();
  focused.SetFocus();
  QWidget *parent = nullptr;
  QWindow *transient = nullptr;
  QTimer::singleShot(0, [&] {
    if (QWidget *popup = QApplication::activePopupWidget()) {
      parent = popup->parentWidget();
      transient = popup->windowHandle() ? popup->windowHandle()->transientParent() : nullptr;
      popup->close();
    }
  });
  DialogSeam::SetHeadless(false);
  clicked.PopupMenu(clicked.file);
  DialogSeam::SetHeadless(true);
  EXPECT_EQ(parent, clicked.Window());
  EXPECT_EQ(transient, NativeOf(clicked));
  DialogSeam::Reset();
}

} // namespace

namespace {

// A window that keeps its height at 1.61 times its width, at least 1680 twips wide.
class ProportionalWindow : public Form {
public:
  int resizes = 0;
  ControlArray<CommandButton> tex{this, 3};
  ProportionalWindow() { Move(0, 0, 3960, 5745); }
  void Form_Resize() override {
    ++resizes;
    const int w = std::max(1680, Width());
    Move(Left(), Top(), w, static_cast<int>(std::nearbyint(1.61 * w)));
  }
};

TEST(Forms, ResizeRunsOnFirstShowAndAfterTheUsersDrag) {
  ProportionalWindow f;
  f.Show();
  EXPECT_GE(f.resizes, 1);
  EXPECT_EQ(f.Height(), 6376) << "the first showing ran the rule";
  f.UserResize(1000, 5000);
  EXPECT_EQ(f.Width(), 1680);
  EXPECT_EQ(f.Height(), 2705);
  // A drag on the real window frame arrives the same way.
  f.Window()->resize(200, 300);
  DoEvents();
  EXPECT_EQ(f.Width(), (200 + 2 * Form::kBorderPixels) * kTwipsPerPixel);
  EXPECT_EQ(f.Height(), 5023); // 1.61 x 3120, rounded
  f.Unload();
}

TEST(Forms, ControlArraysShareTheOwner) {
  ProportionalWindow f;
  std::vector<int> clicked;
  for (int i = 0; i < f.tex.Count(); ++i)
    f.tex[i].Click = [&, i] { clicked.push_back(i); };
  f.tex[2].PerformClick();
  f.tex[0].PerformClick();
  EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
  EXPECT_EQ(f.Controls().size(), 3u);
}

class ExposedWindow : public Form {
public:
  int paints = 0, keys = 0;
  void Form_Paint() override { ++paints; }
  void Form_KeyDown(int &, int) override { ++keys; }
};

TEST(Forms, PaintRunsWhenTheWindowIsExposedNotOnKeysOrRepaints) {
  ExposedWindow f;
  f.Show();
  DoEvents();
  EXPECT_GE(f.paints, 1) << "shown";
  const int shown = f.paints;
  // Input that reaches the native window first goes on to the widgets.
  QTest::keyClick(f.Window()->windowHandle(), Qt::Key_Right);
  f.Window()->update();
  DoEvents();
  EXPECT_EQ(f.paints, shown);
  EXPECT_EQ(f.keys, 1);
  f.Unload();
}

// A window whose inside waits until it is shown: a caption to fit, a picture to draw, a menu.
class LateWindow : public Form {
public:
  CommandButton Long{this}, Drawn{this};
  Menu file{this, QStringLiteral("ファイル(&F)")};
  Menu quit{&file, QStringLiteral("終了(&X)")};
  int draws = 0;
  LateWindow() {
    Move(0, 0, 3000, 2000);
    Long.Move(120, 120, 600, 400);
    Long.SetCaption(QStringLiteral("細かく変形させるボタン"));
    Drawn.Move(900, 120, 600, 400);
    Drawn.SetPicture([this] {
      ++draws;
      QImage picture(16, 16, QImage::Format_RGB32);
      picture.fill(Qt::red);
      return picture;
    });
  }
};

TEST(Forms, ACaptionIsFittedWhenItsSizeIsFirstAskedForOrShown) {
  // The size fitted at once, as the reference.
  LateWindow reference;
  reference.Long.FitCaption(4.5);
  const double fitted = reference.Long.FontSize();
  ASSERT_GT(fitted, 0) << "the caption does not fit at the window's font";
  EXPECT_EQ(reference.Long.ToolTipText(), reference.Long.Caption());

  struct Case {
    const char *name;
    std::function<void(CommandButton &)> afterFit;
    double size;
    const char *toolTip;
  } cases[] = {
      {"shown first", [](CommandButton &) {}, fitted, "細かく変形させるボタン"},
      {"caption changed after", [](CommandButton &b) { b.SetCaption(QStringLiteral("OK")); },
       fitted, "細かく変形させるボタン"},
      {"size set after", [](CommandButton &b) { b.SetFontSize(7); }, 7, ""},
      {"tool tip set after", [](CommandButton &b) { b.SetToolTipText(QStringLiteral("変形")); },
       fitted, "変形"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LateWindow f;
    f.Long.FitCaption(4.5);
    c.afterFit(f.Long);
    f.Show();
    auto *shown = qobject_cast<QPushButton *>(f.Long.Widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(f.Long.FontSize(), c.size);
    EXPECT_EQ(shown->font().pointSizeF(), c.size);
    EXPECT_EQ(f.Long.ToolTipText(), QString::fromUtf8(c.toolTip));
    EXPECT_EQ(shown->toolTip(), QString::fromUtf8(c.toolTip));
    f.Unload();
  }
}

TEST(Forms, APictureDrawnOnDemandIsDrawnOnceWhenFirstShown) {
  LateWindow f;
  EXPECT_TRUE(f.Drawn.HasPicture());
  f.Drawn.SetCaption(QStringLiteral("赤"));
  EXPECT_EQ(f.draws, 0);
  f.Show();
  EXPECT_EQ(f.draws, 1);
  auto *shown = qobject_cast<QPushButton *>(f.Drawn.Widget());
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->icon().isNull());
  f.Hide();
  f.Show();
  EXPECT_EQ(f.draws, 1);
  f.Unload();
}

// A button with a picture that the caption fitting places, as a window under the program's
// font lays it out: the picture is drawn only when used, at the size the fitting leaves it.
TEST(Forms, AFittedPictureTakesThePlaceOfAnUnreadableCaptionOrSitsAboveAReadableOne) {
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("IPAGothic"), 9));
  using Place = CommandButton::FittedPicture;
  const QString longCaption = QStringLiteral("モデルのアニメ作成(投稿してみる？)");
  struct Case {
    const char *name;
    Place place;
    QString caption;
    int width, height; // twips
    int coveredWidth;  // twips of the button's right part a neighbour covers
    bool captionShown, picture;
    bool shrunk; // the caption drawn smaller than the window's font
  } cases[] = {
      {"a caption that fits keeps the button", Place::kInPlaceOfCaption, QStringLiteral("線で表示"),
       975, 836, 0, true, false, false},
      {"one that fits smaller is made smaller", Place::kInPlaceOfCaption,
       QStringLiteral("モデルの保存"), 495, 495, 0, true, false, true},
      {"one that fits at no legible size gives way", Place::kInPlaceOfCaption, longCaption, 975,
       375, 0, false, true, false},
      {"a covered button's picture keeps to the uncovered part", Place::kInPlaceOfCaption,
       QStringLiteral("Dravex 円を描く"), 450, 375, 135, false, true, false},
      {"above a short caption", Place::kAboveCaption, QStringLiteral("アングル１"), 975, 615, 0,
       true, true, false},
      {"above a caption that fits one line smaller", Place::kAboveCaption,
       QStringLiteral("立体をつなぐ"), 975, 615, 0, true, true, true},
      {"a caption that fits under no picture gives way", Place::kAboveCaption, longCaption, 975,
       375, 0, false, true, false},
      {"a caption readable alone but under no picture stays, without it", Place::kAboveCaption,
       QStringLiteral("アニメを見る"), 495, 495, 0, true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Form f;
    f.Move(0, 0, 3000, 2000);
    CommandButton b(&f);
    b.Move(120, 120, c.width, c.height);
    b.SetCaption(c.caption);
    if (c.coveredWidth > 0)
      b.SetCaptionRoom(c.width - c.coveredWidth);
    std::vector<QSize> asked;
    b.SetFittedPicture(
        [&asked](QSize room) {
          asked.push_back(room);
          QImage picture(room, QImage::Format_ARGB32);
          picture.fill(Qt::red);
          return picture;
        },
        c.place);
    b.FitCaption(7);
    EXPECT_TRUE(asked.empty()) << "nothing is drawn before the button is shown";
    f.Show();
    auto *shown = qobject_cast<QPushButton *>(b.Widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(b.CaptionShown(), c.captionShown);
    EXPECT_EQ(b.HasPicture(), c.picture);
    EXPECT_EQ(asked.size(), c.picture ? 1u : 0u);
    EXPECT_EQ(b.FontSize() > 0, c.shrunk) << b.FontSize();
    if (b.FontSize() > 0) {
      EXPECT_GE(b.FontSize(), 7);
    }
    const int roomPx = TwipsToPixels(b.CaptionRoom()), heightPx = TwipsToPixels(c.height);
    if (c.picture && !c.captionShown) {
      // In place of the caption: the button's uncovered part less three pixels each side, and
      // the caption as the tool tip.
      EXPECT_EQ(b.PictureSize(), QSize(roomPx - 6, heightPx - 6));
      EXPECT_EQ(b.ToolTipText(), c.caption);
      // The button centres its icon: the icon's padding puts the picture in the middle of the
      // uncovered part.
      EXPECT_EQ(shown->iconSize().width(), roomPx - 6 + TwipsToPixels(c.coveredWidth));
    }
    if (c.picture && c.captionShown) {
      // Above the caption: square, at least 8 pixels, inside the button's height with the
      // caption under it.
      EXPECT_EQ(b.PictureSize().width(), b.PictureSize().height());
      EXPECT_GE(b.PictureSize().height(), 8);
      EXPECT_LE(b.PictureSize().height(), heightPx - 6);
      EXPECT_EQ(b.ToolTipText(), c.caption) << "kept for when the caption is emptied";
      // An emptied caption leaves the tool tip, and the picture grows into the whole button.
      const int before = b.PictureSize().height();
      b.SetCaption(QString());
      EXPECT_TRUE(b.HasPicture());
      EXPECT_EQ(shown->toolTip(), c.caption);
      EXPECT_GT(b.PictureSize().height(), before);
      EXPECT_EQ(b.PictureSize().height(), std::min({32, roomPx - 6, heightPx - 6}));
      EXPECT_EQ(asked.back(), b.PictureSize()) << "drawn at its new size";
    }
    f.Unload();
  }
  QApplication::setFont(before);
}

TEST(Forms, AWrongForetoldMenuBarHeightIsPutRightBeforeTheWindowPaints) {
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("line-height"));
  SetLineHeightRecordFile(record);
  const QFont font = QApplication::font("QMenuBar");
  {
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QString::number(QGuiApplication::primaryScreen()->logicalDotsPerInchY()) +
             QLatin1Char('\t') + font.key() + QStringLiteral("\t99\n"))
                .toUtf8());
  }
  FontSetup::ForetellLineHeight(font);
  LateWindow f;
  f.Show();
  auto *window = qobject_cast<QMainWindow *>(f.Window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->height(), f.ClientHeightPx() + window->menuBar()->sizeHint().height());
  EXPECT_EQ(window->centralWidget()->height(), f.ClientHeightPx());
  EXPECT_EQ(LineHeight(font), QFontMetrics(font).height()) << "the record is put right too";
  f.Unload();
  SetLineHeightRecordFile(QString());
}

TEST(Forms, ANewWindowIsSizedForItsMenuBarBeforeItIsShown) {
  LateWindow f;
  f.Show();
  auto *window = qobject_cast<QMainWindow *>(f.Window());
  ASSERT_NE(window, nullptr);
  QMenuBar *bar = window->menuBar();
  EXPECT_EQ(detail::ForetoldMenuBarHeight(*window, QApplication::font("QMenuBar")),
            bar->sizeHint().height())
      << "the window went to the screen at its final size";
  EXPECT_EQ(window->centralWidget()->height(), f.ClientHeightPx());
  EXPECT_EQ(window->centralWidget()->width(), f.ClientWidthPx());
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(f.Long.Widget()->isVisible());
  f.Unload();
}

} // namespace
