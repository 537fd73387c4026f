// The net window: its proportions, its keys, buttons and root-face list, and what it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "nets/ten1.h"
#include "nets/unfold.h"
#include "platform/dialogs.h"
#include "support/grab.h"
#include "support/kept_outputs.h"

namespace {

// Exercises the net window through its public controls and the globals it shares with its caller.
// A button, key, list choice or loss of activation leaves a number in NetViewCommand, which the
// tests set to 0 beforehand so that a leftover cannot pass for a new command. Whether Command1 is
// enabled tells browse mode from a single net, and this changes what Escape and closing do. The
// drawing test at the end measures a net first, then scales and paints it on the page TP1.
class NetWindow : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetNetState();
    JobRunning = 0;
  }
  void TearDown() override {
    // Asks first, so that a test which has already unloaded the window does not call it up again
    // here.
    if (platform::IsLoaded<ten1>())
      Theten1().Unload();
    JobRunning = 0;
  }
};

TEST(NetWindowSizing, KeepsItsProportionsWithinItsLimits) {
  struct Case {
    const char *name;
    double width, height;
    bool job;
    NetWindowSize expected;
  };
  // The height is 1.61 times the width. A width of 1000 is raised to 1680, giving 1680 * 1.61 =
  // 2705 rounded; a height of 8050 gives back 8050 / 1.61 = 5000. The upper width limit of 7000
  // does not hold while a job runs.
  const NetWindowSize before{3960, 6376};
  const std::vector<Case> cases = {
      {"narrow drag", 1000, 6376, false, {1680, 2705}},
      {"wide drag", 9000, 6376, false, {7000, 11270}},
      {"wide while printing", 9000, 6376, true, {9000, 14490}},
      {"height drag", 3960, 8050, false, {5000, 8050}},
      {"height drag too low", 3960, 1000, false, {1680, 2705}},
      {"height drag too high", 3960, 20000, false, {7000, 11270}},
      {"small jitter snaps back", 3970, 6366, false, {3960, 6376}},
      {"first resize", 3960, 5745, false, {3960, 6376}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The last row has no earlier size to compare with, so the width leads and the height follows
    // from it.
    const NetWindowSize prev = std::string(c.name) == "first resize" ? NetWindowSize{} : before;
    EXPECT_EQ(NetWindowResizeTarget(c.width, c.height, prev, c.job), c.expected);
  }
}

TEST_F(NetWindow, UserResizeSettlesOnTheProportionsAndSizesThePage) {
  ten1 &w = Theten1();
  w.Show();
  // Passing the current height back makes this a change of width alone; the next call does the
  // reverse.
  w.UserResize(1000, w.Height());
  EXPECT_EQ(w.Width(), 1680);
  EXPECT_EQ(w.Height(), 2705);
  w.UserResize(w.Width(), 8050);
  EXPECT_EQ(w.Width(), 5000);
  EXPECT_EQ(w.Height(), 8050);
  EXPECT_EQ(w.TP1.Width(), w.ScaleWidth());
  EXPECT_EQ(w.TP1.Height(), static_cast<int>(std::nearbyint(1.46 * w.ScaleWidth())));
  JobRunning = 1;
  w.UserResize(9000, w.Height());
  EXPECT_EQ(w.Width(), 9000);
  EXPECT_EQ(w.Height(), 14490);
}

TEST_F(NetWindow, ControlsLeaveCommandsForTheBrowseLoop) {
  ten1 &w = Theten1();
  w.Show();
  struct Case {
    const char *name;
    std::function<void()> act;
    int command;
  };
  const std::vector<Case> cases = {
      {"previous", [&] { w.Command1.PerformClick(); }, 2},
      {"next", [&] { w.Command2.PerformClick(); }, 1},
      {"print", [&] { w.Command3.PerformClick(); }, 3},
      {"Enter", [&] { w.SendKey(&w.Command2, 13, 0, 13); }, 1},
      {"Escape in browse mode", [&] { w.SendKey(&w.Command2, 27, 0, 27); }, 255},
      {"another key", [&] { w.SendKey(&w.Command2, 'A', 0, 'a'); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, or the key that should do nothing would show the 255 left by Escape.
    NetViewCommand = 0;
    c.act();
    EXPECT_EQ(NetViewCommand, c.command);
    EXPECT_TRUE(w.Visible());
  }
  // Saving instead of printing says so.
  SaveNetsToFile = 1;
  platform::DialogSeam::ScriptReply(platform::kOk);
  w.Command3.PerformClick();
  ASSERT_FALSE(platform::DialogSeam::Shown().empty());
  EXPECT_EQ(platform::DialogSeam::Shown().back().prompt,
            QStringLiteral("印刷はされずファイルとして保存されます"));
  // TearDown does not reset this flag, so the test puts it back itself.
  SaveNetsToFile = 0;
}

// Enter is the window's own key, next, also on its real buttons: one that holds the focus after a
// click does not click again.
TEST_F(NetWindow, EnterMeansNextWhileAButtonHasTheFocus) {
  ten1 &w = Theten1();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
  const struct {
    const char *what;
    platform::CommandButton *button;
    int clicked; // the command of the click that gave the button the focus
    Qt::Key enter;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {"previous, Enter", &w.Command1, 2, Qt::Key_Return, Qt::NoModifier},
      {"print, the keypad's Enter", &w.Command3, 3, Qt::Key_Enter, Qt::KeypadModifier},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    NetViewCommand = 0;
    QTest::mouseClick(c.button->Widget(), Qt::LeftButton);
    ASSERT_EQ(NetViewCommand, c.clicked);
    ASSERT_EQ(QApplication::focusWidget(), c.button->Widget());
    // The click has left its own 2 or 3; after clearing, the 1 can come only from Enter.
    NetViewCommand = 0;
    QTest::keyClick(c.button->Widget(), c.enter, c.modifiers);
    EXPECT_EQ(NetViewCommand, 1);
    EXPECT_TRUE(w.Visible());
  }
}

TEST_F(NetWindow, EscapeHidesASingleNetWithoutACommand) {
  ten1 &w = Theten1();
  w.Show();
  // A disabled Command1 stands for a single net. There is no browse loop to answer a command, so
  // Escape hides the window itself, whereas in browse mode it sends 255 and stays visible.
  w.Command1.SetEnabled(false);
  NetViewCommand = 0;
  w.SendKey(nullptr, 27, 0, 27);
  EXPECT_EQ(NetViewCommand, 0);
  EXPECT_FALSE(w.Visible());
}

TEST_F(NetWindow, RootFaceListSetsTheForcedRootFace) {
  ten1 &w = Theten1();
  ASSERT_EQ(w.Combo1.ListCount(), 15);
  EXPECT_EQ(w.Combo1.Text(), QStringLiteral("Auto"));
  NetViewCommand = 0;
  // The list index becomes the root face unchanged, and 7 is sent even when the choice goes back
  // to 0.
  w.Combo1.SetListIndex(3);
  EXPECT_EQ(ForcedRootFace, 3);
  EXPECT_EQ(NetViewCommand, 7);
  NetViewCommand = 0;
  w.Combo1.SetListIndex(0);
  EXPECT_EQ(ForcedRootFace, 0);
  EXPECT_EQ(NetViewCommand, 7);
}

TEST_F(NetWindow, DeactivationClosesButFocusWithinTheWindowDoesNot) {
  ten1 &w = Theten1();
  w.Show();
  w.SetFocus();
  // Cleared once the window has the focus, so that only the moves between its own buttons are
  // judged.
  NetViewCommand = 0;
  w.Command2.SetFocus();
  w.Command3.SetFocus();
  EXPECT_EQ(NetViewCommand, 0);
  struct Other : platform::Form {
  } other;
  other.Show();
  other.SetFocus();
  EXPECT_EQ(NetViewCommand, 255);
  other.Unload();
}

TEST_F(NetWindow, CloseRemembersPlaceAndSizeForTheNextLoad) {
  ten1 &w = Theten1();
  w.Show();
  w.Move(300, 450, w.Width(), w.Height());
  w.UserResize(5000, w.Height());
  // Read back rather than assumed, because UserResize settles the height from the width of 5000.
  const int width = w.Width(), height = w.Height();
  // A single net: closing sends nothing; in browse mode it sends close.
  w.Command1.SetEnabled(false);
  NetViewCommand = 0;
  w.Unload(platform::kCloseBox);
  EXPECT_EQ(NetViewCommand, 0);
  // The window is fetched anew after the unload. Place and size carry over, but the disabled
  // Command1 does not, so the second close counts as browse mode and sends 255.
  ten1 &again = Theten1();
  EXPECT_EQ(again.Left(), 300);
  EXPECT_EQ(again.Top(), 450);
  EXPECT_EQ(again.Width(), width);
  EXPECT_EQ(again.Height(), height);
  EXPECT_TRUE(again.Command1.Enabled());
  again.Unload(platform::kCloseBox);
  EXPECT_EQ(NetViewCommand, 255);
}

// Draws the net of the prism in slot 0 from its first side face into the window, fitted to the
// page as the main window's net command fits it.
void DrawNet(ten1 &w) {
  const int faces = netfix::FlattenForRoot(1);
  // Scale and origin may still hold the previous net's values; the measuring pass needs them
  // neutral. Its second argument is 0, against 1 in the passes that paint.
  NetScale = 1;
  NetOrigin = {};
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 0, 0, 99);
  ASSERT_EQ(NetOverlap, 0);
  // Margins around the extent: 1 at the left and top, 29 at the right, 39 at the bottom. An extent
  // of -40 to 80 by -92 to 80 becomes -41 to 109 by -93 to 119, or 150 by 212.
  const NetBoundsType b{
      static_cast<int16_t>(NetBounds.MinX - 1), static_cast<int16_t>(NetBounds.MinY - 1),
      static_cast<int16_t>(NetBounds.MaxX + 29), static_cast<int16_t>(NetBounds.MaxY + 39)};
  // The smaller of the two ratios is taken, so the net fits in both directions.
  NetScale = std::min(static_cast<float>(w.TP1.ScaleWidth()) / (b.MaxX - b.MinX),
                      static_cast<float>(w.TP1.ScaleHeight()) / (b.MaxY - b.MinY));
  // Puts the left edge of the bounds at 8 and the top at 3. With MinX -41 and scale 2 the origin
  // is 8 + 82 = 90, and -82 + 90 = 8.
  NetOrigin = {static_cast<int16_t>(std::nearbyint(8 - b.MinX * NetScale)),
               static_cast<int16_t>(std::nearbyint(3 - b.MinY * NetScale))};
  w.TP1.Cls();
  w.TP1.SetFillStyle(platform::kFillSolid);
  w.TP1.SetFillColor(platform::RGB(190, 205, 205));
  w.TP1.SetForeColor(platform::RGB(0, 0, 55));
  // The tab pass goes first, so the filled faces are painted over the tabs where they meet.
  TabPass = 1;
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 1, 0, 99);
  TabPass = 0;
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 1, 0, 99);
}

// Counts exact matches only; a pixel blended at an edge is left out, which is why the tests ask
// for minimum counts.
int CountColour(const QImage &image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += image.pixelColor(x, y) == colour;
  return n;
}

TEST_F(NetWindow, ShowsTheNetsOfACubeAndAHexagonalPrismWithTheirTabs) {
  ten1 &w = Theten1();
  w.Command1.SetEnabled(false);
  w.Command2.SetEnabled(false);
  w.Command3.SetEnabled(false);
  w.Label1.SetCaption(QString());
  w.Show();
  struct Case {
    const char *name;
    netfix::Outline outline;
    int depth;
  };
  const std::vector<Case> cases = {
      {"net_window_cube", {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, 20},
      {"net_window_hexagonal_prism", netfix::RegularOutline(6, 30), 30},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    netfix::BuildPrism(1, c.outline, c.depth);
    DrawNet(w);
    const QImage &page = w.TP1.Image();
    // The face fill must cover more than a tenth of the page, which a blank page or bare outlines
    // would not reach.
    EXPECT_GT(CountColour(page, QColor(190, 205, 205)), page.width() * page.height() / 10);
    EXPECT_GT(CountColour(page, QColor(105, 205, 255)), 100); // the tabs' centre strokes
    testsupport::KeepPicture(page, QString::fromLatin1(c.name));
    if (w.Window())
      testsupport::GrabToPng(w.Window(), QString::fromLatin1(c.name));
  }
}

} // namespace
