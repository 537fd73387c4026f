// Start-up with the main window and the net window built in: the guide line in
// the main window's label, the windows' places, the dark theme's colours and
// the quit menu item.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <functional>

#include "app/choose_and_read.h"
#include "app/quit.h"
#include "app/startup.h"
#include "app/touroku.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "editor/form1.h"
#include "nets/confwin.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/tablet.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "platform/registry.h"
#include "scratch_installation.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/anime.h"
#include "view/model_window.h"

using platform::DialogSeam;

namespace {

// Each test here makes a real start with Main on a scratch installation of its own and then acts
// on the windows. Program ends are only counted, so a test can go on after a quit and check how
// often it ran.
class StartupWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name keeps its installation apart from the others'. The 1024 x 768 screen is what
    // the fixed places below depend on: another size would move the main window from 740, 15.
    install.Make(QStringLiteral("StartupWindows_") + QString::fromLatin1(info->name()),
                 {"moyou", "temp"}, 1024, 768);
    app = install.app;
    platform::ProgramEndHandler() = [this](int) { ++ends; };
  }
  void TearDown() override { install.Restore(); }
  apptest::ScratchInstallation install;
  QString app;
  int ends = 0;
};

TEST_F(StartupWindowsTest, MainWindowShownWithTheGreetingAndTheToolWindowsAroundIt) {
  ASSERT_TRUE(Main(QString()));
  Form1 &m = TheForm1();
  EXPECT_TRUE(m.Visible());
  EXPECT_EQ(m.Caption(), QStringLiteral("KIREVO Professional"));
  EXPECT_EQ(m.Left(), 740);
  EXPECT_EQ(m.Top(), 15);
  EXPECT_EQ(m.Label1.FontSize(), 11);
  EXPECT_TRUE(m.me1.Visible());
  EXPECT_TRUE(m.me3.Visible());
  EXPECT_EQ(m.Label1.Caption(), GuideLabel());
  // The leading character is the full-width ideographic space, not an ASCII blank.
  EXPECT_TRUE(m.Label1.Caption().startsWith(QStringLiteral("　")));

  ten1 &net = Theten1();
  EXPECT_FALSE(net.Visible());
  EXPECT_EQ(net.Top(), m.Top());
  // Places are in twips: with a main window 6200 wide at 740, a tenth of the width is 620 and the
  // net window starts at 1360.
  EXPECT_EQ(net.Left(), m.Left() + m.Width() / 10);
  EXPECT_EQ(TheTMENU().Top(), net.Top() + net.Height() / 3);
  // Half the net window's width less half the dialog's own centres the dialog across the net
  // window.
  EXPECT_EQ(ThePr_Size().Left(), net.Left() + net.Width() / 2 - ThePr_Size().Width() / 2);

  // Message 3 has no text, so it must also take the greeting away.
  ShowMessage(3);
  EXPECT_EQ(m.Label1.Caption(), QString());
}

TEST_F(StartupWindowsTest, FocusRequestGivesTheMainWindowTheFocusOnce) {
  ASSERT_TRUE(Main(QString()));
  TheTMENU().Show();
  // The print menu has to hold the focus first, or the check after ShowGuide would pass without
  // any focus change.
  ASSERT_FALSE(TheForm1().Active());
  // The code 99 is the request. It is set once for two ShowGuide calls with the same argument: the
  // first hands over the focus, the second must leave it with the print menu.
  StatusCode = 99;
  ShowGuide(12);
  EXPECT_TRUE(TheForm1().Active());
  TheTMENU().SetFocus();
  ShowGuide(12);
  EXPECT_FALSE(TheForm1().Active());
  TheTMENU().Hide();
}

TEST_F(StartupWindowsTest, DarkThemeColoursTheMainWindow) {
  // This has to come before Main, because the start reads the theme value when it picks the
  // colours; 0 means dark.
  platform::RegSetDword(
      QString::fromLatin1(platform::kHKeyCurrentUser),
      QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QStringLiteral("AppsUseLightTheme"), 0);
  ASSERT_TRUE(Main(QString()));
  Form1 &m = TheForm1();
  EXPECT_EQ(m.Picture4.BackColor(), platform::RGB(0, 0, 0));
  EXPECT_EQ(m.Label1.BackColor(), platform::RGB(0, 0, 0));
  EXPECT_EQ(m.Label1.ForeColor(), platform::RGB(255, 255, 255));
  EXPECT_EQ(m.olist.BackColor(), platform::RGB(0, 0, 0));
  EXPECT_FALSE(m.logo.Visible());
  EXPECT_EQ(ColourScheme, 4);
  EXPECT_EQ(CanvasGrey, platform::RGB(72, 72, 72));
}

TEST_F(StartupWindowsTest, QuitMenuItemAsksAndEnds) {
  ASSERT_TRUE(Main(QString()));
  // Clears what was recorded so far, so the single dialog counted below is the quit question.
  DialogSeam::Reset();
  // The reply is queued before the click, since the question is asked and answered inside it.
  DialogSeam::ScriptReply(platform::kYes);
  TheForm1().programend.PerformClick();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(DialogSeam::Shown().size(), 1u);
}

// The main window's close box, sent to its real window as a window manager sends it, is the
// program's quit: No keeps the window, Yes ends the program. Its activation by the window system
// closes a running net browse, and a main window loaded afresh still quits from its menu.
TEST_F(StartupWindowsTest, MainWindowCloseBoxAndActivationRunTheQuitAndTheBrowseEnd) {
  ASSERT_TRUE(Main(QString()));
  Form1 &m = TheForm1();
  DialogSeam::Reset();
  DialogSeam::ScriptReply(platform::kNo);
  m.Window()->close();
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("終了しますか？"));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(QuitCancelled, 1);
  EXPECT_TRUE(platform::IsLoaded<Form1>());
  EXPECT_TRUE(m.Visible()) << "No keeps the main window";

  TheTMENU().Show();
  // Activation arrives later through the event loop. Without this wait the main window could still
  // be the active one, and activating it would change nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(TheTMENU().Window()));
  // Zeroed only once the print menu is active, so the 255 below comes from the main window's
  // activation.
  NetViewCommand = 0;
  m.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.Window()));
  EXPECT_EQ(NetViewCommand, 255);
  TheTMENU().Hide();

  DialogSeam::ScriptReply(platform::kYes);
  m.Window()->close();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(QuitCancelled, 0);
  // Counted since the reset above: the question answered No and the one answered Yes.
  EXPECT_EQ(DialogSeam::Shown().size(), 2u);

  DialogSeam::ScriptReply(platform::kYes);
  // The form is fetched anew instead of through m, because the Yes has closed the window m was
  // taken from.
  TheForm1().programend.PerformClick();
  EXPECT_EQ(ends, 2) << "the quit item of a main window loaded again";
}

// The close boxes of the tool windows, each sent to the real window after a start as a window
// manager sends it: every window unloads without a question and does what its closing says.
TEST_F(StartupWindowsTest, EachToolWindowsCloseBoxUnloadsItAndDoesWhatItsClosingSays) {
  ASSERT_TRUE(Main(QString()));
  // One row for each window: before brings it into a state that closing must change, and after
  // checks the result. The loaded test is separate from form because fetching a form loads it
  // again.
  const struct Case {
    const char *window;
    std::function<platform::Form &()> form;
    std::function<bool()> loaded;
    std::function<void()> before;
    std::function<void()> after;
  } cases[] = {
      {"net window in browse mode", []() -> platform::Form & { return Theten1(); },
       [] { return platform::IsLoaded<ten1>(); },
       [] {
         Theten1().Command1.SetEnabled(true);
         Theten1().Show();
         // A place the start does not give, so finding it again proves it was kept. At 15 twips
         // per pixel it is 100 by 80 whole pixels, which leaves nothing to round.
         Theten1().Move(1500, 1200, Theten1().Width(), Theten1().Height());
         NetViewCommand = 0;
       },
       [] {
         EXPECT_EQ(NetViewCommand, 255) << "the browse loop is told";
         EXPECT_EQ(Theten1().Left(), 1500) << "loaded again where it was closed";
         EXPECT_EQ(Theten1().Top(), 1200);
       }},
      {"settings window", []() -> platform::Form & { return TheCONFWIN(); },
       [] { return platform::IsLoaded<CONFWIN>(); },
       [] {
         TheCONFWIN().Show();
         ViewRedrawPending = 1;
       },
       [] { EXPECT_EQ(ViewRedrawPending, 0); }},
      {"print menu", []() -> platform::Form & { return TheTMENU(); },
       [] { return platform::IsLoaded<TMENU>(); },
       [] {
         TheTMENU().Show();
         TheTMENU().Move(900, 600, TheTMENU().Width(), TheTMENU().Height());
       },
       [] {
         EXPECT_EQ(TheTMENU().Left(), 900);
         EXPECT_EQ(TheTMENU().Top(), 600);
         // The two checks above loaded the menu again, so it is unloaded here.
         TheTMENU().Unload();
       }},
      {"print-size dialog asked for a scale", []() -> platform::Form & { return ThePr_Size(); },
       [] { return platform::IsLoaded<Pr_Size>(); },
       [] {
         // These three values are the opposite of what the cancel must leave behind.
         JobRunning = 1;
         PrSizeResult = 1;
         PrintSizeCancelled = 0;
         ThePr_Size().Show();
       },
       [] {
         EXPECT_EQ(JobRunning, 0);
         EXPECT_EQ(PrSizeResult, 99) << "the close box cancels";
         EXPECT_EQ(PrintSizeCancelled, 1);
       }},
      {"animation window", []() -> platform::Form & { return TheANIME(); },
       [] { return platform::IsLoaded<ANIME>(); },
       [] {
         TheANIME().Show();
         // Differs from the start value of 15 steps, so the 7 must come from the text box at
         // closing.
         TheANIME().Text1.SetText(QStringLiteral("7"));
       },
       [] {
         EXPECT_EQ(SavedPlaybackSteps, 7);
         EXPECT_EQ(TheANIME().Text1.Text(), QStringLiteral("7")) << "shown again when loaded";
       }},
      {"model window", []() -> platform::Form & { return TheModel(); },
       [] { return platform::IsLoaded<Model>(); }, [] { TheModel().Show(); }, [] {}},
      {"painting tool", []() -> platform::Form & { return TheTablet(); },
       [] { return platform::IsLoaded<Tablet>(); }, [] { TheTablet().Show(); }, [] {}},
      {"About window", []() -> platform::Form & { return Thetouroku(); },
       [] { return platform::IsLoaded<touroku>(); }, [] { Thetouroku().Show(); }, [] {}},
  };
  // The rows share one start, so what a row leaves behind is there for the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.window);
    c.before();
    ASSERT_NE(c.form().Window(), nullptr);
    // Comes after the preparation, so only dialogs raised by the closing itself count.
    DialogSeam::Reset();
    c.form().Window()->close();
    // Must be asked before the row's after step, which may load the window again.
    EXPECT_FALSE(c.loaded());
    EXPECT_TRUE(DialogSeam::Shown().empty()) << "no question";
    EXPECT_EQ(ends, 0);
    c.after();
  }
}

} // namespace
