// Unfolding all parts for printing: the sizes and the common scale, the caption spot on a page, the
// Escape key pressed once and twice during the batch, a part that cannot be unfolded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <vector>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/batch_nets.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "part_net_fixture.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "ui/guide_line.h"
#include "view/view_state.h"

namespace {

const netfix::Outline kLongBox{{100, -20}, {100, 20}, {-100, 20}, {-100, -20}};
const netfix::Outline kCube{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
const netfix::Outline kEll{{-40, -40}, {40, -40}, {40, -20}, {-20, -20}, {-20, 40}, {-40, 40}};

class BatchNets : public testing::Test {
protected:
  void SetUp() override {
    partfix::ResetAll();
    BatchAbortCount = 0;
  }
  void TearDown() override {
    partfix::ResetAll();
    SetNetPage(nullptr);
  }
  static std::vector<int> Size(int part) {
    return {PartNetExtents.MinX[part], PartNetExtents.MinY[part], PartNetExtents.MaxX[part],
            PartNetExtents.MaxY[part]};
  }
};

TEST_F(BatchNets, CommonScaleFitsTheWidestAndTheHighestNet) {
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("はこ"));
  partfix::AddPart(5, 2, kCube, 20, QStringLiteral("さいころ"));
  PrepareAllNets();
  // The fitted boxes as sizes: the trial's net (140 x 491 and 120 x 172) grown by 1 on each side,
  // by h = 11 on the right and 6h below.
  EXPECT_EQ(Size(0), (std::vector<int>{0, 0, 153, 559}));
  EXPECT_EQ(Size(5), (std::vector<int>{0, 0, 133, 240}));
  EXPECT_EQ(Size(1), (std::vector<int>{0, 0, 0, 0}));
  // The page is 264 x 383: min(264 / 154, 383 / 560).
  EXPECT_DOUBLE_EQ(CommonNetScale, 383.0 / 560.0);
  EXPECT_EQ(BusyPointer, 0) << "idle again at the end";
  EXPECT_EQ(ProgressDone, 2) << "one step per part";
  EXPECT_EQ(ProgressTotal, 0) << "the progress display ends";
  EXPECT_EQ(NetBatchMode, 0);
  EXPECT_EQ(UnfoldFailed, 0);
  EXPECT_EQ(BatchAbortCount, 0);
  EXPECT_EQ(PartCaptionSpot.X[0], 0) << "no spots outside a print run";
}

TEST_F(BatchNets, ModelWithoutPartsGivesTheWholePage) {
  PrepareAllNets();
  EXPECT_DOUBLE_EQ(CommonNetScale, 264.0);
  for (int p = 0; p < kModelParts; ++p)
    ASSERT_EQ(Size(p), (std::vector<int>{0, 0, 0, 0})) << p;
}

TEST(CaptionSpot, LargestFreeBoxAtThePagesCorner) {
  struct Case {
    const char *what;
    int width, height;
    std::vector<QPoint> ink;
    QPoint spot;
  };
  const Case cases[] = {
      {"empty page: all eleven boxes free", 300, 300, {}, {137, 217}},
      {"corner covered", 300, 300, {{0, 0}}, {0, 0}},
      {"inside the first box", 300, 300, {{40, 48}}, {0, 0}},
      {"just right of the first box", 300, 300, {{42, 0}}, {37, 47}},
      {"below the second box's last sample row", 300, 300, {{0, 69}}, {47, 64}},
      {"between the samples", 300, 300, {{41, 1}, {3, 50}}, {137, 217}},
      {"a page narrower than the boxes", 100, 300, {}, {87, 132}},
      {"a page lower than the boxes", 300, 120, {}, {77, 115}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    platform::Bitmap page(c.width, c.height);
    for (const QPoint &p : c.ink)
      page.SetPixel(p.x(), p.y(), platform::RGB(0, 0, 55));
    EXPECT_EQ(FindCaptionSpot(page), c.spot);
  }
}

TEST_F(BatchNets, PrintRunLooksForCaptionSpotsOnTheMeasuredNet) {
  partfix::AddPart(0, 1, kEll, 20, QStringLiteral("える"));
  partfix::AddPart(1, 2, kCube, 20, QStringLiteral("さいころ"));
  JobRunning = 1;
  PrepareAllNets();
  // The L's net leaves its box's top-left corner free up to the 60 x 84 box; the cube's glue tabs
  // reach into the first box.
  EXPECT_EQ(QPoint(PartCaptionSpot.X[0], PartCaptionSpot.Y[0]), QPoint(57, 81));
  EXPECT_EQ(QPoint(PartCaptionSpot.X[1], PartCaptionSpot.Y[1]), QPoint(0, 0));
  const platform::Surface &page = NetPage();
  EXPECT_NE(page.GetPixel(80, 60), platform::RGB(255, 255, 255)) << "the cube's net was painted";
  EXPECT_EQ(CaptionSpotPass, 0);
  EXPECT_EQ(TabPass, 0);
}

TEST_F(BatchNets, EscapeOnceGoesOnAndTwiceStopsAfterThatPart) {
  struct Case {
    const char *what;
    std::vector<int> pressesBefore; // before measuring the n-th part (from 1), a press each
    int measured;                   // parts measured
    int abortCount;
    bool scaled;
  };
  const Case cases[] = {
      {"no press", {}, 4, 0, true},
      {"once", {2}, 4, 1, true},
      {"twice before one poll counts once", {2, 2}, 4, 1, true},
      {"twice in different parts", {2, 3}, 3, 1, false},
      {"twice in the first and the last part", {1, 4}, 4, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    partfix::ResetAll();
    for (int p = 0; p < 4; ++p)
      partfix::AddPart(p, p + 1, kCube, 20, QStringLiteral("さいころ%1").arg(p));
    BatchAbortCount = 0;
    CommonNetScale = 7.5;
    platform::ClearEscapeLatch();
    // The latch is polled after each part's step; a press before the n-th part is seen there.
    std::vector<bool> polls(4, false);
    for (int n : c.pressesBefore)
      polls[n - 1] = true;
    platform::ScriptEscapePolls(polls);
    PrepareAllNets();
    EXPECT_EQ(BatchAbortCount, c.abortCount);
    EXPECT_EQ(NetBatchMode, 0);
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(PartNetExtents.MaxX[p] != 0, p < c.measured) << "part " << p;
    EXPECT_EQ(BusyPointer, 0);
    if (c.scaled) {
      EXPECT_DOUBLE_EQ(CommonNetScale, 383.0 / 241.0);
    } else {
      EXPECT_EQ(CommonNetScale, 7.5) << "the scale is not recomputed";
      // The measured parts keep their fitted boxes; they never became sizes.
      EXPECT_EQ(PartNetExtents.MinX[0], -41);
    }
  }
}

TEST_F(BatchNets, EscapePressedBeforeTheBatchDoesNotStopIt) {
  for (int p = 0; p < 2; ++p)
    partfix::AddPart(p, p + 1, kCube, 20, QStringLiteral("さいころ%1").arg(p));
  BatchAbortCount = 0;
  platform::ClearEscapeLatch();
  // Two presses nothing read, such as Escapes that hid the net window.
  platform::InstallInputFilter();
  for (int i = 0; i < 2; ++i) {
    QObject window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
  }
  PrepareAllNets();
  EXPECT_EQ(BatchAbortCount, 0);
  for (int p = 0; p < 2; ++p)
    EXPECT_NE(PartNetExtents.MaxX[p], 0) << "part " << p;
}

TEST_F(BatchNets, PartThatCannotBeUnfoldedEndsTheMeasuring) {
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("はこ"));
  partfix::AddPart(1, 2, kCube, 20, QStringLiteral("こわれ"));
  partfix::AddPart(2, 3, kCube, 20, QStringLiteral("さいころ"));
  SolidTable(2, kRowFaceCount) = 4; // does not match its face records
  platform::DialogSeam::ScriptReply(platform::kOk);
  PrepareAllNets();
  EXPECT_EQ(UnfoldFailed, 1);
  EXPECT_EQ(Size(0), (std::vector<int>{0, 0, 153, 559}));
  EXPECT_EQ(Size(1), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Size(2), (std::vector<int>{0, 0, 0, 0})) << "the parts after it are not measured";
  EXPECT_DOUBLE_EQ(CommonNetScale, 383.0 / 560.0);
  ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt, QStringLiteral("こわれが展開できません"));
}

} // namespace
