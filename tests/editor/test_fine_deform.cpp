// Fine deformation: switching it on and off, picking a corner of the front cap on the canvas and
// dragging it step by step, with every test that takes a step back.
#include <gtest/gtest.h>

#include "app/undo.h"
#include "editor/fine_deform.h"
#include "editor/preview.h"
#include "platform/colour.h"
#include "shape_fixture.h"

namespace {

struct Xy {
  int x, y;
  bool operator==(const Xy &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Xy &p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

class FineDeformTest : public ShapeTest {
protected:
  static Xy StoredXy(int slot, int vertex) {
    const int r = kRowFirstVertex + 3 * (vertex - 1);
    return {SolidTable(slot, r), SolidTable(slot, r + 1)};
  }
  // Presses on corner k, takes the first move as the reference and moves by (dx, dy) pixels in
  // the given steps.
  void Drag(int k, const std::vector<CanvasPt> &steps) {
    const CanvasPt c = FrontCapCorners().at(k);
    Down(c.x, c.y);
    Move(c.x, c.y, platform::kLeftButton);
    int x = c.x, y = c.y;
    for (const CanvasPt &s : steps) {
      x += s.x;
      y += s.y;
      Move(x, y, platform::kLeftButton);
    }
    Up(x, y);
  }
};

TEST_F(FineDeformTest, SwitchingOnShowsTheFrontWithMarksAndOffAgain) {
  AddSolid(kSquare);
  PreviewAngleX = 20;
  form->Command7.PerformClick();
  EXPECT_EQ(FineDeformMode, 1);
  EXPECT_EQ(FineMoveMode, 1);
  EXPECT_TRUE(form->mmodechange.Checked());
  EXPECT_EQ(PreviewAngleX, 0);
  EXPECT_EQ(form->Picture4.BackColor(), platform::RGB(0, 140, 0));
  EXPECT_TRUE(GuideShows(QStringLiteral("「頂点」に矢印を合わせます。")));
  EXPECT_TRUE(HasUndoSnapshot());
  const std::vector<CanvasPt> corners = FrontCapCorners();
  ASSERT_GE(corners.size(), 4u);
  // Every corner carries its red mark (looked at beside the fine grid's lines).
  auto offGrid = [](int v) {
    for (int d = -2; d <= 3; ++d)
      if ((v + d - 18) % 4 != 0)
        return v + d;
    return v;
  };
  for (size_t k = 0; k < 4; ++k)
    EXPECT_EQ(form->Picture4.Point(offGrid(corners[k].x), offGrid(corners[k].y)),
              platform::RGB(255, 0, 0))
        << k;
  form->Command7.PerformClick();
  EXPECT_EQ(FineDeformMode, 0);
  EXPECT_EQ(FineMoveMode, 0);
  EXPECT_FALSE(form->mmodechange.Checked());
  EXPECT_EQ(form->Picture4.BackColor(), BackColour);
  EXPECT_TRUE(GuideShows(QStringLiteral("変形をおわりました。")));
}

TEST_F(FineDeformTest, NothingWithoutASolidOrWhileDrawing) {
  AddSolid(kSquare);
  SolidList().SetListIndex(-1);
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->Command7.PerformClick();
  EXPECT_EQ(FineDeformMode, 0);
  EXPECT_EQ(BoxesWith(QStringLiteral("立体を選んでください")), 1);
  NewShape();
  form->Command7.PerformClick();
  EXPECT_EQ(FineDeformMode, 0);
}

// A drag moves the corner and its back twin; the label shows the stored x plus 6 and y minus 6.
TEST_F(FineDeformTest, DragMovesTheCornerPairAndShowsItsCoordinates) {
  const int s = AddSolid(kSquare);
  form->Command7.PerformClick();
  const int n = SolidTable(s, kRowFaceCount) - 2;
  const Xy before = StoredXy(s, 1);
  Drag(0, {{3, 0}, {3, 0}, {0, -4}});
  EXPECT_EQ(StoredXy(s, 1), (Xy{before.x + 6, before.y + 4}));
  EXPECT_EQ(StoredXy(s, n + 1), (Xy{before.x + 6, before.y + 4}));
  EXPECT_EQ(SolidTable(s, kRowFirstVertex + 2), -30);
  EXPECT_EQ(GuideLabel(),
            QStringLiteral("座標は(-42, 52)\r\n取り消しは黒い undo ボタンをクリック"));
  // Undo gives the shape from before the mode was switched on.
  form->Command10.PerformClick();
  EXPECT_EQ(StoredXy(s, 1), before);
}

TEST_F(FineDeformTest, PressAwayFromEveryCornerStartsNoDrag) {
  const int s = AddSolid(kSquare);
  form->Command7.PerformClick();
  const CanvasPt c = FrontCapCorners().at(0);
  const Xy before = StoredXy(s, 1);
  for (CanvasPt off : {CanvasPt{9, 0}, CanvasPt{0, 9}}) {
    Down(c.x + off.x, c.y + off.y);
    Move(c.x + off.x, c.y + off.y, platform::kLeftButton);
    Move(c.x + off.x + 5, c.y + off.y, platform::kLeftButton);
    Up(c.x + off.x + 5, c.y + off.y);
    EXPECT_EQ(StoredXy(s, 1), before);
  }
}

struct ScaleCase {
  const char *name;
  int percent;
  int pixels;
  int moved;
};
void PrintTo(const ScaleCase &c, std::ostream *os) { *os << c.name; }

class FineDeformScale : public FineDeformTest, public ::testing::WithParamInterface<ScaleCase> {};

// A move between two events is scaled by 2 - f, halves to even: the corner follows the pointer at
// 100 %, lags at 150 % and runs ahead at 50 %; a jump of more than 30 moves nothing.
TEST_P(FineDeformScale, StepIsScaledBySize) {
  const ScaleCase &c = GetParam();
  const int s = AddSolid(kSquare);
  SolidTable(s, kRowSize) = static_cast<int16_t>(c.percent - 100);
  form->Command7.PerformClick();
  const Xy before = StoredXy(s, 1);
  Drag(0, {{0, c.pixels}});
  EXPECT_EQ(StoredXy(s, 1), (Xy{before.x, before.y - c.moved}));
}

INSTANTIATE_TEST_SUITE_P(Scale, FineDeformScale,
                         ::testing::Values(ScaleCase{"Full", 100, 1, 1},
                                           ScaleCase{"LargeOnePixel", 150, 1, 0},
                                           ScaleCase{"LargeThreePixels", 150, 3, 2},
                                           ScaleCase{"SmallOnePixel", 50, 1, 2},
                                           ScaleCase{"Jump", 100, 31, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase {
  const char *name;
  int percent;
  int twistX;
  std::vector<CanvasPt> steps; // pixels, from corner 0 at (-54, 54)
  Xy kept;                     // where the corner stays: the last step is taken back
  const char *guide;           // nullptr: no guide to look for
};
void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class FineDeformRefusal : public FineDeformTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// A step that breaks a rule is taken back whole: the corner and its twin stay where the last
// accepted step left them.
TEST_P(FineDeformRefusal, StepIsTakenBack) {
  const RefusalCase &c = GetParam();
  const int s = AddSolid(kSquare);
  SolidTable(s, kRowTwistX) = static_cast<int16_t>(c.twistX);
  SolidTable(s, kRowSize) = static_cast<int16_t>(c.percent - 100);
  form->Command7.PerformClick();
  const int n = SolidTable(s, kRowFaceCount) - 2;
  SetGuideLabel(QString());
  Drag(0, c.steps);
  EXPECT_EQ(StoredXy(s, 1), c.kept);
  EXPECT_EQ(StoredXy(s, n + 1), c.kept);
  if (c.guide) {
    EXPECT_TRUE(GuideShows(QString::fromUtf8(c.guide))) << GuideLabel().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusal, FineDeformRefusal,
    ::testing::Values(
        // The second step would put the corner at x = -114, left of the window's -110.
        RefusalCase{"OutOfTheWindow", 100, 0, {{-30, 0}, {-30, 0}}, {-84, 54}, nullptr},
        // Onto its neighbour's line: the first corner of the cap would be straight.
        RefusalCase{"StraightCorner",
                    100,
                    0,
                    {{0, 28}, {0, 28}, {0, 28}, {0, 12}},
                    {-54, -30},
                    "短い辺や線がある？"},
        // Within 6 of the next corner.
        RefusalCase{"EdgeTooShort", 100, 0, {{0, 30}, {0, 30}, {0, 30}}, {-54, -6}, "短すぎる辺"},
        // Past the far side: the cap's edges would cross.
        RefusalCase{
            "EdgesCross", 100, 0, {{27, 17}, {27, 17}, {30, 10}, {30, 10}}, {30, 10}, nullptr},
        // Twisted by 30 degrees about x, the corner raised to y = 78 passes the middle plane.
        RefusalCase{"BehindTheMiddlePlane", 100, 30, {{0, -24}}, {-54, 54}, "その方向へは"}),
    [](const auto &info) { return std::string(info.param.name); });

// At 150 % the edge test scales the stored cap once, by the size's whole factor 2: an edge of 5 is
// too short, where a cap scaled twice would pass it. The corner moves half a unit a pixel, so it
// takes two drags to bring it near the next corner.
TEST_F(FineDeformTest, EdgeTestAtLargeSizeScalesTheCapOnce) {
  const int s = AddSolid(kSquare);
  SolidTable(s, kRowSize) = 50;
  form->Command7.PerformClick();
  Drag(0, {{0, 30}, {0, 30}, {0, 30}});
  Drag(0, {{0, 30}, {0, 30}, {0, 30}});
  ASSERT_EQ(StoredXy(s, 1), (Xy{-54, -36}));
  Drag(0, {{0, 2}});
  EXPECT_EQ(StoredXy(s, 1), (Xy{-54, -36}));
  EXPECT_TRUE(GuideShows(QStringLiteral("短すぎる辺があります！！")));
}

// A step that takes the model out of the model view's frame is taken back into the solid's own
// slot, although the redraw left the work slot current.
TEST_F(FineDeformTest, StepOutOfTheFrameIsTakenBackIntoTheSolid) {
  const int s = AddSolid(kSquare);
  MovePart(s, 740, 0, 0);
  form->Command7.PerformClick();
  const Xy before = StoredXy(s, 4); // (42, 54): x + 740 = 782 after a step of 0
  const Xy start = StoredXy(s, 1);
  Drag(0, {{10, 0}});
  EXPECT_EQ(StoredXy(s, 1), start);
  EXPECT_EQ(StoredXy(s, 4), before);
  EXPECT_TRUE(GuideShows(QStringLiteral("モデルがワクの外にでます！")));
}

TEST_F(FineDeformTest, RightClickEndsTheModeButKeepsFineMovement) {
  AddSolid(kSquare);
  form->Command7.PerformClick();
  Down(100, 100, platform::kRightButton);
  EXPECT_EQ(FineDeformMode, 0);
  EXPECT_EQ(FineMoveMode, 1);
  EXPECT_TRUE(GuideShows(QStringLiteral("変形をおわりました。")));
  // The menu shows the tick when it opens; the item toggles it.
  form->makemode.PerformClick();
  EXPECT_TRUE(form->mmodechange.Checked());
  form->mmodechange.PerformClick();
  EXPECT_EQ(FineMoveMode, 0);
  EXPECT_TRUE(GuideShows(QStringLiteral("マス目単位で頂点を指定できるようにしました。")));
  form->makemode.PerformClick();
  EXPECT_FALSE(form->mmodechange.Checked());
}

} // namespace
