// Drawing outlines on the canvas: snapping, every refusal, closing on the first point, the
// thirteenth point, stopping, and the prism and solid-list entry that a closed outline gives.
#include <gtest/gtest.h>

#include <ostream>

#include "test_canvas_fixture.h"

namespace {

using Pts = std::vector<std::pair<int, int>>;

const QString kTooShort =
    QStringLiteral("同じ所でクリックしたか、線が短すぎます。少し長い線にしてください。");
const QString kCrossing = QStringLiteral("線が重なっています。重ならないようにしてください！！");
const QString kStraight =
    QStringLiteral("線を長くする、角度を変えるなどで、点の位置を変えてください！");
const QString kMakeSolid = QStringLiteral("立体にしますか？");

TEST_F(EditorTest, ClicksSnapToTheGridAndBuildTheOutline) {
  NewShape();
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(DrawStep, 0);
  ClickAt(120, 57); // snaps to (114, 50)
  EXPECT_EQ(DrawStep, 1);
  ClickAt(63, 175); // (50, 162)
  EXPECT_EQ(DrawStep, 2);
  ClickAt(191, 163); // (178, 162)
  EXPECT_EQ(Outline(), (Pts{{114, 50}, {50, 162}, {178, 162}}));
  EXPECT_TRUE(GuideShows(QStringLiteral("残り 10点")));
}

struct RefusalCase {
  const char *name;
  std::vector<CanvasPt> clicks; // after a new shape; the last one is the refused click
  QString guide;                // empty: ignored silently
  Pts remaining;
};

class Refusals : public EditorTest, public ::testing::WithParamInterface<RefusalCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

TEST_P(Refusals, RefusedClickChangesOnlyTheGuideLine) {
  const RefusalCase &c = GetParam();
  NewShape();
  ClickAll(c.clicks);
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(Outline(), c.remaining);
  if (c.guide.isEmpty()) {
    EXPECT_TRUE(GuideLabel().isEmpty()) << GuideLabel().toStdString();
  } else {
    EXPECT_TRUE(GuideShows(c.guide)) << GuideLabel().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    OutlineEditor, Refusals,
    ::testing::Values(
        RefusalCase{"SameGridPointTwice", {{50, 50}, {55, 60}}, kTooShort, {{50, 50}}},
        RefusalCase{"SameGridPointLater",
                    {{50, 50}, {114, 50}, {114, 114}, {114, 114}},
                    kTooShort,
                    {{50, 50}, {114, 50}, {114, 114}}},
        RefusalCase{"ThirdPointOnTheLine",
                    {{50, 50}, {82, 50}, {146, 50}},
                    kStraight,
                    {{50, 50}, {82, 50}}},
        RefusalCase{"CrossingEdge",
                    {{50, 50}, {146, 50}, {146, 146}, {98, 18}},
                    kCrossing,
                    {{50, 50}, {146, 50}, {146, 146}}},
        RefusalCase{"EdgeEndingOnAnEarlierEdge",
                    {{50, 50}, {146, 50}, {114, 114}, {82, 50}},
                    kCrossing,
                    {{50, 50}, {146, 50}, {114, 114}}},
        // Closing on two points runs back along the first edge.
        RefusalCase{"ClosingOnTwoPoints",
                    {{50, 50}, {146, 50}, {50, 50}},
                    kCrossing,
                    {{50, 50}, {146, 50}}},
        // A straight corner at the first point also takes the last point back.
        RefusalCase{"StraightCornerAtTheFirstPoint",
                    {{82, 50}, {146, 50}, {146, 146}, {18, 50}, {82, 50}},
                    kStraight,
                    {{82, 50}, {146, 50}, {146, 146}}},
        RefusalCase{"OutsideTheLeftColumn", {{50, 50}, {2, 100}}, QString(), {{50, 50}}},
        RefusalCase{"OutsideTheBottomRow", {{50, 50}, {100, 230}}, QString(), {{50, 50}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorTest, ClosingOnTheFirstPointMakesAPrismAndRegistersIt) {
  NewShape();
  ClickAll(kTriangle);
  platform::DialogSeam::ScriptReply(platform::kYes);
  AnswerNameDialog(QStringLiteral("Tri"));
  ClickAt(115, 51); // within 3 of the first point after snapping

  EXPECT_EQ(EditState, 0);
  EXPECT_EQ(DrawStep, 0);
  EXPECT_EQ(BoxesWith(kMakeSolid), 1);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Tri"));
  EXPECT_EQ(SolidList().ItemData(0), 1);
  EXPECT_EQ(SolidList().ListIndex(), 0);
  EXPECT_EQ(SlotListIndex[1], 1);
  // A triangle prism 30 deep on each side: 6 vertices, 5 faces.
  EXPECT_EQ(SolidTable(1, kRowVertexCapacity), 8);
  EXPECT_EQ(SolidTable(1, kRowFaceCount), 5);
  EXPECT_EQ(SolidTable(1, kRowFirstVertex), 114 - 120);
  EXPECT_EQ(SolidTable(1, kRowFirstVertex + 1), 120 - 50);
  EXPECT_EQ(SolidTable(1, kRowFirstVertex + 2), -30);
  EXPECT_EQ(SolidTable(1, kRowFirstVertex + 3 * 3 + 2), 30);
  // Enter placed it as part 0 at (160, 160, 0).
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
  EXPECT_EQ(PartsTable(0, kPartX), 160);
  EXPECT_EQ(PartsTable(0, kPartY), 160);
  EXPECT_EQ(SelectedPart, 1);
  EXPECT_EQ(PreviewAngleX, 20);
  EXPECT_EQ(PreviewAngleY, 20);
  EXPECT_EQ(JobRunning, 0);
  EXPECT_TRUE(ModelWindowShown());
}

TEST_F(EditorTest, ClosingAnsweredNoGoesOnDrawing) {
  NewShape();
  ClickAll(kTriangle);
  platform::DialogSeam::ScriptReply(platform::kNo);
  ClickAt(114, 50);
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(DrawStep, 2);
  EXPECT_EQ(Outline().size(), 3u);
  EXPECT_EQ(SolidList().ListCount(), 0);
}

TEST_F(EditorTest, OutlineClickedTheOtherWayIsReversedAtClosing) {
  NewShape();
  ClickAll({{114, 50}, {178, 162}, {50, 162}});
  platform::DialogSeam::ScriptReply(platform::kYes);
  AnswerNameDialog(QStringLiteral("Rev"));
  ClickAt(114, 50);
  EXPECT_EQ(Outline(), (Pts{{178, 162}, {114, 50}, {50, 162}, {178, 162}}));
  EXPECT_EQ(SolidTable(1, kRowFirstVertex), 178 - 120);
  EXPECT_EQ(SolidTable(1, kRowFirstVertex + 1), 120 - 162);
}

// Twelve corners running round the canvas, then a thirteenth click.
std::vector<CanvasPt> TwelveAnd(CanvasPt last11, CanvasPt thirteenth) {
  return {{66, 34},  {98, 34},  {146, 50}, {178, 82}, {178, 130}, {162, 162}, {130, 178},
          {98, 178}, {66, 178}, {34, 146}, {34, 98},  last11,     thirteenth};
}

TEST_F(EditorTest, ThirteenthPointAnsweredNoKeepsTwelve) {
  NewShape();
  platform::DialogSeam::ScriptReply(platform::kOk); // message 15
  platform::DialogSeam::ScriptReply(platform::kNo);
  ClickAll(TwelveAnd({34, 50}, {50, 34}));
  EXPECT_EQ(BoxesWith(QStringLiteral("頂点の数が多すぎます")), 1);
  EXPECT_EQ(BoxesWith(kMakeSolid), 1);
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(Outline().size(), 12u);
  EXPECT_EQ(Outline().back(), (std::pair<int, int>{34, 50}));
}

TEST_F(EditorTest, ThirteenthPointAnsweredYesClosesOnTheTwelve) {
  NewShape();
  platform::DialogSeam::ScriptReply(platform::kOk);
  platform::DialogSeam::ScriptReply(platform::kYes);
  AnswerNameDialog(QStringLiteral("Round"));
  ClickAll(TwelveAnd({34, 50}, {50, 34}));
  EXPECT_EQ(EditState, 0);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidTable(1, kRowFaceCount), 14); // 12 sides and the two caps
}

// The edge from the twelfth point back to the first must pass the closing checks; when it
// does not, the thirteenth point is dropped and drawing goes on with twelve.
TEST_F(EditorTest, ThirteenthPointAnsweredYesChecksTheClosingEdge) {
  NewShape();
  platform::DialogSeam::ScriptReply(platform::kOk);
  platform::DialogSeam::ScriptReply(platform::kYes);
  ClickAll(TwelveAnd({34, 34}, {18, 50})); // P11, P0, P1 on one line
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(DrawStep, 2);
  EXPECT_EQ(SolidList().ListCount(), 0);
  EXPECT_EQ(Outline().size(), 12u);
  EXPECT_TRUE(GuideShows(kStraight)) << GuideLabel().toStdString();
}

struct StopCase {
  const char *name;
  int reply;
  int editState;
  size_t points;
  QString guide;
};

class StopQuestion : public EditorTest, public ::testing::WithParamInterface<StopCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const StopCase &c, std::ostream *os) { *os << c.name; }

TEST_P(StopQuestion, RightClickWhileDrawing) {
  const StopCase &c = GetParam();
  NewShape();
  ClickAll(kTriangle);
  platform::DialogSeam::ScriptReply(c.reply);
  ClickAt(98, 98, platform::kRightButton);
  EXPECT_EQ(BoxesWith(QStringLiteral("作るのをやめますか？")), 1);
  EXPECT_EQ(EditState, c.editState);
  if (c.editState == 1) {
    EXPECT_EQ(Outline().size(), c.points);
  }
  EXPECT_TRUE(GuideShows(c.guide));
}

INSTANTIATE_TEST_SUITE_P(
    OutlineEditor, StopQuestion,
    ::testing::Values(StopCase{"Yes", platform::kYes, 0, 0, QStringLiteral("作業を中止しました。")},
                      StopCase{"No", platform::kNo, 1, 2, QStringLiteral("つづけてどうぞ。")},
                      StopCase{"Cancel", platform::kCancel, 1, 3,
                               QStringLiteral("つづけてどうぞ。")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorTest, ClickOnTheEmptyCanvasStartsAShapeButNotWhenTheListIsFull) {
  ClickAt(100, 100);
  EXPECT_EQ(EditState, 1);
  EditState = 0;
  for (int i = 0; i < 127; ++i)
    SolidList().AddItem(QStringLiteral("s"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  ClickAt(100, 100);
  EXPECT_EQ(EditState, 0);
  EXPECT_EQ(BoxesWith(QStringLiteral("これ以上は登録できません")), 1);
}

TEST_F(EditorTest, ClickWhileThePrismWaitsForItsNameReopensTheDialog) {
  NewShape();
  ClickAll(kTriangle);
  platform::DialogSeam::ScriptReply(platform::kYes);
  platform::DialogSeam::ScriptModal([](platform::Form &f) { f.Unload(platform::kCloseBox); });
  ClickAt(114, 50);
  EXPECT_EQ(EditState, 3);
  EXPECT_EQ(SolidList().ListCount(), 0);
  AnswerNameDialog(QStringLiteral("Later"));
  ClickAt(100, 100);
  EXPECT_EQ(EditState, 0);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Later"));
}

} // namespace
