// The net of a part: the root face chosen, the fit and the place on the page, the captions, batch
// measuring, the main window's net command, and a look at a joined part's net.
#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <vector>

#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/joint_marks.h"
#include "nets/net_captions.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/part_net_solid.h"
#include "nets/ten1.h"
#include "part_net_fixture.h"
#include "patterns/pattern_windows.h"
#include "patterns/texwin.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "support/grab.h"
#include "ui/guide_line.h"

namespace {

// 200 x 40, 60 deep, its first side face one of the short ones: from side faces 1 and 3 the net
// reaches to x = 260, from 2 and 4 only to x = 100.
const netfix::Outline kLongBox{{100, -20}, {100, 20}, {-100, 20}, {-100, -20}};
// Side faces 3 and 4 give overlapping nets, 1, 2, 5 and 6 clean ones.
const netfix::Outline kEll{{-40, -40}, {40, -40}, {40, -20}, {-20, -20}, {-20, 40}, {-40, 40}};
const netfix::Outline kCube{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};

// The box of message 300.
const QString kNoNetBox =
    QStringLiteral("本バージョンでは展開図にできません。右回りで描いてお試しを");

// White is what the page holds where nothing was drawn, so PixelsNot(kWhite) measures how much ink
// a net has put on it.
constexpr int32_t kWhite = platform::RGB(255, 255, 255);

// The load check comes first and short-circuits, so Theten1() is not called while the window is
// not loaded.
bool NetWindowShown() { return platform::IsLoaded<ten1>() && Theten1().Visible(); }

// The code under test works on global state, and tests set flags such as JobRunning or
// NetBatchMode and often leave them set. ResetAll therefore runs on both sides of each test.
class PartNet : public testing::Test {
protected:
  void SetUp() override { partfix::ResetAll(); }
  // The page has to be detached here because a test may have passed SetNetPage the address of a
  // bitmap local to its body, which is gone by the time TearDown runs.
  void TearDown() override {
    partfix::ResetAll();
    SetNetPage(nullptr);
  }
  // The root face of the net laid out last.
  static int DrawnRoot() { return FlatFaceSource.Get(1); }
  // Scans the whole current net page and adds each comparison as 0 or 1. The match is on the exact
  // RGB value, so a nearly equal shade counts as different.
  static int PixelsNot(int32_t colour) {
    const platform::Surface &page = NetPage();
    int n = 0;
    for (int y = 0; y < page.ScaleHeight(); ++y)
      for (int x = 0; x < page.ScaleWidth(); ++x)
        n += page.GetPixel(x, y) != colour;
    return n;
  }
  // Counts exact matches in the rows from fromY down to the bottom edge, row fromY included.
  // Passing the bottom of a net limits the count to what stands under it.
  static int PixelsOf(int32_t colour, int fromY = 0) {
    const platform::Surface &page = NetPage();
    int n = 0;
    for (int y = fromY; y < page.ScaleHeight(); ++y)
      for (int x = 0; x < page.ScaleWidth(); ++x)
        n += page.GetPixel(x, y) == colour;
    return n;
  }
};

TEST(RootChoice, SmallestRightMostCleanTrialWinsAndTheEarlierOnATie) {
  struct Case {
    const char *what;
    std::vector<RootTrial> trials;
    int root;
  };
  // Each trial is the root face, whether its net came out free of overlaps, and its right-most x.
  // In the tie case faces 2 and 4 both reach 100 and 2 is kept, so a later trial must be strictly
  // smaller to replace an earlier one. The value 9999 is not below the start value, so even a
  // clean trial there yields -1, the answer for no root.
  const Case cases[] = {
      {"smallest right-most", {{1, true, 260}, {2, true, 100}, {3, true, 180}}, 2},
      {"tie: the earlier", {{1, true, 260}, {2, true, 100}, {3, true, 260}, {4, true, 100}}, 2},
      {"an overlapping trial never wins", {{1, false, 10}, {2, true, 100}}, 2},
      {"none clean", {{1, false, 10}, {2, false, 20}}, -1},
      {"nothing below the start value", {{1, true, 9999}}, -1},
      {"negative right-most", {{1, true, 5}, {2, true, -3}}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseRootFace(c.trials.data(), static_cast<int>(c.trials.size())), c.root);
  }
}

// An ordinary drawing, outside batch and print runs: the root is searched, the net is fitted to
// the page, and the net window comes up with the result.
TEST_F(PartNet, LongBoxIsDrawnFromTheFirstSideFaceWithTheSmallestRightMost) {
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("はこ"));
  MakePartNet(0);
  // Side face 1 is the first clean root, 4 ties with 2: 2 is drawn.
  EXPECT_EQ(DrawnRoot(), 2);
  EXPECT_EQ(NetOverlap, 0);
  EXPECT_TRUE(NetWindowShown());
  EXPECT_EQ(BusyPointer, 0); // busy while drawing, idle again
  EXPECT_EQ(PatternSolid, 0);
  EXPECT_EQ(CurrentSolid, 0);
  // Fitted: the trial's box (-40, -251)-(100, 240) grown by 1, by h = 11 on the right and 6h below,
  // scaled by the height 383 / 559; the origin h/4 in from the corner.
  EXPECT_EQ(NetScale, static_cast<float>(383.0 / 559.0));
  // At this scale the 41 units left of zero become 28.1 and the 252 above it 172.7. With the inset
  // of 11 / 4 = 2.75 the sums are 30.8 and 175.4, expected here as 30 and 175.
  EXPECT_EQ(NetOrigin.X, 30);
  EXPECT_EQ(NetOrigin.Y, 175);
  EXPECT_EQ(NetCaptionBand, 44);
  EXPECT_EQ(NetPage().GetPixel(0, 0), kWhite);
  EXPECT_GT(PixelsNot(kWhite), 1000) << "the net is drawn";
  EXPECT_EQ(PixelsOf(platform::RGB(0, 150, 0)), 0) << "no captions outside a print run";
}

// A root search that reads back the trials of an earlier search draws the net that a search
// unfolding every trial draws, also when the solid or the settings a trial reads changed in
// between.
TEST_F(PartNet, KeptTrialsGiveTheNetOfAFreshSearch) {
  // Everything a search leaves behind that can be compared: the chosen root, the overlap result,
  // the fit and the drawn pixels.
  struct Net {
    int root, overlap;
    NetBoundsType bounds;
    float scale;
    int originX, originY;
    QImage page;
  };
  // Runs one search for part 0 and takes its results out of the globals at once, since the next
  // search overwrites them. The image is copied for the same reason: both searches draw on the net
  // page.
  const auto search = [] {
    MakePartNet(0);
    return Net{DrawnRoot(),
               NetOverlap,
               NetBounds,
               NetScale,
               NetOrigin.X,
               NetOrigin.Y,
               NetPage().Image().copy()};
  };
  // Each change runs after the part was added with depth 30. An empty change checks plain reuse;
  // the others alter a setting or put a solid of another depth in the same place, so trials kept
  // from before no longer apply.
  const struct {
    const char *name;
    netfix::Outline outline;
    std::function<void()> change;
  } cases[] = {
      {"the long box again", kLongBox, [] {}},
      {"the ell again", kEll, [] {}},
      {"the long box without glue tabs", kLongBox, [] { GlueTabsOff = 1; }},
      {"the long box made deep", kLongBox,
       [] { partfix::AddPart(0, 1, kLongBox, 300, QStringLiteral("はこ")); }},
      {"the ell made shallow", kEll,
       [] { partfix::AddPart(0, 1, kEll, 4, QStringLiteral("はこ")); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    partfix::ResetAll();
    partfix::AddPart(0, 1, c.outline, 30, QStringLiteral("はこ"));
    // For the reference, the change is made before the only search and the kept trials are
    // dropped, so each trial is unfolded from the final state.
    c.change();
    ForgetTrialResults();
    const Net fresh = search();
    partfix::ResetAll();
    partfix::AddPart(0, 1, c.outline, 30, QStringLiteral("はこ"));
    // Without this the trials kept by the reference search, which already belong to the changed
    // state, could answer the searches below and the comparison would prove nothing.
    ForgetTrialResults();
    // This search fills the store from the unchanged solid. The change then follows with no call
    // to ForgetTrialResults, so the last search has to notice by itself which kept trials still
    // hold.
    search();
    c.change();
    const Net kept = search();
    EXPECT_EQ(kept.root, fresh.root);
    EXPECT_EQ(kept.overlap, fresh.overlap);
    EXPECT_EQ(kept.bounds.MaxX, fresh.bounds.MaxX);
    EXPECT_EQ(kept.bounds.MaxY, fresh.bounds.MaxY);
    EXPECT_EQ(kept.scale, fresh.scale);
    EXPECT_EQ(kept.originX, fresh.originX);
    EXPECT_EQ(kept.originY, fresh.originY);
    EXPECT_TRUE(kept.page == fresh.page);
  }
}

// A forced root replaces the right-most comparison: the search starts at the chosen face and goes
// upward to the first clean one.
TEST_F(PartNet, ForcedRootIsTheFirstCleanSideFaceFromTheChosenOne) {
  struct Case {
    int forced;
    int root; // -1: no net
  };
  // For the ell, 3 and 4 overlap, so forcing either ends at 5. Forcing 7 starts past the last of
  // the six side faces and finds nothing, although 1 and 2 are clean: the search does not wrap
  // round.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 5}, Case{4, 5}, Case{6, 6}, Case{7, -1}}) {
    SCOPED_TRACE(c.forced);
    partfix::ResetAll();
    partfix::AddPart(0, 1, kEll, 30, QStringLiteral("える"));
    ForcedRootFace = static_cast<int16_t>(c.forced);
    platform::DialogSeam::Reset();
    // A reply is scripted just for the case that must show the box. In the others the list of
    // shown dialogs has to stay empty.
    if (c.root < 0)
      platform::DialogSeam::ScriptReply(platform::kOk);
    MakePartNet(0);
    if (c.root > 0) {
      EXPECT_EQ(DrawnRoot(), c.root);
      EXPECT_TRUE(platform::DialogSeam::Shown().empty());
    } else {
      ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
      EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt, kNoNetBox);
    }
  }
}

// The part number is 3 while the solid is 1, so the test also shows that the extents are filed
// under the part and not under the solid.
TEST_F(PartNet, BatchMeasuringRecordsTheFittedBoxAndDrawsNothing) {
  partfix::AddPart(3, 1, kLongBox, 30, QStringLiteral("はこ"));
  NetBatchMode = 1;
  BatchKeepBusy = 198;
  MakePartNet(3);
  // These are the trial's box with the margins of the fit: -40 - 1, -251 - 1, 100 + 1 + 11 and 240
  // + 1 + 66. They are net units, which is why the scale stays 1 and the origin 0 below.
  EXPECT_EQ(PartNetExtents.MinX[3], -41);
  EXPECT_EQ(PartNetExtents.MinY[3], -252);
  EXPECT_EQ(PartNetExtents.MaxX[3], 112);
  EXPECT_EQ(PartNetExtents.MaxY[3], 307);
  EXPECT_EQ(BatchLastFace, 5);
  EXPECT_EQ(UnfoldFailed, 0);
  EXPECT_EQ(NetScale, 1.0f);
  EXPECT_EQ(NetOrigin.X, 0);
  EXPECT_EQ(NetOrigin.Y, 0);
  EXPECT_EQ(PixelsNot(kWhite), 0);
  EXPECT_EQ(BusyPointer, 11) << "the batch keeps the busy state on";
  // Switching the busy state off also clears BatchKeepBusy, so whoever runs a batch has to set it
  // again before the next one.
  SetBusyState(0);
  EXPECT_EQ(BatchKeepBusy, 0);
}

// The placement number selects how the net's origin is shifted. 1, 2 and 3 move it by half a page
// across, down or both; other values up to 9999 are themselves the shift across, and 10000 to
// 19999 add half a page down to the remainder. The 20000s give one fixed shift, and 30000 and
// 32000 take NetPlacementXY. 30001 and -1 shift nothing.
TEST(NetPlacement, OriginAndCaptionBaseForEachPlacement) {
  struct Case {
    int placement;
    int dx, dy;
    double base;
  };
  // A 265 x 383 page: W/2 = 132.5 rounds to 132, H/2 = 191.5 to 192, W/2 - W/8 = 99.375 to 99, H/2
  // - H/6 = 127.67 to 128.
  const Case cases[] = {
      {0, 0, 0, 0},
      {1, 132, 0, 137.5},
      {2, 0, 192, 5},
      {3, 132, 192, 137.5},
      {4, 4, 0, 9},
      {9999, 9999, 0, 10004},
      {10000, 0, 192, 5},
      {10250, 250, 192, 255},
      {19999, 9999, 192, 10004},
      {20000, 99, 128, 104.375},
      {29999, 99, 128, 104.375},
      {30000, 40, -7, 45},
      {32000, 40, -7, 45},
      {30001, 0, 0, 5},
      {-1, 0, 0, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.placement);
    // The origin starts away from zero so that a shift that is assigned instead of added would be
    // caught.
    NetOrigin = {10, 20};
    NetPlacementXY = {40, -7};
    // The returned caption base is the shift across before rounding, plus 5. For placement 1 the
    // origin moves by 132 but the base is 132.5 + 5 = 137.5.
    EXPECT_EQ(ApplyNetPlacement(c.placement, 265, 383), c.base);
    EXPECT_EQ(NetOrigin.X, 10 + c.dx);
    EXPECT_EQ(NetOrigin.Y, 20 + c.dy);
  }
}

TEST(NetCaption, FontSizeFromTheTextHeight) {
  struct Case {
    int px, twips, points;
  };
  // All cases fit the text height in points, px * twips / 20, less 4, with 8 as the least. 24 px
  // at 15 twips is 18 points and gives 14; at 12 twips it is 14.4 and gives 10; 11 px is 8.25 and
  // stays at 8.
  for (const Case c : {Case{11, 15, 8}, Case{24, 15, 14}, Case{16, 15, 8}, Case{17, 15, 8},
                       Case{24, 12, 10}, Case{0, 15, 8}}) {
    SCOPED_TRACE(c.px);
    TwipsPerPixelY = c.twips;
    EXPECT_EQ(CaptionFontSize(static_cast<int16_t>(c.px)), c.points);
  }
  // This test has no fixture to reset the global, so the value is put back by hand for the tests
  // that follow.
  TwipsPerPixelY = 15;
}

// The caption is composed as coloured runs, each with a flag for the line break after it, from a
// plain record of facts. The wording can thus be checked without drawing anything.
TEST(NetCaption, TextsForAKnownPart) {
  const int32_t blue = platform::RGB(0, 0, 255), green = platform::RGB(0, 150, 0),
                red = platform::RGB(255, 0, 0);
  CaptionFacts facts;
  facts.name = QStringLiteral("はね");
  facts.parentName = QStringLiteral("どう");
  facts.hasParent = true;
  facts.paperSavingOff = true;
  facts.sheet = 2;
  facts.page = 3;
  facts.pageCount = 12;
  facts.scale = 0.95f;
  struct Case {
    const char *what;
    CaptionFacts facts;
    std::vector<CaptionRun> runs;
  };
  // The variants are copies that differ from their source in a field or two. Setting viewPart
  // drops the sheet and page numbers and leaves the size; being packed drops the size too and
  // joins name and parent with a slash on one line. Placement 0 on a packed sheet brings the sheet
  // number back.
  CaptionFacts fromNetWindow = facts;
  fromNetWindow.viewPart = 104;
  fromNetWindow.hasParent = false;
  CaptionFacts packed = facts;
  packed.paperSavingOff = false;
  packed.placement = 30000;
  CaptionFacts packedFree = packed;
  packedFree.hasParent = false;
  CaptionFacts firstOnSheet = packed;
  firstOnSheet.placement = 0;
  const Case cases[] = {
      {"one net a page",
       facts,
       {{blue, QStringLiteral(" 2枚目 "), false},
        {green, QStringLiteral("はね"), true},
        {red, QStringLiteral("どうに接続"), true},
        {blue, QStringLiteral("  ［No］ 3/ 12  ［SIZE］ 95"), true}}},
      {"printed from the net window, no parent",
       fromNetWindow,
       {{green, QStringLiteral("はね"), true}, {blue, QStringLiteral("  ［大きさ］ 95"), true}}},
      {"packed on a sheet",
       packed,
       {{green, QStringLiteral("はね/"), false}, {red, QStringLiteral("どう"), true}}},
      {"packed, no parent", packedFree, {{green, QStringLiteral("はね/"), false}}},
      {"first net of a packed sheet",
       firstOnSheet,
       {{blue, QStringLiteral(" 2枚目 "), false},
        {green, QStringLiteral("はね"), true},
        {red, QStringLiteral("どうに接続"), true}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CaptionRun> runs = ComposeNetCaption(c.facts);
    // The count must stop the test on a mismatch, because the loop indexes the expected runs by
    // the position in the actual ones.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].colour, c.runs[i].colour) << i;
      EXPECT_EQ(runs[i].text, c.runs[i].text) << i;
      EXPECT_EQ(runs[i].lineBreak, c.runs[i].lineBreak) << i;
    }
  }
}

TEST_F(PartNet, CaptionsArePrintedUnderTheNetDuringAPrintRun) {
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("はこ"));
  partfix::AddPart(1, 2, kCube, 20, QStringLiteral("さいころ"));
  // The join makes the cube a child of the long box, without which there would be no red parent
  // text to count.
  partfix::Join(1, 1, 2, 1, 0, 0, 0);
  PaperSavingOff = 1;
  SmoothNets = 0;
  JobRunning = 1;
  MakePartNet(1);
  EXPECT_FALSE(NetWindowShown()) << "a print run draws without showing the net window";
  // The bottom edge of the drawn net serves as the first page row that may hold caption text.
  const int below = NetBounds.MaxY;
  EXPECT_GT(PixelsOf(platform::RGB(0, 150, 0), below), 0) << "the name";
  EXPECT_GT(PixelsOf(platform::RGB(255, 0, 0), below), 0) << "the parent";
  EXPECT_GT(PixelsOf(platform::RGB(0, 0, 255), below), 0) << "sheet, page and scale";
  // Equal counts over the whole page and below the net mean that no pixel of the name lies above
  // the net's bottom edge.
  EXPECT_EQ(PixelsOf(platform::RGB(0, 150, 0), 0), PixelsOf(platform::RGB(0, 150, 0), below));
}

TEST_F(PartNet, SmoothingDrawsTheFillsFirstAndKeepsTheCaptionSpotCorner) {
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("はこ"));
  JobRunning = 1;
  SmoothNets = 1;
  NetGuideTextOff = 1;
  NetPlacement = 30000;
  NetPlacementXY = {0, 0};
  PartCaptionSpot.X[0] = 12;
  PartCaptionSpot.Y[0] = 30;
  // With NetBatchMode 2 the scale is taken from here and not fitted to the page, as the check on
  // NetScale in the loop shows.
  CommonNetScale = 0.5;
  NetBatchMode = 2;
  // The smoothing shows its progress in the main window's caption, which gets its title back
  // after it, every time.
  const QString title = TheForm1().Caption();
  ASSERT_EQ(title, QStringLiteral("KIREVO Professional"));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    MakePartNet(0);
    EXPECT_EQ(NetScale, 0.5f);
    EXPECT_EQ(TheForm1().Caption(), title);
    // Both pass flags must be back at 0. PlaceFace draws just the fills or just the rest while one
    // is set, so a leftover flag would cut down the next net drawn.
    EXPECT_EQ(PrintPassA, 0);
    EXPECT_EQ(PrintPassB, 0);
    EXPECT_GT(PixelsNot(kWhite), 1000) << "the fills and then the lines are drawn";
  }
}

TEST_F(PartNet, SolidThatCannotBeUnfoldedInBatchMeasuringIsReported) {
  partfix::AddPart(2, 1, kLongBox, 30, QStringLiteral("こわれ"));
  SolidTable(1, kRowFaceCount) = 3; // does not match its face records
  // A leftover measurement is planted so that the 0 expected below proves the failed part's
  // extents were cleared, not merely never written.
  PartNetExtents.MaxX[2] = 77;
  NetBatchMode = 1;
  platform::DialogSeam::ScriptReply(platform::kOk);
  MakePartNet(2);
  EXPECT_EQ(UnfoldFailed, 1);
  EXPECT_EQ(PartNetExtents.MaxX[2], 0);
  // Message 301 goes to the guide line only; the box names the solid.
  const auto &shown = platform::DialogSeam::Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].prompt, QStringLiteral("こわれが展開できません"));
  EXPECT_EQ(shown[0].title, QStringLiteral("紙凪エラー"));
}

TEST_F(PartNet, MainWindowNetCommandDrawsTheSelectedSolidFromItsFirstCleanSideFace) {
  partfix::AddPart(0, 1, kEll, 30, QStringLiteral("える"));
  partfix::AddPart(1, 2, kLongBox, 30, QStringLiteral("はこ"));
  // The pattern window is up and the net window's buttons are on, as after browsing a net. The
  // window shows itself only for a selected solid.
  SolidList().SetListIndex(0);
  TheTexWin().Show();
  SolidList().SetListIndex(-1);
  ten1 &window = Theten1();
  window.Command1.SetEnabled(true);
  window.Label1.SetCaption(QStringLiteral("1/2"));
  HideNetWindow();

  platform::DialogSeam::ScriptReply(platform::kOk);
  Form1_obj_ten_Click(); // nothing selected
  ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt, QStringLiteral("立体がありません"));
  EXPECT_TRUE(PatternWindowShown());
  EXPECT_FALSE(NetWindowShown());

  // List entry 1 is the long box. The command must now clear the button and label left from
  // browsing and swap the pattern window for the net window.
  SolidList().SetListIndex(1);
  Form1_obj_ten_Click();
  // No right-most comparison: side face 1 is clean and drawn, not 2.
  EXPECT_EQ(DrawnRoot(), 1);
  EXPECT_FALSE(window.Command1.Enabled());
  EXPECT_TRUE(window.Label1.Caption().isEmpty());
  EXPECT_FALSE(PatternWindowShown());
  EXPECT_TRUE(NetWindowShown());
  // Box (-200, -251)-(260, 240) less 1, plus 29 and 39: 490 x 531; the width decides.
  EXPECT_EQ(NetScale, static_cast<float>(264.0 / 490.0));
  EXPECT_EQ(NetOrigin.X, 8 + 108);
  EXPECT_EQ(NetOrigin.Y, 3 + 136);

  JobRunning = 1; // a print run keeps the command out
  HideNetWindow();
  Form1_obj_ten_Click();
  EXPECT_FALSE(NetWindowShown());
  JobRunning = 0;

  // Solid 1 is the ell at list entry 0, so that entry is selected before the command runs again.
  SolidTable(1, kRowFaceCount) = 3; // damaged: no net
  SolidList().SetListIndex(0);
  platform::DialogSeam::ScriptReply(platform::kOk);
  Form1_obj_ten_Click();
  EXPECT_FALSE(NetWindowShown());
  // The list of shown dialogs still holds the box from the call with nothing selected, hence the
  // last entry is read.
  EXPECT_EQ(platform::DialogSeam::Shown().back().prompt, kNoNetBox);
}

TEST_F(PartNet, WithoutAPageOfItsOwnTheNetIsDrawnOnTheNetWindowsPage) {
  SetNetPage(nullptr);
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("どう"));
  partfix::AddPart(1, 2, kCube, 20, QStringLiteral("あたま"));
  partfix::Join(1, 1, 2, 1, -45, 0, 0);
  MakePartNet(0);
  ten1 &window = Theten1();
  EXPECT_TRUE(window.Visible());
  // With no page set, NetPage() falls back to the net window's picture. The cast gives both sides
  // the same base type, so their addresses can be compared.
  EXPECT_EQ(&NetPage(), static_cast<platform::Surface *>(&window.TP1));
  int red = 0, face = 0;
  for (int y = 0; y < window.TP1.ScaleHeight(); ++y) {
    for (int x = 0; x < window.TP1.ScaleWidth(); ++x) {
      red += window.TP1.GetPixel(x, y) == platform::RGB(255, 0, 0);
      // This is the fill of a face that has no colour of its own.
      face += window.TP1.GetPixel(x, y) == platform::RGB(190, 205, 205);
    }
  }
  EXPECT_GT(red, 20) << "the joint mark";
  EXPECT_GT(face, 1000) << "the faces";
  window.Unload();
}

// A look at the nets of two joined parts with their joint marks and captions.
TEST_F(PartNet, JoinedPartsNetsWithMarksAndCaptions) {
  platform::Bitmap page(600, 800);
  // The page is borrowed by address and must outlive both calls of MakePartNet below.
  SetNetPage(&page);
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("どう"));
  partfix::AddPart(1, 2, kCube, 20, QStringLiteral("あたま"));
  partfix::Join(1, 1, 2, 1, -45, 0, 0);
  PaperSavingOff = 1;
  SmoothNets = 0;
  JobRunning = 1;
  NetSheetNumber = 1;
  NetPageNumber = 1;
  NetPageCount = 2;
  MakePartNet(0);
  // The parent's picture is saved before the child is drawn, because both nets use the same
  // bitmap.
  const QString parent = testsupport::SaveImagePng(page.Image(), QStringLiteral("part_net_parent"));
  EXPECT_GT(PixelsOf(platform::RGB(255, 0, 0)), 0);
  MakePartNet(1);
  const QString child = testsupport::SaveImagePng(page.Image(), QStringLiteral("part_net_child"));
  EXPECT_GT(PixelsOf(platform::RGB(255, 0, 0)), 0);
  EXPECT_FALSE(parent.isEmpty());
  EXPECT_FALSE(child.isEmpty());
}

} // namespace
