// The genre dialog and the About window with the keyboard alone, through their real widgets: the
// dialog opens with its list focused, Tab and Enter reach OK, Escape stops the save; Escape or
// Enter on 閉じる hides the About window.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <memory>

#include "app/genre_dialog.h"
#include "app/library.h"
#include "app/package_save.h"
#include "app/startup.h"
#include "app/touroku.h"
#include "core/app_state.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/preview.h"
#include "editor/solid_list.h"
#include "nets/confwin.h"
#include "nets/net_state.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/tablet.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "platform/input.h"
#include "platform/program_end.h"
#include "scratch_installation.h"
#include "tab_stops.h"
#include "test_package_support.h"

namespace {

using platform::DialogSeam;

// A key pressed where the keyboard is: on the widget that has the focus, or on the active
// window when none has.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget *to = QApplication::focusWidget();
  if (!to)
    to = QApplication::activeWindow();
  ASSERT_NE(to, nullptr) << "no window has the keyboard";
  QTest::keyClick(to, key, modifiers);
}

// Whether the control's widget, or a widget inside it, has the focus.
bool HasFocus(platform::Control &c) {
  QWidget *w = c.Widget(), *focused = QApplication::focusWidget();
  return w && focused && (focused == w || w->isAncestorOf(focused));
}

void DropGenreDialog() {
  if (platform::IsLoaded<Genre>())
    TheGenre().Unload();
}

class WindowKeys : public pkgtest::PackageTest {
protected:
  void SetUp() override {
    pkgtest::PackageTest::SetUp();
    DropGenreDialog(); // each save opens a fresh dialog
  }
  void TearDown() override {
    DropGenreDialog();
    if (platform::IsLoaded<touroku>())
      Thetouroku().Unload();
    pkgtest::PackageTest::TearDown();
  }
};

TEST_F(WindowKeys, AGenreChosenThenTabAndEnterOnOkCompletesTheSave) {
  const struct {
    const char *what;
    Qt::Key enter;
    Qt::KeyboardModifiers modifiers;
    const char *name;
  } cases[] = {
      {"Enter", Qt::Key_Return, Qt::NoModifier, "car"},
      {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, "bus"},
  };
  MakeModel();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    DropGenreDialog();
    bool okFocused = false, hidden = false;
    DialogSeam::ScriptModal([&](platform::Form &form) {
      Genre &g = static_cast<Genre &>(form);
      ASSERT_TRUE(QTest::qWaitForWindowActive(g.Window()));
      Press(Qt::Key_Down);
      Press(Qt::Key_Down); // 乗り物, genre 2
      Press(Qt::Key_Tab);
      okFocused = HasFocus(g.Command1);
      Press(c.enter, c.modifiers);
      hidden = !g.Visible();
    });
    const QString name = QString::fromLatin1(c.name);
    DialogSeam::ScriptText(Inst(QStringLiteral("original/") + name + QStringLiteral(".jpg")));
    SaveModelCommand();
    EXPECT_TRUE(okFocused);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(QFile::exists(Inst(QStringLiteral("original/") + name + QStringLiteral("+2.lzh"))));
    EXPECT_TRUE(QFile::exists(Inst(QStringLiteral("original/") + name + QStringLiteral("+2.jpg"))));
    EXPECT_TRUE(GuideShows(45));
  }
}

TEST_F(WindowKeys, TheGenreListHasTheFocusAtOpenAndEnterInItAddsNoItem) {
  int chosen = -1;
  DialogSeam::ScriptModal([&](platform::Form &form) {
    Genre &g = static_cast<Genre &>(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.Window()));
    auto *list = qobject_cast<QComboBox *>(g.Combo1.Widget());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(HasFocus(g.Combo1));
    Press(Qt::Key_Return); // on the starting text
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(g.Combo1.ListCount(), 8);
    EXPECT_EQ(g.Combo1.ListIndex(), -1);
    Press(Qt::Key_Down);
    EXPECT_EQ(g.Combo1.ListIndex(), 0);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(g.Combo1.Text(), QStringLiteral("動物"));
    Press(Qt::Key_Return); // on a genre: it stays chosen
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(g.Combo1.ListIndex(), 2);
    EXPECT_TRUE(g.Visible()) << "Enter in the list is no OK";
    chosen = g.Combo1.ListIndex();
    QTest::mouseClick(g.Command1.Widget(), Qt::LeftButton);
  });
  EXPECT_EQ(ChooseGenre(), 3);
  EXPECT_EQ(chosen, 2);
}

TEST_F(WindowKeys, EscapeInTheGenreDialogEndsTheSaveWithNothingWritten) {
  const struct {
    const char *what;
    int tabs; // Tab presses before Escape: on the list, on OK
  } cases[] = {{"the list focused", 0}, {"OK focused", 1}};
  MakeModel();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = pkgtest::Tree(AppPath);
    SetGuideLabel(QString());
    bool hidden = false;
    DialogSeam::ScriptModal([&](platform::Form &form) {
      Genre &g = static_cast<Genre &>(form);
      ASSERT_TRUE(QTest::qWaitForWindowActive(g.Window()));
      Press(Qt::Key_Down); // a genre chosen, then given up
      for (int i = 0; i < c.tabs; ++i)
        Press(Qt::Key_Tab);
      Press(Qt::Key_Escape);
      hidden = !g.Visible();
    });
    SaveModelCommand();
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(platform::IsLoaded<Genre>()) << "gone with its choice, as by the close box";
    EXPECT_EQ(ModelGenre, -1);
    EXPECT_EQ(pkgtest::Tree(AppPath), before);
    EXPECT_TRUE(DialogSeam::Shown().empty()) << "no save dialog, no message";
    EXPECT_TRUE(GuideLabel().isEmpty()) << "not a word";
  }
}

TEST_F(WindowKeys, EscapeOrEnterOnCloseHidesTheAboutWindow) {
  const struct {
    const char *what;
    std::function<void(touroku &)> keys;
    bool escapeLatched;
  } cases[] = {
      {"Escape", [](touroku &) { Press(Qt::Key_Escape); }, true},
      {"Enter on 閉じる, where the window opens with the keys",
       [](touroku &about) {
         EXPECT_TRUE(HasFocus(about.Command1));
         Press(Qt::Key_Return);
       },
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (platform::IsLoaded<touroku>())
      Thetouroku().Unload();
    touroku &about = Thetouroku();
    about.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about.Window()));
    platform::ClearEscapeLatch();
    c.keys(about);
    EXPECT_FALSE(about.Visible());
    EXPECT_TRUE(platform::IsLoaded<touroku>()) << "hidden, not unloaded";
    EXPECT_EQ(platform::EscapePressed(), c.escapeLatched) << "long loops still see Escape";
  }
}

// The program started as the user starts it, for the windows' keys as they are at start.
class StartedWindowKeys : public ::testing::Test {
protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    install.Make(QStringLiteral("WindowKeys_") + QString::fromLatin1(info->name()),
                 {"moyou", "temp", "model"}, 1024, 768);
    platform::ProgramEndHandler() = [](int) {};
    ASSERT_TRUE(Main(QString()));
  }
  void TearDown() override { install.Restore(); }
  apptest::ScratchInstallation install;
};

// Counts the clicks of a button (which still does what it did).
std::shared_ptr<int> CountClicks(platform::CommandButton &b) {
  auto count = std::make_shared<int>(0);
  b.Click = [count, click = b.Click] {
    ++*count;
    if (click)
      click();
  };
  return count;
}

// Escape takes the way out of every dialog that has one: its cancel button where it has one, its
// close box where it has none and the close box closes it.
TEST_F(StartedWindowKeys, EscapeTakesEachDialogsWayOut) {
  const struct Case {
    const char *window;
    std::function<platform::Form &()> form;
    std::function<platform::CommandButton *()> cancel; // null: the window has none
    std::function<void()> before;
    std::function<void()> after;
  } cases[] = {
      {"library", []() -> platform::Form & { return TheVIEW(); },
       [] { return &TheVIEW().Command3; }, [] { LibraryCancelled = 0; },
       [] { EXPECT_EQ(LibraryCancelled, 1); }},
      {"print-size dialog", []() -> platform::Form & { return ThePr_Size(); },
       [] { return &ThePr_Size().Command2; },
       [] {
         PrSizeResult = 1;
         PrintSizeCancelled = 0;
       },
       [] {
         EXPECT_EQ(PrintSizeCancelled, 1);
         EXPECT_EQ(PrSizeResult, 99);
       }},
      {"settings window", []() -> platform::Form & { return TheCONFWIN(); },
       [] { return &TheCONFWIN().Command2; }, [] { ViewRedrawPending = 1; },
       [] { EXPECT_EQ(ViewRedrawPending, 0); }},
      {"painting tool", []() -> platform::Form & { return TheTablet(); },
       [] { return &TheTablet().Command4; }, [] {}, [] {}},
      {"print menu", []() -> platform::Form & { return TheTMENU(); },
       []() -> platform::CommandButton * { return nullptr; }, [] {},
       [] { EXPECT_FALSE(platform::IsLoaded<TMENU>()) << "closed as by its close box"; }},
      {"About window", []() -> platform::Form & { return Thetouroku(); },
       [] { return &Thetouroku().Command1; }, [] {}, [] {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.window);
    platform::Form &f = c.form();
    platform::CommandButton *cancel = c.cancel();
    const auto clicks = cancel ? CountClicks(*cancel) : nullptr;
    c.before();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    if (cancel) {
      EXPECT_TRUE(cancel->Cancel());
      EXPECT_EQ(*clicks, 1);
    }
    c.after();
  }
}

// The name dialog's one button is its cancel button when it stops a rename, which Escape then
// takes. For a new solid the button confirms and Escape does nothing: the dialog stays with the
// proposed name, and Enter after it names the solid, so the keyboard alone gets on.
TEST_F(StartedWindowKeys, EscapeInTheNameDialogStopsARenameAndLeavesANewSolidsNameWaiting) {
  mftest::AddSolid(1, QStringLiteral("Obj1"), mftest::SquarePrismRows());
  SolidList().SetListIndex(0);
  const struct Case {
    const char *mode;
    std::function<void()> open;
    bool cancelButton;
    QStringList names; // the solid list after the keys
  } cases[] = {
      {"rename", [] { RenameSelectedSolid(); }, true, {QStringLiteral("Obj1")}},
      {"new solid",
       [] {
         // The prism of a drawn square waits in the work slot for its name.
         mftest::PutSolid(0, mftest::SquarePrismRows());
         EditState = 3;
         ShowNameDialogForNewSolid();
       },
       false,
       {QStringLiteral("Obj1"), QStringLiteral("Obj2")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    if (platform::IsLoaded<MOJIIN>())
      TheMOJIIN().Unload(); // a new window, which the offscreen platform activates
    bool named = true, hiddenByEscape = false;
    platform::DialogSeam::ScriptModal([&](platform::Form &form) {
      MOJIIN &d = static_cast<MOJIIN &>(form);
      ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
      named = d.Command1.Cancel();
      QTest::keyClick(d.Text1.Widget(), Qt::Key_Escape); // the box its activation focuses
      hiddenByEscape = !d.Visible();
      if (d.Visible()) {
        EXPECT_EQ(EditState, 3) << "the solid still waits for its name";
        QTest::keyClick(d.Text1.Widget(), Qt::Key_Return);
      }
    });
    c.open();
    EXPECT_EQ(named, c.cancelButton);
    EXPECT_EQ(hiddenByEscape, c.cancelButton);
    EXPECT_FALSE(TheMOJIIN().Visible());
    EXPECT_EQ(NameDialogMode, 0);
    EXPECT_EQ(EditState, 0);
    QStringList names;
    for (int i = 0; i < SolidList().ListCount(); ++i)
      names << SolidList().List(i);
    EXPECT_EQ(names, c.names);
  }
}

// Tab and Shift+Tab on either bar of the angle dialog move the focus on and leave the dialog open
// with its angles; any other key on a bar still closes it, keeping the angles the solid has.
TEST_F(StartedWindowKeys, TabOnAnAngleBarMovesTheFocusAndKeepsTheDialogOpen) {
  mftest::AddSolid(1, QStringLiteral("Obj1"), mftest::SquarePrismRows());
  mftest::AddPart(0, 1, 160, 40);
  SolidList().SetListIndex(0);
  const struct Case {
    const char *what;
    platform::ScrollBar HINERI::*bar;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool stays;
  } cases[] = {
      {"Tab on the vertical bar", &HINERI::bar1, Qt::Key_Tab, Qt::NoModifier, true},
      {"Shift+Tab on the vertical bar", &HINERI::bar1, Qt::Key_Backtab, Qt::ShiftModifier, true},
      {"Tab on the horizontal bar", &HINERI::Bar2, Qt::Key_Tab, Qt::NoModifier, true},
      {"Shift+Tab on the horizontal bar", &HINERI::Bar2, Qt::Key_Backtab, Qt::ShiftModifier, true},
      {"a letter on the vertical bar", &HINERI::bar1, Qt::Key_A, Qt::NoModifier, false},
      {"a letter on the horizontal bar", &HINERI::Bar2, Qt::Key_Q, Qt::NoModifier, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TheForm1().Command5.PerformClick();
    HINERI &d = TheHINERI();
    ASSERT_TRUE(d.Visible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
    d.bar1.UserSetValue(6);
    d.Bar2.UserSetValue(-4);
    platform::ScrollBar &bar = d.*c.bar;
    bar.Widget()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(HasFocus(bar));
    Press(c.key, c.modifiers);
    EXPECT_EQ(d.Visible(), c.stays);
    EXPECT_EQ(TwistDialogOpen, c.stays ? 1 : 0);
    if (c.stays) {
      EXPECT_FALSE(HasFocus(bar)) << "the focus went on";
      EXPECT_EQ(d.bar1.Value(), 6);
      EXPECT_EQ(d.Bar2.Value(), -4);
      EXPECT_EQ(SolidTable(1, kRowTwistX), 6);
      EXPECT_EQ(SolidTable(1, kRowTwistY), -4);
      d.Command2.PerformClick(); // Cancel: the angles of the opening back
    }
    EXPECT_EQ(SolidTable(1, kRowTwistX), c.stays ? 0 : 6);
    EXPECT_EQ(SolidTable(1, kRowTwistY), c.stays ? 0 : -4);
    SolidTable(1, kRowTwistX) = SolidTable(1, kRowTwistY) = 0;
    d.Unload(); // the next case opens a new window, which the offscreen platform activates
  }
}

// The pattern command and a second click on a face of the canvas show the pattern menu and the
// position window, and the keyboard is the pattern menu's: it is the active window, a control of
// it has the focus, and Escape there is its キャンセル. (The offscreen platform activates windows
// in the order they are asked for; the position window reaching the screen after the pattern
// menu has been given the focus, as under a window manager, is tests/desktop/keyboard_stops.sh's.)
TEST_F(StartedWindowKeys, ThePatternToolsOpenWithTheKeyboardOnThePatternMenu) {
  mftest::AddSolid(1, QStringLiteral("Obj1"), mftest::SquarePrismRows());
  Form1 &m = TheForm1();
  SolidList().SetListIndex(0);
  ShowSelectedSolid();
  const QPoint face(120, 120); // the square's front cap, in the middle of the canvas
  ASSERT_GE(PickPreviewFace(face.x(), face.y(), 3), 0);
  QWidget *canvas = m.Picture4.Widget();
  const struct Case {
    const char *way;
    std::function<void()> open;
  } cases[] = {
      {"the menu command",
       [&] {
         QTest::mouseClick(canvas, Qt::LeftButton, {}, face); // picks the face
         m.mo_menu2022.PerformClick();
       }},
      {"a second click on the face",
       [&] {
         QTest::mouseClick(canvas, Qt::LeftButton, {}, face);
         QTest::qWait(QApplication::doubleClickInterval() + 50);
         QTest::mouseClick(canvas, Qt::LeftButton, {}, face);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.way);
    m.Show();
    m.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.Window()));
    LastPreviewFace = -1;
    c.open();
    TexWin &menu = TheTexWin();
    ASSERT_TRUE(menu.Visible());
    ASSERT_TRUE(Thettest().Visible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu.Window()));
    QTest::qWait(50); // the window system's late events
    EXPECT_EQ(QApplication::activeWindow(), menu.Window());
    EXPECT_EQ(platform::Form::ActiveForm(), &menu);
    QWidget *focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && focused->window() == menu.Window());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(menu.Visible()) << "Escape is the pattern menu's";
    EXPECT_FALSE(Thettest().Visible());
  }
}

// Every window's Tab walk stops only at controls that can be seen and show the focus, in the
// order the window declares them.
TEST_F(StartedWindowKeys, TabStopsOnlyAtControlsThatShowTheFocusInEveryWindow) {
  Form1 &m = TheForm1();
  const struct Case {
    const char *window;
    std::function<platform::Form &()> form;
    std::function<std::vector<platform::Control *>()> stops;
  } cases[] = {
      {"About window", []() -> platform::Form & { return Thetouroku(); },
       [] {
         touroku &a = Thetouroku();
         return std::vector<platform::Control *>{&a.Command1, &a.Label6};
       }},
      {"print-size dialog", []() -> platform::Form & { return ThePr_Size(); },
       [] {
         Pr_Size &p = ThePr_Size();
         return std::vector<platform::Control *>{&p.Pbar, &p.Text1, &p.Command1, &p.Command2};
       }},
      {"print menu", []() -> platform::Form & { return TheTMENU(); },
       [] {
         TMENU &t = TheTMENU();
         return std::vector<platform::Control *>{&t.Command1, &t.Command2, &t.Command3};
       }},
      {"name dialog", []() -> platform::Form & { return TheMOJIIN(); },
       [] {
         MOJIIN &d = TheMOJIIN();
         return std::vector<platform::Control *>{&d.Text1, &d.Command1};
       }},
      {"genre dialog", []() -> platform::Form & { return TheGenre(); },
       [] {
         Genre &g = TheGenre();
         return std::vector<platform::Control *>{&g.Combo1, &g.Command1};
       }},
      {"main window", [&]() -> platform::Form & { return m; },
       [&] {
         return std::vector<platform::Control *>{
             &m.OBJHIDARI, &m.OBJUE,     &m.PBJMIGI,   &m.OBJSITA,   &m.Command3,
             &m.me1,       &m.me3,       &m.Command15, &m.Command1,  &m.Command6,
             &m.Command9,  &m.Command14, &m.Command16, &m.Command17, &m.Command2,
             &m.Command4,  &m.Command5,  &m.Command7,  &m.Command8,  &m.Command11,
             &m.Command12, &m.Command13, &m.Command10, &m.Picture4,  &m.olist};
       }},
      {"settings window", []() -> platform::Form & { return TheCONFWIN(); },
       [] {
         CONFWIN &w = TheCONFWIN();
         // Group by group as the window shows them.
         return std::vector<platform::Control *>{
             &w.Check1,  &w.Check2,  &w.Check3,  &w.Check4,   &w.Check14,  &w.Check15,
             &w.Option1, &w.Option2, &w.Option3, &w.Check5,   &w.Check6,   &w.Check7,
             &w.Check8,  &w.Check9,  &w.Check10, &w.Check11,  &w.Check12,  &w.Check13,
             &w.Option4, &w.Option5, &w.Option6, &w.Command1, &w.Command2, &w.Command3};
       }},
      {"library", []() -> platform::Form & { return TheVIEW(); },
       [] {
         VIEW &v = TheVIEW();
         return std::vector<platform::Control *>{&v.Command5, &v.Combo3,   &v.Command6, &v.Command4,
                                                 &v.Command3, &v.Command1, &v.Command2, &v.HScroll1,
                                                 &v.Combo1,   &v.Combo2};
       }},
      {"net window", []() -> platform::Form & { return Theten1(); },
       [] {
         ten1 &n = Theten1();
         return std::vector<platform::Control *>{&n.TP1, &n.Command1, &n.Command2, &n.Command3,
                                                 &n.Combo1};
       }},
      {"painting tool", []() -> platform::Form & { return TheTablet(); },
       [] {
         Tablet &t = TheTablet();
         return std::vector<platform::Control *>{&t.Command1, &t.Command2, &t.Command3,
                                                 &t.Command4};
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.window);
    platform::Form &f = c.form();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    std::vector<platform::Control *> expected = c.stops();
    expected.front()->Widget()->setFocus(Qt::TabFocusReason);
    const std::vector<platform::Control *> stops = apptest::TabStops(f);
    EXPECT_EQ(stops, expected);
    for (platform::Control *stop : stops) {
      if (!stop)
        continue;
      QWidget *w = stop->Widget();
      SCOPED_TRACE(w->metaObject()->className());
      EXPECT_TRUE(w->isVisible() && w->width() > 0 && w->height() > 0);
      qobject_cast<QMainWindow *>(f.Window())->centralWidget()->setFocus();
      const QImage without = w->grab().toImage();
      w->setFocus(Qt::TabFocusReason);
      EXPECT_NE(w->grab().toImage(), without) << "no focus shown";
    }
    f.Hide();
  }
}

} // namespace
