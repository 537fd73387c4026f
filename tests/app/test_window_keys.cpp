// The genre dialog and the About window with the keyboard alone, through their real widgets: the
// dialog opens with its list focused, Tab and Enter reach OK, Escape stops the save; Escape or
// Enter on 閉じる hides the About window.
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "app/genre_dialog.h"
#include "app/package_save.h"
#include "app/touroku.h"
#include "platform/input.h"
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
      {"Tab to 閉じる and Enter",
       [](touroku &about) {
         Press(Qt::Key_Tab);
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

} // namespace
