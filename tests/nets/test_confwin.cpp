// The settings window: what each activation shows, the interlocks of the enlargement options,
// what OK stores, the reset to the recommended settings, and the background colour cycle that
// sets the horizon and shadow boxes.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/confwin.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/tmenu.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "view/section_window.h"

namespace {

// Each test starts from the same settings and a window that is not loaded. The window copies the
// stored settings into its boxes when it is activated, so a test sets the globals first, then
// calls Shown, changes boxes and clicks a button to see what reaches the globals.
class SettingsWindow : public testing::Test {
protected:
  void SetUp() override {
    ResetStartSettings();
    PrintQualityWidth = 13100;
    ContinuousPrint = 1;
    FullMemoryMode = 1;
    PrintFinishedPicture = 1;
    StrongFolds = 1;
    SaveNetsToFile = 0;
    BackColour = platform::RGB(242, 255, 255);
    GuideEnabled = 1;
  }
  // Unloading drops the boxes' state, so a test that ends with unsaved changes does not hand them
  // to the next one.
  void TearDown() override {
    if (platform::IsLoaded<CONFWIN>())
      TheCONFWIN().Unload();
    GuideEnabled = 0;
    ResetStartSettings();
  }
  // The window shown and made the active window, as the user brings it up.
  static CONFWIN &Shown() {
    // SetFocus matters as much as Show, because it is the activation that fills the boxes from the
    // settings.
    CONFWIN &w = TheCONFWIN();
    w.Show();
    w.SetFocus();
    return w;
  }
  // The values come in box order, so entry i of an expected list belongs to the box numbered i +
  // 1.
  static std::vector<int> Boxes(CONFWIN &w) {
    return {w.Check1.Value(),  w.Check2.Value(),  w.Check3.Value(),  w.Check4.Value(),
            w.Check5.Value(),  w.Check6.Value(),  w.Check7.Value(),  w.Check8.Value(),
            w.Check9.Value(),  w.Check10.Value(), w.Check11.Value(), w.Check12.Value(),
            w.Check13.Value(), w.Check14.Value(), w.Check15.Value()};
  }
  // Options 1 to 3 are medium, high and best quality; options 4 to 6 are one sheet, 2 x 2 and 4 x
  // 4.
  static std::vector<bool> Options(CONFWIN &w) {
    return {w.Option1.Value(), w.Option2.Value(), w.Option3.Value(),
            w.Option4.Value(), w.Option5.Value(), w.Option6.Value()};
  }
};

TEST_F(SettingsWindow, ActivationShowsTheStoredSettingsAndLeavesNoHint) {
  struct Case {
    const char *name;
    int quality, factor;
    std::vector<int> boxes;
    std::vector<bool> options;
  };
  // The enlargement options re-apply their interlocks as they are set.
  const Case cases[] = {
      {"start values",
       13100,
       0,
       {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1},
       {false, false, true, true, false, false}},
      {"high quality, 2 x 2",
       11000,
       4,
       {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1},
       {false, true, false, false, true, false}},
      {"medium quality, 4 x 4",
       8000,
       16,
       {1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
       {false, false, true, false, false, true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PrintQualityWidth = static_cast<int16_t>(c.quality);
    GiantPrintFactor = static_cast<int16_t>(c.factor);
    // The box shows the opposite of the setting, so 1 here leaves Check3 unticked in all three
    // cases.
    GlueTabsOff = 1;
    // Check8 shows this only in the first case. Both enlargements clear it together with Check7,
    // though the setting stays 1.
    SaveNetsToFile = 1;
    CONFWIN &w = Shown();
    EXPECT_EQ(Boxes(w), c.boxes);
    EXPECT_EQ(Options(w), c.options);
    EXPECT_EQ(GuideLabel(), "");
    TheCONFWIN().Unload();
  }
}

// Check3 is unticked but not stored; activating another window and coming back reads GlueTabsOff
// again and ticks it. The OK that follows therefore stores 0, not the dropped change.
TEST_F(SettingsWindow, ComingBackToTheWindowDropsUnsavedChanges) {
  CONFWIN &w = Shown();
  w.Check3.SetValue(0);
  TheForm1().Show();
  TheForm1().SetFocus();
  w.SetFocus();
  EXPECT_EQ(w.Check3.Value(), 1);
  w.Command1.PerformClick();
  EXPECT_EQ(GlueTabsOff, 0);
  EXPECT_FALSE(w.Visible());
}

TEST_F(SettingsWindow, OkStoresTheBoxesThenTheEnlargementInterlocks) {
  struct Case {
    const char *name;
    std::function<void(CONFWIN &)> change;
    int quality, factor, continuous, toFile;
  };
  // The quality is chosen after the enlargement, so the interlock that ran with the enlargement
  // does not have the last word and OK must apply it again. Medium becomes 11000 at 2 x 2 and
  // 15000 at 4 x 4, while high quality stays 11000 at 4 x 4.
  const Case cases[] = {
      {"no change turns 13100 into the best quality", [](CONFWIN &) {}, 15000, 0, 1, 0},
      {"2 x 2 with medium quality",
       [](CONFWIN &w) {
         w.Option5.SetValue(true);
         w.Option1.SetValue(true);
       },
       11000, 4, 0, 0},
      {"4 x 4 with high quality",
       [](CONFWIN &w) {
         w.Option6.SetValue(true);
         w.Option2.SetValue(true);
       },
       11000, 16, 0, 0},
      {"4 x 4 with medium quality",
       [](CONFWIN &w) {
         w.Option6.SetValue(true);
         w.Option1.SetValue(true);
       },
       15000, 16, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The OK of the case before has overwritten these three, so they are put back before the
    // window is activated and reads them.
    PrintQualityWidth = 13100;
    GiantPrintFactor = 0;
    ContinuousPrint = 1;
    CONFWIN &w = Shown();
    c.change(w);
    w.Command1.PerformClick();
    EXPECT_EQ(PrintQualityWidth, c.quality);
    EXPECT_EQ(GiantPrintFactor, c.factor);
    EXPECT_EQ(ContinuousPrint, c.continuous);
    EXPECT_EQ(SaveNetsToFile, c.toFile);
    EXPECT_EQ(GuideLabel(), "　設定しました。");
    TheCONFWIN().Unload();
  }
}

TEST_F(SettingsWindow, EnlargementsKeepThePrintBoxesConsistent) {
  CONFWIN &w = Shown();
  // The window opens with the best quality for 13100. Medium is chosen first so that 2 x 2 has
  // something to raise to high.
  w.Option1.SetValue(true);
  w.Option5.SetValue(true); // 2 x 2: no medium quality, no continuous printing or files
  EXPECT_TRUE(w.Option2.Value());
  EXPECT_FALSE(w.Check7.Visible());
  EXPECT_FALSE(w.Check8.Visible());
  // The hidden box is cleared as well, since OK stores a box's value whether or not it can be
  // seen.
  EXPECT_EQ(w.Check7.Value(), 0);
  w.Option6.SetValue(true); // 4 x 4: the best quality and no guide text either
  EXPECT_TRUE(w.Option3.Value());
  EXPECT_EQ(w.Check6.Value(), 0);
  w.Option4.SetValue(true); // back to one sheet: the boxes come back, best quality gives way
  EXPECT_TRUE(w.Option1.Value());
  EXPECT_TRUE(w.Check7.Visible());
  EXPECT_TRUE(w.Check8.Visible());
  EXPECT_EQ(w.Check7.Value(), 1);
}

TEST_F(SettingsWindow, TheHorizonBoxChangesTheBackgroundAtOnce) {
  CONFWIN &w = Shown();
  // Unticking writes BackColour straight away, without OK, and clears and hides Check13, which is
  // offered only with the horizon.
  w.Check12.SetValue(0);
  EXPECT_EQ(BackColour, platform::RGB(0, 0, 0));
  EXPECT_FALSE(w.Check13.Visible());
  EXPECT_EQ(w.Check13.Value(), 0);
  w.Command2.PerformClick();
  EXPECT_EQ(ShowHorizon, 1) << "cancel stores nothing";
  w.Show();
  w.SetFocus(); // the stored horizon ticks the box again, and the sky colour comes back
  EXPECT_EQ(w.Check12.Value(), 1);
  EXPECT_EQ(BackColour, platform::RGB(242, 255, 255));
  EXPECT_TRUE(w.Check13.Visible());
}

TEST_F(SettingsWindow, ResetPutsTheBoxesBackAndWritesSixSettingsAtOnce) {
  // Each setting starts away from its recommended value, so one that the reset leaves alone can be
  // told from one that it writes.
  NetPatternsOff = GlueTabsOff = 1;
  SaveNetsToFile = 1;
  FastPreview = 1;
  SmoothNets = 0;
  FullMemoryMode = 0;
  FrameLinesOff = 0;
  PrintQualityWidth = 8000;
  GiantPrintFactor = 4;
  CONFWIN &w = Shown();
  // The reset writes six globals itself: quality, enlargement, memory mode, preview, smoothing and
  // frame lines. The other settings change only as boxes on the screen and wait for OK.
  w.Command3.PerformClick();
  EXPECT_EQ(Boxes(w), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1}));
  // Choosing x1 after an enlargement gives the best quality back to the medium one on screen.
  EXPECT_EQ(Options(w), (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_EQ(PrintQualityWidth, 15000);
  EXPECT_EQ(GiantPrintFactor, 0);
  EXPECT_EQ(FullMemoryMode, 1);
  EXPECT_EQ(FastPreview, 0);
  EXPECT_EQ(SmoothNets, 1);
  EXPECT_EQ(FrameLinesOff, 1);
  EXPECT_EQ(NetPatternsOff, 1) << "the boxes are stored only by OK";
  EXPECT_EQ(SaveNetsToFile, 1);
  EXPECT_EQ(GuideLabel(), "　設定を初期状態に戻しました。これが標準の設定です。");
  w.Command1.PerformClick();
  EXPECT_EQ(NetPatternsOff, 0);
  // OK stores what the screen shows, and the change back to one sheet left medium chosen there, so
  // the 15000 that the reset wrote gives way to 8000.
  EXPECT_EQ(PrintQualityWidth, 8000);
}

TEST_F(SettingsWindow, BackgroundCycleSetsTheHorizonAndShadowBoxes) {
  BackColour = platform::RGB(255, 255, 255);
  // The colours expected after each call, starting from white; the fourth call is back at white,
  // which closes the cycle.
  const int32_t expected[] = {platform::RGB(0, 225, 0), platform::RGB(0, 0, 0),
                              platform::RGB(242, 255, 255), platform::RGB(255, 255, 255)};
  for (int32_t colour : expected) {
    CycleBackgroundColour();
    EXPECT_EQ(BackColour, colour);
    // Only the sky colour turns the horizon and shadow on; the other three colours turn both off
    // and hide the horizon box.
    const int sky = colour == platform::RGB(242, 255, 255);
    EXPECT_EQ(ShowHorizon, sky);
    EXPECT_EQ(ShowShadow, sky);
    EXPECT_EQ(TheCONFWIN().Check12.Visible(), sky == 1);
    EXPECT_EQ(FrameLinesOff, 1);
  }
  BackColour = platform::RGB(1, 2, 3); // any other colour is followed by white
  CycleBackgroundColour();
  EXPECT_EQ(BackColour, platform::RGB(255, 255, 255));
  // The colour is white at this point, so a call that was not held back would show as the green
  // that follows white.
  JobRunning = 1;
  CycleBackgroundColour();
  EXPECT_EQ(BackColour, platform::RGB(255, 255, 255))
      << "nothing changes while a print run goes on";
  // Cleared here because the fixture's TearDown does not do it itself, and a job left running
  // would hold back commands in later tests.
  JobRunning = 0;
}

} // namespace

namespace {

TEST(SectionWindow, ClosingItTurnsTheCrossSectionOff) {
  ShowSectionWindow(1);
  EXPECT_TRUE(TheCT().Visible());
  EXPECT_EQ(TheCT().Caption(), "Model CT");
  // Set by hand so that both endings show: hiding the window must leave it at 1, and the close box
  // must bring it to 0.
  SectionOn = 1;
  ShowSectionWindow(0);
  EXPECT_TRUE(platform::IsLoaded<CT>()) << "hiding keeps it loaded";
  EXPECT_EQ(SectionOn, 1);
  ShowSectionWindow(1);
  // Passing kCloseBox unloads the window as the user's close box would, unlike
  // ShowSectionWindow(0), which only hides it.
  TheCT().Unload(platform::kCloseBox);
  EXPECT_EQ(SectionOn, 0);
  EXPECT_FALSE(platform::IsLoaded<CT>());
}

// The print windows as a user sees them (build-test/screenshots).
TEST(PrintWindows, ShowTheirCaptionsAndControls) {
  // This test has no fixture, so it sets its own start settings and unloads its three windows at
  // the end.
  ResetStartSettings();
  PrintQualityWidth = 13100;
  CONFWIN &settings = TheCONFWIN();
  settings.Show();
  settings.SetFocus();
  // Pending events are run before each grab so that the window has been laid out and painted.
  platform::DoEvents();
  ASSERT_NE(settings.Window(), nullptr);
  testsupport::GrabToPng(settings.Window(), QStringLiteral("settings_window"));
  EXPECT_EQ(settings.Caption(), "設定");
  EXPECT_EQ(settings.Frame4.Caption(), "展開図の印刷倍率(注意)");
  TMENU &menu = TheTMENU();
  menu.Show();
  platform::DoEvents();
  testsupport::GrabToPng(menu.Window(), QStringLiteral("print_menu"));
  // Given by hand, as no PrepareAllNets has run here to work out a common scale.
  CommonNetScale = 1.5;
  PresetPrintSize();
  Pr_Size &size = ThePr_Size();
  size.Show();
  platform::DoEvents();
  testsupport::GrabToPng(size.Window(), QStringLiteral("print_size_dialog"));
  EXPECT_EQ(size.Caption(), "展開図の大きさを変更");
  size.Unload();
  menu.Unload();
  settings.Unload();
}

} // namespace
