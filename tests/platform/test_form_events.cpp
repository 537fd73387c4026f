// Every event a control or a window declares comes from its real widget's own event: the focus
// moved by a click, by Tab and by SetFocus, keys, clicks and double clicks, list and combo
// choices, label moves, menu items, the window's own mouse and key events and its close box.
// Each case drives the widget as the user would and reads which handlers ran, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture_box.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class EventWindow : public Form {
public:
  TextBox Text1{this}, Text2{this};
  ScrollBar bar1{this};
  CommandButton Command1{this};
  CheckBox Check1{this};
  OptionButton Option1{this};
  ListBox List1{this};
  ComboBox Combo1{this}, Combo2{this};
  Label Label1{this};
  Menu file{this, QStringLiteral("ファイル(&F)")};
  Menu item{&file, QStringLiteral("項目(&I)")};
  Log log;

  EventWindow() {
    Move(600, 600, 7200, 5400);
    Text1.Move(120, 120, 2000, 330);
    Text2.Move(120, 600, 2000, 330);
    bar1.Move(120, 1080, 2000, 255);
    Command1.Move(120, 1500, 1200, 450);
    Check1.Move(120, 2100, 1500, 300);
    Option1.Move(120, 2520, 1500, 300);
    List1.Move(2400, 120, 1800, 1500);
    Combo1.SetStyle(2);
    Combo1.Move(2400, 1800, 1800, 330);
    Combo2.Move(2400, 2280, 1800, 330);
    Label1.Move(4500, 120, 1800, 600);
    bar1.SetMax(10);
    for (const char *entry : {"a", "b", "c"}) {
      List1.AddItem(QString::fromLatin1(entry));
      Combo1.AddItem(QString::fromLatin1(entry));
    }
    for (auto [c, name] : {std::pair<Control *, const char *>{&Text1, "Text1"},
                           {&Text2, "Text2"},
                           {&bar1, "bar1"},
                           {&Command1, "Command1"},
                           {&List1, "List1"}}) {
      c->GotFocus = [this, name] { Note(name, "GotFocus"); };
      c->LostFocus = [this, name] { Note(name, "LostFocus"); };
    }
    Text1.KeyDown = [this](int &k, int) { Note("Text1", "KeyDown", k); };
    Text1.KeyUp = [this](int &k, int) { Note("Text1", "KeyUp", k); };
    Text1.KeyPress = [this](int &a) { Note("Text1", "KeyPress", a); };
    Text1.Change = [this] { Note("Text1", "Change"); };
    bar1.KeyDown = [this](int &k, int) { Note("bar1", "KeyDown", k); };
    bar1.Change = [this] { Note("bar1", "Change"); };
    bar1.Scroll = [this] { Note("bar1", "Scroll"); };
    Command1.Click = [this] { Note("Command1", "Click"); };
    Check1.Click = [this] { Note("Check1", "Click"); };
    Option1.Click = [this] { Note("Option1", "Click"); };
    List1.Click = [this] { Note("List1", "Click"); };
    List1.DblClick = [this] { Note("List1", "DblClick"); };
    Combo1.Click = [this] { Note("Combo1", "Click"); };
    Combo2.Change = [this] { Note("Combo2", "Change"); };
    Label1.Click = [this] { Note("Label1", "Click"); };
    Label1.MouseMove = [this](int, int, float, float) { Note("Label1", "MouseMove"); };
    file.Click = [this] { Note("file", "Click"); };
    item.Click = [this] { Note("item", "Click"); };
  }
  void Note(const char *who, const char *what, int value = -1) {
    std::string entry = std::string(who) + "." + what;
    if (value >= 0)
      entry += " " + std::to_string(value);
    // A run of moves is one entry: the tests ask whether it came, not how often.
    if (!log.empty() && log.back() == entry &&
        (entry.find("MouseMove") != std::string::npos || entry.find("Scroll") != std::string::npos))
      return;
    log.push_back(entry);
  }
  void Form_Click() override { Note("Form", "Click"); }
  void Form_DblClick() override { Note("Form", "DblClick"); }
  void Form_MouseDown(int button, int, float, float) override { Note("Form", "MouseDown", button); }
  void Form_KeyDown(int &k, int) override { Note("Form", "KeyDown", k); }
  void Form_KeyUp(int &k, int) override { Note("Form", "KeyUp", k); }
  void Form_KeyPress(int &a) override { Note("Form", "KeyPress", a); }
  void Form_QueryUnload(int &, int mode) override { Note("Form", "QueryUnload", mode); }
  void Form_Unload(int &) override { Note("Form", "Unload"); }
};

QWidget *W(Control &c) { return c.Widget(); }

// The window's inside, below its controls (the toolkit's central widget).
QWidget *Inside(Form &f) { return qobject_cast<QMainWindow *>(f.Window())->centralWidget(); }

// The centre of a list's entry.
QPoint EntryCentre(Control &list, int row) {
  auto *w = qobject_cast<QListWidget *>(list.Widget());
  return w->visualItemRect(w->item(row)).center();
}

QWidget *ListViewport(Control &list) {
  return qobject_cast<QListWidget *>(list.Widget())->viewport();
}

// A double click as the window system delivers it: press, release, press, release at one place
// of the native window (the toolkit makes the second press a double click).
void DoubleClick(QWidget *w, QPoint at) {
  QWidget *top = w->window();
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
}

TEST(FormEvents, EveryDeclaredEventComesFromTheRealWidget) {
  EventWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  EXPECT_EQ(f.log, Log{"Text1.GotFocus"}) << "a window opens with the keys on its first control";
  QWidget *client = Inside(f);
  client->setFocus(); // the keys on the inside, as after a click beside the controls
  f.log.clear();
  const struct Case {
    const char *what;
    std::function<void()> act;
    Log expected;
  } cases[] = {
      {"SetFocus", [&] { f.Text1.SetFocus(); }, {"Text1.GotFocus"}},
      {"a click into another box",
       [&] { QTest::mouseClick(W(f.Text2), Qt::LeftButton); },
       {"Text1.LostFocus", "Text2.GotFocus"}},
      {"Tab",
       [&] { QTest::keyClick(W(f.Text2), Qt::Key_Tab); },
       {"Text2.LostFocus", "bar1.GotFocus"}},
      {"a key on the bar that has the focus",
       [&] { QTest::keyClick(W(f.bar1), Qt::Key_Right); },
       {"bar1.KeyDown 39", "bar1.Change"}},
      {"dragging the bar's thumb",
       [&] {
         auto *bar = qobject_cast<QScrollBar *>(W(f.bar1));
         QStyleOptionSlider option;
         option.initFrom(bar);
         option.orientation = bar->orientation();
         option.minimum = bar->minimum();
         option.maximum = bar->maximum();
         option.sliderPosition = option.sliderValue = bar->value();
         option.pageStep = bar->pageStep();
         option.singleStep = bar->singleStep();
         const QPoint thumb =
             bar->style()
                 ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                 .center();
         QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
         QTest::mouseMove(bar, thumb + QPoint(30, 0));
         QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(30, 0));
       },
       {"bar1.Scroll", "bar1.Change"}},
      {"Shift+Tab",
       [&] { QTest::keyClick(W(f.bar1), Qt::Key_Backtab, Qt::ShiftModifier); },
       {"bar1.KeyDown 16", "bar1.LostFocus", "Text2.GotFocus"}},
      {"a click on a button",
       [&] { QTest::mouseClick(W(f.Command1), Qt::LeftButton); },
       {"Text2.LostFocus", "Command1.GotFocus", "Command1.Click"}},
      {"Space on the focused button",
       [&] { QTest::keyClick(W(f.Command1), Qt::Key_Space); },
       {"Command1.Click"}},
      {"Enter on the focused button",
       [&] { QTest::keyClick(W(f.Command1), Qt::Key_Return); },
       {"Command1.Click"}},
      {"the keypad's Enter on the focused button",
       [&] { QTest::keyClick(W(f.Command1), Qt::Key_Enter, Qt::KeypadModifier); },
       {"Command1.Click"}},
      {"SetFocus and typing",
       [&] {
         f.Text1.SetFocus();
         QTest::keyClick(W(f.Text1), Qt::Key_A);
       },
       {"Command1.LostFocus", "Text1.GotFocus", "Text1.KeyDown 65", "Text1.KeyPress 97",
        "Text1.Change", "Text1.KeyUp 65"}},
      {"typing a minus and a point",
       [&] {
         QTest::keyClicks(W(f.Text1), QStringLiteral("-."));
         EXPECT_EQ(f.Text1.Text(), QStringLiteral("a-."));
       },
       {"Text1.KeyDown 189", "Text1.KeyPress 45", "Text1.Change", "Text1.KeyUp 189",
        "Text1.KeyDown 190", "Text1.KeyPress 46", "Text1.Change", "Text1.KeyUp 190"}},
      {"a character of a key without a code",
       [&] {
         QTest::keyClick(W(f.Text1), Qt::Key_At, Qt::NoModifier);
         EXPECT_EQ(f.Text1.Text(), QStringLiteral("a-.@"));
       },
       {"Text1.KeyPress 64", "Text1.Change"}},
      {"a click on a check box",
       [&] {
         QTest::mouseClick(W(f.Check1), Qt::LeftButton, {}, QPoint(8, W(f.Check1)->height() / 2));
       },
       {"Text1.LostFocus", "Check1.Click"}},
      {"a click on an option",
       [&] {
         QTest::mouseClick(W(f.Option1), Qt::LeftButton, {}, QPoint(8, W(f.Option1)->height() / 2));
       },
       {"Option1.Click"}},
      {"a click on a list entry",
       [&] {
         QTest::mouseClick(ListViewport(f.List1), Qt::LeftButton, {}, EntryCentre(f.List1, 1));
       },
       {"List1.GotFocus", "List1.Click"}},
      {"a double click on a list entry",
       [&] { DoubleClick(ListViewport(f.List1), EntryCentre(f.List1, 2)); },
       {"List1.Click", "List1.DblClick"}},
      {"an arrow key on a drop-down list",
       [&] { QTest::keyClick(W(f.Combo1), Qt::Key_Down); },
       {"Combo1.Click"}},
      {"typing into an editable combo",
       [&] {
         auto *combo = qobject_cast<QComboBox *>(W(f.Combo2));
         combo->setFocus();
         QTest::keyClick(combo->lineEdit(), Qt::Key_X);
       },
       {"List1.LostFocus", "Combo2.Change"}},
      {"the pointer over a label and a click on it",
       [&] {
         QTest::mouseMove(W(f.Label1), QPoint(10, 10));
         QTest::mouseMove(W(f.Label1), QPoint(20, 12));
         QTest::mouseClick(W(f.Label1), Qt::LeftButton, {}, QPoint(20, 12));
       },
       {"Label1.MouseMove", "Label1.Click"}},
      {"a click and a double click on the window's inside",
       [&] {
         QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(460, 300));
         QTest::qWait(QApplication::doubleClickInterval() + 50);
         DoubleClick(client, QPoint(460, 300));
       },
       {"Form.MouseDown 1", "Form.Click", "Form.MouseDown 1", "Form.Click", "Form.DblClick"}},
      {"keys on the window's inside",
       [&] {
         client->setFocus();
         QTest::keyClick(client, Qt::Key_B);
       },
       {"Form.KeyDown 66", "Form.KeyPress 98", "Form.KeyUp 66"}},
      {"the menu bar and a menu item",
       [&] {
         QMenuBar *bar = qobject_cast<QMainWindow *>(f.Window())->menuBar();
         QTest::mouseClick(bar, Qt::LeftButton, {},
                           bar->actionGeometry(bar->actions().at(0)).center());
         QWidget *popup = QApplication::activePopupWidget();
         ASSERT_NE(popup, nullptr);
         QTest::keyClick(popup, Qt::Key_Down);
         QTest::keyClick(popup, Qt::Key_Return);
       },
       {"file.Click", "item.Click"}},
      {"the close box", [&] { f.Window()->close(); }, {"Form.QueryUnload 0", "Form.Unload"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    f.log.clear();
    c.act();
    QApplication::processEvents();
    EXPECT_EQ(f.log, c.expected);
  }
}

// A window with menus and a picture worked by keys (as the model view is), beside a field and a
// button.
class MenuKeysWindow : public Form {
public:
  PictureBox view{this};
  TextBox Text1{this};
  CommandButton Command1{this};
  Menu file{this, QStringLiteral("ファイル(&F)")};
  Menu fileItem{&file, QStringLiteral("開く(&O)")};
  Menu other{this, QStringLiteral("その他(&Q)")};
  Menu otherItem{&other, QStringLiteral("設定(&E)")};
  Menu help{this, QStringLiteral("ヘルプ/動画を見る(&H)")};
  Menu helpItem{&help, QStringLiteral("情報(&M)")};
  Log opened, keys;

  MenuKeysWindow() {
    Move(600, 600, 7200, 5400);
    view.Move(120, 120, 3000, 3000);
    view.SetTabStop(true);
    Text1.Move(3300, 120, 2000, 330);
    Command1.Move(3300, 600, 1200, 450);
    Command1.SetCaption(QStringLiteral("OK"));
    file.Click = [this] { opened.push_back("file"); };
    other.Click = [this] { opened.push_back("other"); };
    help.Click = [this] { opened.push_back("help"); };
    view.KeyDown = [this](int &k, int) {
      if (k != kKeyMenu) // the Alt key itself
        keys.push_back(std::to_string(k));
    };
  }
};

// Alt with a menu's letter opens that menu, and F10 the first, from every control, the picture
// that takes the keys for itself included (F10 opened no menu anywhere); the menu's header runs
// as a click on it does.
TEST(FormEvents, AltAndAMenusLetterOrF10OpenTheMenuFromEveryControl) {
  MenuKeysWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *menu;
    const char *title;
  } keys[] = {
      {Qt::Key_Q, Qt::AltModifier, "other", "その他(&Q)"},
      {Qt::Key_H, Qt::AltModifier, "help", "ヘルプ/動画を見る(&H)"},
      {Qt::Key_F, Qt::AltModifier, "file", "ファイル(&F)"},
      {Qt::Key_F10, Qt::NoModifier, "file", "ファイル(&F)"},
  };
  for (Control *on : std::initializer_list<Control *>{&f.view, &f.Text1, &f.Command1})
    for (const auto &k : keys) {
      SCOPED_TRACE(QKeySequence(k.modifiers | k.key).toString().toStdString() + " on " +
                   on->Widget()->metaObject()->className());
      f.opened.clear();
      on->SetFocus();
      QApplication::processEvents();
      ASSERT_TRUE(on->Widget()->hasFocus());
      QTest::keyClick(on->Widget(), k.key, k.modifiers);
      QApplication::processEvents();
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "no menu opened";
      EXPECT_EQ(menu->title(), QString::fromUtf8(k.title));
      EXPECT_EQ(f.opened, Log{k.menu});
      menu->close();
      QApplication::processEvents();
    }
  EXPECT_TRUE(f.keys.empty()) << "the picture's own key handler had a menu key";
  f.Unload();
}

// Holds every key the user presses and delivers it again when events next run, as the desktop's
// accessibility bridge does while a screen reader that listens to the keys (Orca) runs: it sends
// each key to the reader, and passes it on to the program only once the reader has answered.
class KeysHeldByAScreenReader : public QObject {
public:
  KeysHeldByAScreenReader() { qApp->installEventFilter(this); }
  ~KeysHeldByAScreenReader() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject *target, QEvent *e) override {
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !e->spontaneous())
      return false;
    // Passed on to the window, which gives it to the widget that has the keys then.
    QObject *to = target;
    if (auto *w = qobject_cast<QWidget *>(target); w && w->window()->windowHandle())
      to = w->window()->windowHandle();
    QCoreApplication::postEvent(to, static_cast<QKeyEvent *>(e)->clone());
    return true;
  }
};

// Alt with a menu's letter opens the menu while a screen reader holds the keys. The menu bar's
// shortcut fired at once, before the held Alt press came, which then closed the menu again: under
// Orca, Alt+H in the main window and Alt+Q from the model view seemed to do nothing.
TEST(FormEvents, AltAndAMenusLetterOpenTheMenuWhileAScreenReaderHoldsTheKeys) {
  MenuKeysWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const struct {
    Qt::Key key;
    const char *title;
  } keys[] = {{Qt::Key_Q, "その他(&Q)"}, {Qt::Key_H, "ヘルプ/動画を見る(&H)"}};
  for (Control *on : std::initializer_list<Control *>{&f.view, &f.Command1})
    for (const auto &k : keys) {
      SCOPED_TRACE(QKeySequence(Qt::AltModifier | k.key).toString().toStdString() + " on " +
                   on->Widget()->metaObject()->className());
      on->SetFocus();
      QApplication::processEvents();
      ASSERT_TRUE(on->Widget()->hasFocus());
      {
        KeysHeldByAScreenReader reader;
        QTest::keyPress(on->Widget(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(on->Widget(), k.key, Qt::AltModifier);
        QTest::keyRelease(on->Widget(), Qt::Key_Alt);
        QApplication::processEvents();
      }
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "no menu open";
      EXPECT_EQ(menu->title(), QString::fromUtf8(k.title));
      // Its first entry is marked, so that Down Down Return chooses the third.
      ASSERT_FALSE(menu->actions().isEmpty());
      EXPECT_EQ(menu->activeAction(), menu->actions().front());
      menu->close();
      QApplication::processEvents();
    }
  f.Unload();
}

// The focus leaving for a window that is no form's (a message box, another program) and coming
// back is no change of the focused control; hiding a window takes its focus without a handler.
TEST(FormEvents, FocusOnAnotherProgramsWindowOrAHiddenFormRunsNothing) {
  EventWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.Text1.SetFocus();
  ASSERT_EQ(f.log, Log{"Text1.GotFocus"});
  f.log.clear();
  {
    QWidget box;
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    EXPECT_TRUE(f.log.empty());
  }
  f.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  EXPECT_EQ(QApplication::focusWidget(), W(f.Text1));
  EXPECT_TRUE(f.log.empty()) << "the box came and went";
  EventWindow other;
  other.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(other.Window()));
  other.Text2.SetFocus();
  QApplication::processEvents();
  EXPECT_EQ(f.log, Log{"Text1.LostFocus"}) << "another form's control took it";
  EXPECT_EQ(other.log, (Log{"Text1.GotFocus", "Text1.LostFocus", "Text2.GotFocus"}))
      << "the window opened with the keys on its first control";
  other.log.clear();
  other.Hide();
  QApplication::processEvents();
  EXPECT_TRUE(other.log.empty());
  f.Unload();
}

// A window shown modal opens with the first control in declaration order that can take the
// focus, unless its own handlers gave the focus to a control already.
class FirstFocusWindow : public Form {
public:
  Label Label1{this};
  PictureBox Picture1{this}; // only paints
  CommandButton Hidden{this};
  TextBox Disabled{this};
  Frame Frame1{this};
  CommandButton InDisabledFrame{this};
  ComboBox Combo1{this};
  CommandButton Command1{this};
  Control *focusOnActivate = nullptr;

  FirstFocusWindow() {
    Move(900, 900, 6000, 4500);
    Label1.Move(120, 120, 1500, 300);
    Picture1.Move(120, 480, 900, 900);
    Hidden.Move(1200, 480, 1200, 400);
    Hidden.SetVisible(false);
    Disabled.Move(1200, 960, 1500, 330);
    Disabled.SetEnabled(false);
    Frame1.Move(3000, 120, 2500, 1500);
    Frame1.SetEnabled(false);
    InDisabledFrame.SetContainer(&Frame1);
    InDisabledFrame.Move(120, 300, 1200, 400);
    Combo1.Move(120, 1800, 1800, 330);
    Command1.Move(2400, 1800, 1200, 400);
  }
  void Form_Activate() override {
    if (focusOnActivate)
      focusOnActivate->SetFocus();
  }
};

TEST(FormEvents, AModalWindowOpensWithItsFirstControlThatTakesTheFocus) {
  FirstFocusWindow f;
  const struct Case {
    const char *what;
    std::function<void()> before; // while the window is hidden, before it is shown again
    Control *onActivate;
    Control *expected;
  } cases[] = {
      {"first showing", [] {}, nullptr, &f.Combo1},
      {"the window's own handler chose", [] {}, &f.Command1, &f.Command1},
      {"shown again with the focus on the window's inside", [&] { Inside(f)->setFocus(); }, nullptr,
       &f.Combo1},
      {"shown again with the focus kept by a control", [&] { f.Command1.Widget()->setFocus(); },
       nullptr, &f.Command1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    f.focusOnActivate = c.onActivate;
    QWidget *focused = nullptr;
    DialogSeam::ScriptModal([&](Form &form) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(form.Window()));
      // The widget the window gives the keys to (the offscreen platform does not always make a
      // window shown again the active one).
      focused = form.Window()->focusWidget();
      form.Hide();
    });
    f.Show(1);
    QWidget *w = c.expected->Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(focused && (focused == w || w->isAncestorOf(focused)))
        << (focused ? focused->metaObject()->className() : "no widget");
  }
  f.Unload();
}

// Escape anywhere in a window clicks the button named as its cancel button, after the key
// handlers, which may take the key for themselves; the Escape latch of long loops still sees it.
class CancelWindow : public Form {
public:
  TextBox Text1{this};
  CommandButton Command1{this}, Command2{this};
  int okClicks = 0, cancelClicks = 0;
  bool boxTakesEscape = false;

  CancelWindow() {
    Move(900, 900, 4800, 3000);
    Text1.Move(120, 120, 2000, 330);
    Command1.Move(120, 600, 1200, 400);
    Command2.Move(1500, 600, 1200, 400);
    Command2.SetCancel(true);
    Command1.Click = [this] { ++okClicks; };
    Command2.Click = [this] { ++cancelClicks; };
    Text1.KeyPress = [this](int &keyAscii) {
      if (boxTakesEscape && keyAscii == kKeyEscape)
        keyAscii = 0;
    };
  }
};

TEST(FormEvents, EscapeAnywhereClicksTheCancelButton) {
  CancelWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  QWidget *client = Inside(f);
  const struct Case {
    const char *what;
    std::function<QWidget *()> focus; // sets up the window, returns the widget given the focus
    int okClicks, cancelClicks;
  } cases[] = {
      {"in a text box", [&] { return W(f.Text1); }, 0, 1},
      {"on another button", [&] { return W(f.Command1); }, 0, 1},
      {"on the cancel button", [&] { return W(f.Command2); }, 0, 1},
      {"on the window's inside", [&] { return client; }, 0, 1},
      {"a handler takes the key",
       [&] {
         f.boxTakesEscape = true;
         return W(f.Text1);
       },
       0, 0},
      {"the cancel button disabled",
       [&] {
         f.boxTakesEscape = false;
         f.Command2.SetEnabled(false);
         return W(f.Text1);
       },
       0, 0},
      {"another button named in its place",
       [&] {
         f.Command1.SetCancel(true);
         return W(f.Text1);
       },
       1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    f.okClicks = f.cancelClicks = 0;
    QWidget *w = c.focus();
    w->setFocus();
    ClearEscapeLatch();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(f.okClicks, c.okClicks);
    EXPECT_EQ(f.cancelClicks, c.cancelClicks);
    EXPECT_TRUE(EscapePressed());
  }
  EXPECT_TRUE(f.Command1.Cancel());
  EXPECT_FALSE(f.Command2.Cancel()) << "a window has one cancel button";
  f.Unload();
}

// Escape while a list's drop-down is open closes the drop-down and nothing else: neither the
// window's key handlers nor its cancel button see it. The next Escape is the window's again.
class DropDownWindow : public Form {
public:
  ComboBox Combo1{this}, Combo2{this};
  CommandButton Command1{this};
  int cancelClicks = 0, escapesSeen = 0;

  DropDownWindow() {
    Move(900, 900, 4800, 3000);
    Combo1.SetStyle(2);
    Combo1.Move(120, 120, 2000, 330);
    Combo2.Move(120, 600, 2000, 330);
    Command1.Move(2400, 120, 1200, 400);
    for (const char *entry : {"a", "b", "c"}) {
      Combo1.AddItem(QString::fromLatin1(entry));
      Combo2.AddItem(QString::fromLatin1(entry));
    }
    Command1.SetCancel(true);
    Command1.Click = [this] { ++cancelClicks; };
    SetKeyPreview(true);
  }
  void Form_KeyDown(int &k, int) override {
    if (k == kKeyEscape)
      ++escapesSeen;
  }
};

TEST(FormEvents, EscapeInAnOpenDropDownListClosesOnlyTheList) {
  DropDownWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  for (ComboBox *c : {&f.Combo1, &f.Combo2}) {
    SCOPED_TRACE(c == &f.Combo1 ? "a drop-down list" : "an editable list");
    auto *combo = qobject_cast<QComboBox *>(W(*c));
    combo->setFocus();
    f.cancelClicks = f.escapesSeen = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QWidget *popup = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->window()->isVisible());
    EXPECT_EQ(f.cancelClicks, 0);
    EXPECT_EQ(f.escapesSeen, 0);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(c->ListIndex(), -1) << "nothing chosen";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(f.escapesSeen, 1);
    EXPECT_EQ(f.cancelClicks, 1) << "the list closed, Escape is the window's";
  }
  f.Unload();
}

// A window without a cancel button whose Escape is its close box: Escape that its handlers let
// pass unloads it as the close box does; a cancel button named (even disabled) keeps Escape its.
class NoCancelWindow : public Form {
public:
  TextBox Text1{this};
  CommandButton Command1{this};
  std::vector<int> unloads;
  bool textTakesEscape = false;

  NoCancelWindow() {
    Move(900, 900, 4800, 3000);
    Text1.Move(120, 120, 2000, 330);
    Command1.Move(120, 600, 1200, 400);
    Text1.KeyPress = [this](int &a) {
      if (textTakesEscape && a == kKeyEscape)
        a = 0;
    };
  }
  void Form_QueryUnload(int &, int mode) override { unloads.push_back(mode); }
};

TEST(FormEvents, EscapeInAWindowWithoutACancelButtonDoesWhatItsCloseBoxDoes) {
  const struct Case {
    const char *what;
    bool closes, handlerTakes, disabledCancel;
    std::vector<int> unloads;
  } cases[] = {
      {"Escape is the close box", true, false, false, {kCloseBox}},
      {"Escape is nothing", false, false, false, {}},
      {"a handler takes the key", true, true, false, {}},
      {"a disabled cancel button", true, false, true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    NoCancelWindow f;
    f.SetEscapeClosesWindow(c.closes);
    f.textTakesEscape = c.handlerTakes;
    if (c.disabledCancel) {
      f.Command1.SetCancel(true);
      f.Command1.SetEnabled(false);
    }
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    W(f.Text1)->setFocus();
    QTest::keyClick(W(f.Text1), Qt::Key_Escape);
    EXPECT_EQ(f.unloads, c.unloads);
    EXPECT_EQ(f.Loaded(), c.unloads.empty());
    f.Unload();
  }
}

// A scroll bar's keys go the way its arrows point, for both orientations and a range run either
// way: Up, Left and PageUp towards the top or left end, Down, Right and PageDown towards the
// other, Home and End to the ends.
class BarWindow : public Form {
public:
  ScrollBar across{this, true}, down{this, false};
  BarWindow() {
    Move(900, 900, 4800, 3000);
    across.Move(120, 120, 3000, 255);
    down.Move(3300, 120, 255, 2000);
  }
};

TEST(FormEvents, AScrollBarsKeysGoTheWayItsArrowsPoint) {
  const struct Case {
    bool vertical;
    int min, max, start;
    Qt::Key key;
    int value;
  } cases[] = {
      {true, 0, 50, 10, Qt::Key_Up, 9},      {true, 0, 50, 10, Qt::Key_Down, 11},
      {true, 0, 50, 10, Qt::Key_PageUp, 5},  {true, 0, 50, 10, Qt::Key_PageDown, 15},
      {true, 0, 50, 10, Qt::Key_Left, 9},    {true, 0, 50, 10, Qt::Key_Right, 11},
      {true, 0, 50, 10, Qt::Key_Home, 0},    {true, 0, 50, 10, Qt::Key_End, 50},
      {false, 0, 50, 10, Qt::Key_Left, 9},   {false, 0, 50, 10, Qt::Key_Right, 11},
      {false, 0, 50, 10, Qt::Key_Up, 9},     {false, 0, 50, 10, Qt::Key_Down, 11},
      {false, 0, 50, 10, Qt::Key_PageUp, 5}, {false, 0, 50, 10, Qt::Key_PageDown, 15},
      {false, 0, 50, 10, Qt::Key_Home, 0},   {false, 0, 50, 10, Qt::Key_End, 50},
      {true, 50, 0, 10, Qt::Key_Up, 11},     {true, 50, 0, 10, Qt::Key_Down, 9},
      {true, 50, 0, 10, Qt::Key_Home, 50},   {true, 50, 0, 10, Qt::Key_End, 0},
      {false, 50, 0, 10, Qt::Key_Left, 11},  {false, 50, 0, 10, Qt::Key_PageDown, 5},
      {true, 0, 50, 0, Qt::Key_Up, 0},       {true, 0, 50, 50, Qt::Key_PageDown, 50},
  };
  BarWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  for (const Case &c : cases) {
    ScrollBar &bar = c.vertical ? f.down : f.across;
    SCOPED_TRACE(std::string(c.vertical ? "vertical " : "horizontal ") + std::to_string(c.min) +
                 ".." + std::to_string(c.max) + " from " + std::to_string(c.start) + " key " +
                 QKeySequence(c.key).toString().toStdString());
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetSmallChange(1);
    bar.SetLargeChange(5);
    bar.SetValue(c.start);
    W(bar)->setFocus();
    QTest::keyClick(W(bar), c.key);
    EXPECT_EQ(bar.Value(), c.value);
  }
  f.Unload();
}

// The focus coming to a list or leaving it chooses nothing; the user's choice by the arrow keys
// and the program's setting of the selection still run Click.
class ListFocusWindow : public Form {
public:
  ComboBox Combo1{this}, Combo2{this};
  ListBox List1{this};
  CommandButton Command1{this};
  Log log;
  ListFocusWindow() {
    Move(900, 900, 6000, 4000);
    Combo1.Move(120, 120, 1200, 330);
    Combo2.SetStyle(2);
    Combo2.Move(120, 600, 1200, 330);
    List1.Move(1500, 120, 1500, 1500);
    Command1.Move(3300, 120, 1200, 400);
    for (const char *m : {"01", "02", "03"}) {
      Combo1.AddItem(QString::fromLatin1(m));
      Combo2.AddItem(QString::fromLatin1(m));
      List1.AddItem(QString::fromLatin1(m));
    }
    Combo1.SetText(QStringLiteral("02")); // an entry's text, not a choice
    Combo1.Click = [this] { log.push_back("Combo1.Click " + std::to_string(Combo1.ListIndex())); };
    Combo2.Click = [this] { log.push_back("Combo2.Click " + std::to_string(Combo2.ListIndex())); };
    List1.Click = [this] { log.push_back("List1.Click " + std::to_string(List1.ListIndex())); };
  }
};

TEST(FormEvents, TheFocusComingToAListOrLeavingItChoosesNothing) {
  ListFocusWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  auto *edit = qobject_cast<QComboBox *>(W(f.Combo1))->lineEdit();
  const struct Case {
    const char *what;
    std::function<void()> act;
    Log log;
  } cases[] = {
      {"Tab through every list",
       [&] {
         W(f.Combo1)->setFocus();
         for (int i = 0; i < 4; ++i)
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
       },
       {}},
      {"Enter in the editable list's text", [&] { QTest::keyClick(edit, Qt::Key_Return); }, {}},
      {"the program sets the selection",
       [&] {
         f.Combo1.SetListIndex(2);
         f.List1.SetListIndex(0);
       },
       {"Combo1.Click 2", "List1.Click 0"}},
      {"the arrow keys choose",
       [&] {
         QTest::keyClick(W(f.Combo2), Qt::Key_Down);
         QTest::keyClick(W(f.List1), Qt::Key_Down);
       },
       {"Combo2.Click 0", "List1.Click 1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    f.log.clear();
    c.act();
    EXPECT_EQ(f.log, c.log);
  }
  EXPECT_EQ(f.Combo1.Text(), QStringLiteral("03"));
  f.Unload();
}

// Tab stops only at controls that show they have the focus: a window's inside, a label, a frame
// and a picture that only paints take none; a scroll bar, a picture button, a link label and a
// picture with TabStop (which a click focuses too) show the style's focus frame.
class TabWindow : public Form {
public:
  Frame Frame1{this};
  Label Label1{this}, Link{this};
  PictureBox Picture1{this}, Picture2{this};
  TextBox Text1{this};
  ScrollBar bar1{this};
  CommandButton Command1{this}, Command2{this};
  int linkClicks = 0;
  TabWindow() {
    Move(900, 900, 7200, 5000);
    Frame1.Move(120, 120, 3000, 1500);
    Label1.Move(240, 360, 1500, 300);
    Label1.SetCaption(QStringLiteral("label"));
    Link.Move(240, 720, 2500, 300);
    Link.SetCaption(QStringLiteral("https://example.invalid/"));
    Link.SetTabStop(true);
    Link.Click = [this] { ++linkClicks; };
    Picture1.Move(3300, 120, 900, 900);
    Picture2.Move(4350, 120, 900, 900);
    Picture2.SetTabStop(true);
    Text1.Move(120, 1800, 2000, 330);
    bar1.Move(120, 2300, 3000, 255);
    Command1.Move(120, 2700, 1200, 500);
    QImage arrow(24, 24, QImage::Format_RGB32);
    arrow.fill(Qt::darkGreen);
    Command1.SetPicture(arrow);
    Command2.Move(1500, 2700, 1200, 500);
    Command2.SetCaption(QStringLiteral("OK"));
  }
};

// The widgets Tab stops at, from the first, until it comes round again.
std::vector<QWidget *> TabWalk(Form &f) {
  std::vector<QWidget *> stops;
  for (int i = 0; i < 40; ++i) {
    QWidget *at = QApplication::focusWidget();
    if (at && !stops.empty() && at == stops.front())
      break;
    if (at)
      stops.push_back(at);
    QTest::keyClick(at ? at : f.Window(), Qt::Key_Tab);
  }
  return stops;
}

TEST(FormEvents, TabStopsOnlyAtControlsThatShowTheFocus) {
  TabWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const std::vector<QWidget *> expected = {W(f.Link), W(f.Picture2), W(f.Text1),
                                           W(f.bar1), W(f.Command1), W(f.Command2)};
  W(f.Link)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(TabWalk(f), expected);
  for (Control *c : std::initializer_list<Control *>{&f.Link, &f.bar1, &f.Command1, &f.Picture2}) {
    SCOPED_TRACE(W(*c)->metaObject()->className());
    W(f.Text1)->setFocus();
    const QImage without = W(*c)->grab().toImage();
    W(*c)->setFocus();
    const QImage with = W(*c)->grab().toImage();
    EXPECT_NE(with, without) << "no focus frame";
  }
  QTest::mouseClick(Inside(f), Qt::LeftButton, {}, QPoint(400, 300));
  EXPECT_EQ(QApplication::focusWidget(), Inside(f)) << "a click on the inside still takes it";
  W(f.Link)->setFocus();
  QTest::keyClick(W(f.Link), Qt::Key_Return);
  QTest::keyClick(W(f.Link), Qt::Key_Space);
  EXPECT_EQ(f.linkClicks, 2);
  f.Unload();
}

// Tab and Shift+Tab move the focus and are no key of the control's or of its window's, with the
// window's key preview on too; where no other control can take the focus, and with Ctrl, they
// are keys as any other.
class KeyedTabWindow : public Form {
public:
  TextBox Text1{this};
  ScrollBar bar1{this};
  Log log;
  explicit KeyedTabWindow(bool withBar) {
    Move(900, 900, 5000, 3000);
    SetKeyPreview(true);
    Text1.Move(120, 120, 2000, 330);
    bar1.Move(120, 900, 3000, 255);
    bar1.SetVisible(withBar);
    Text1.KeyDown = [this](int &k, int) { Note("Text1.KeyDown", k); };
    Text1.KeyPress = [this](int &a) { Note("Text1.KeyPress", a); };
    bar1.KeyDown = [this](int &k, int) { Note("bar1.KeyDown", k); };
  }
  void Form_KeyDown(int &k, int) override { Note("Form.KeyDown", k); }
  void Form_KeyPress(int &a) override { Note("Form.KeyPress", a); }
  // The Shift and Ctrl keys pressed with Tab are keys of their own, not asked about here.
  void Note(const char *what, int value) {
    if (value != kKeyShift && value != kKeyControl)
      log.push_back(std::string(what) + " " + std::to_string(value));
  }
};

TEST(FormEvents, TabAndShiftTabMoveTheFocusAndReachNoKeyHandlerWhileAnotherControlTakesIt) {
  const Log asKey = {"Form.KeyDown 9", "Text1.KeyDown 9", "Form.KeyPress 9", "Text1.KeyPress 9"};
  const struct Case {
    const char *what;
    bool withBar;
    bool fromBar; // the key pressed on the bar, else on the text box
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool onBar; // the focus after the key
    Log log;
  } cases[] = {
      {"Tab", true, false, Qt::Key_Tab, Qt::NoModifier, true, {}},
      {"Shift+Tab", true, true, Qt::Key_Backtab, Qt::ShiftModifier, false, {}},
      {"Shift+Tab round to the last", true, false, Qt::Key_Backtab, Qt::ShiftModifier, true, {}},
      {"Ctrl+Tab", true, false, Qt::Key_Tab, Qt::ControlModifier, false, asKey},
      {"Tab with no other control", false, false, Qt::Key_Tab, Qt::NoModifier, false, asKey},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    KeyedTabWindow f(c.withBar);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    QWidget *from = c.fromBar ? W(f.bar1) : W(f.Text1);
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, c.key, c.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), c.onBar ? W(f.bar1) : W(f.Text1));
    EXPECT_EQ(f.log, c.log);
    f.Unload();
  }
}

// Picture boxes reached as one stop: the arrow keys move the focus mark among those that take
// it, in reading order, and Enter or Space chooses the marked one; moving the mark chooses none.
class GroupWindow : public Form {
public:
  TextBox Text1{this};
  ControlArray<PictureBox> box{this, 6};
  CommandButton Command1{this};
  int taking = 6;
  std::vector<int> chosen;
  std::unique_ptr<PictureGroup> keys;
  GroupWindow() {
    Move(900, 900, 6000, 4000);
    Text1.Move(120, 120, 1500, 330);
    for (int i = 0; i < 6; ++i)
      box[i].Move(120 + 1000 * (i % 3), 600 + 1000 * (i / 3), 900, 900);
    Command1.Move(4000, 120, 1200, 400);
    std::vector<PictureBox *> boxes;
    for (int i = 0; i < 6; ++i)
      boxes.push_back(&box[i]);
    for (int i = 0; i < 6; ++i)
      box[i].Click = [this, i] { chosen.push_back(i); };
    keys = std::make_unique<PictureGroup>(boxes, [this](int i) { return i < taking; });
  }
};

TEST(FormEvents, PicturesInAGroupAreOneStopWhoseMarkTheArrowKeysMove) {
  GroupWindow f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  auto marked = [&] {
    for (int i = 0; i < 6; ++i)
      if (QApplication::focusWidget() == W(f.box[i]))
        return i;
    return -1;
  };
  auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  W(f.Text1)->setFocus();
  const struct Case {
    const char *what;
    int taking;
    std::vector<Qt::Key> keys;
    int marked;
    std::vector<int> chosen;
  } cases[] = {
      {"Tab comes to the first box", 6, {Qt::Key_Tab}, 0, {}},
      {"Right, Right, Down", 6, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, 5, {}},
      {"Left, Up, and Up stays", 6, {Qt::Key_Left, Qt::Key_Up, Qt::Key_Up}, 1, {}},
      {"Right from the row's end goes on to the next row",
       6,
       {Qt::Key_Right, Qt::Key_Right},
       3,
       {}},
      {"Enter and Space choose", 6, {Qt::Key_Return, Qt::Key_Space}, 3, {3, 3}},
      {"Tab leaves, Shift+Tab comes back to the marked box",
       6,
       {Qt::Key_Tab, Qt::Key_Backtab},
       3,
       {}},
      {"only boxes that take the mark", 2, {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}, 1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    f.taking = c.taking;
    f.chosen.clear();
    for (Qt::Key k : c.keys)
      press(k);
    EXPECT_EQ(marked(), c.marked);
    EXPECT_EQ(f.chosen, c.chosen);
  }
  // A group where no box takes the mark is passed.
  f.taking = 0;
  W(f.Text1)->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), W(f.Command1));
  f.Unload();
}

} // namespace
