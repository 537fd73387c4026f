// Glue tabs: size classes by edge length, the tab's corners, strokes, DXF lines and the
// extent they add.
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>
#include <vector>

#include "core/model_store.h"
#include "nets/dxf_writer.h"
#include "nets/glue_tabs.h"
#include "nets/net_fixtures.h"
#include "nets/net_pictures.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "ui/window_calls.h"

namespace {

class GlueTabs : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetNetState();
  }
  // Face 1 of the net holds the edge (x1, y1) -> (x2, y2) as its first edge.
  void Edge(int x1, int y1, int x2, int y2) {
    NetCoords.Clear();
    FaceStart[0] = 2;
    FaceStart[1] = 0;
    for (int v : {1, x1, y1, 2, x2, y2, 3, x1, y2 - 50, 1, x1, y1, 9999})
      NetCoords[NetCoords.Size()] = static_cast<int16_t>(v);
    CurrentNetFace = 1;
    CurrentEdgeIndex = 0;
    NetBounds = {NetOrigin.X, NetOrigin.Y, NetOrigin.X, NetOrigin.Y};
  }
};

struct Stroke {
  int x1, y1, x2, y2;
};

TEST_F(GlueTabs, SizeClassFollowsTheEdgeLength) {
  struct Case {
    int length;
    Stroke outer; // from the end of side 1 to the end of side 2
  };
  // Short: 11 at 20 degrees, no inset; medium: 15 at 38, inset 2; long: 17 at 49, inset 7.
  const std::vector<Case> cases = {
      {22, {4, 10, 18, 10}},  {23, {11, 12, 12, 12}},  {44, {11, 12, 33, 12}},
      {45, {20, 11, 25, 11}}, {100, {20, 11, 80, 11}},
  };
  netfix::RecordingPicture picture;
  TabPass = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    picture.surface.lines.clear();
    Edge(0, 0, c.length, 0);
    DrawGlueTab(1);
    ASSERT_EQ(picture.surface.lines.size(), 18u);
    // Each line is six strokes: j = -1, +1, 0, moved down then right, in the light colour
    // at both edges and the dark one last, in the middle.
    const auto *outer = &picture.surface.lines[12];
    const int offsets[] = {-1, 1, 0};
    for (int k = 0; k < 3; ++k) {
      const int j = offsets[k];
      const auto &down = outer[2 * k], &right = outer[2 * k + 1];
      EXPECT_EQ((std::vector<int>{down.x1, down.y1, down.x2, down.y2}),
                (std::vector<int>{c.outer.x1, c.outer.y1 + j, c.outer.x2, c.outer.y2 + j}));
      EXPECT_EQ((std::vector<int>{right.x1, right.y1, right.x2, right.y2}),
                (std::vector<int>{c.outer.x1 + j, c.outer.y1, c.outer.x2 + j, c.outer.y2}));
      const int32_t colour = j == 0 ? platform::RGB(105, 205, 255) : platform::RGB(220, 240, 255);
      EXPECT_EQ(down.colour, colour);
      EXPECT_EQ(right.colour, colour);
    }
    EXPECT_EQ(NetBounds.MaxY, c.outer.y1);
  }
}

TEST_F(GlueTabs, LongTabOfTheHundredUnitEdge) {
  netfix::RecordingPicture picture;
  TabPass = 1;
  Edge(0, 0, 100, 0);
  DrawGlueTab(1);
  // The sides start at the ends moved in by 7 and lean inwards.
  const auto &side1 = picture.surface.lines[4];
  const auto &side2 = picture.surface.lines[10];
  EXPECT_EQ((std::vector<int>{side1.x1, side1.y1, side1.x2, side1.y2}),
            (std::vector<int>{7, 0, 20, 11}));
  EXPECT_EQ((std::vector<int>{side2.x1, side2.y1, side2.x2, side2.y2}),
            (std::vector<int>{93, 0, 80, 11}));
  EXPECT_EQ(NetBounds.MinX, 0);
  EXPECT_EQ(NetBounds.MaxX, 80);
  EXPECT_EQ(NetBounds.MaxY, 11);
}

// The pixels of a tab's line on a real page picture: along the middle stroke (the line as the
// picture draws a one-pixel line) the dark colour, and beside it, across the line's run, the
// light one. With the smoothing on, the middle stays darker than both pixels beside it.
TEST_F(GlueTabs, EachLineIsDarkInTheMiddleAndLightAtTheEdges) {
  struct Case {
    const char *name;
    int x1, y1, x2, y2; // the net edge
    int line;           // 0 = side 1, 1 = side 2, 2 = the outer edge
  };
  const std::vector<Case> cases = {
      {"outer edge of a horizontal net edge", 0, 0, 100, 0, 2},
      {"outer edge of a vertical net edge", 0, 0, 0, 100, 2},
      {"side of a long tab, slanted at 41 degrees", 0, 0, 100, 0, 0},
      {"side of a short tab, slanted at 70 degrees", 0, 0, 20, 0, 1},
      {"outer edge of a slanted net edge", 0, 0, 60, 40, 2},
  };
  const QRgb dark = qRgb(105, 205, 255), light = qRgb(220, 240, 255);
  for (bool smoothed : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (smoothed ? ", smoothed" : ""));
      ResetNetState();
      platform::Bitmap page(300, 300);
      NetImageSurface surface(&page.Image());
      SetNetPicture(&surface);
      netfix::RecordingPicture strokes; // the same tab once more, to read its middle stroke
      NetOrigin = {120, 120};
      TabPass = 1;
      Edge(c.x1, c.y1, c.x2, c.y2);
      SetNetPicture(&surface);
      DrawGlueTab(1);
      SetNetPicture(&strokes.surface);
      DrawGlueTab(1);
      if (smoothed)
        SmoothPicture(page, 0, 0, 299, 299, 0, 0);
      const auto &middle = strokes.surface.lines[6 * c.line + 4];
      ASSERT_EQ(static_cast<QRgb>(middle.colour), platform::RGB(105, 205, 255));
      QImage alone(300, 300, QImage::Format_RGB32);
      alone.fill(Qt::white);
      {
        QPainter p(&alone);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(middle.x1, middle.y1, middle.x2, middle.y2);
      }
      // Across the run: up and down for a line that runs more along x, else left and right.
      const bool alongX = std::abs(middle.x2 - middle.x1) >= std::abs(middle.y2 - middle.y1);
      const int ax = alongX ? 0 : 1, ay = alongX ? 1 : 0;
      int checked = 0;
      for (int y = 1; y < 299; ++y)
        for (int x = 1; x < 299; ++x) {
          // The two ends meet the other lines of the tab and the net edge.
          if (alone.pixel(x, y) != qRgb(0, 0, 0) ||
              std::abs(x - middle.x1) + std::abs(y - middle.y1) < 3 ||
              std::abs(x - middle.x2) + std::abs(y - middle.y2) < 3)
            continue;
          ++checked;
          const QRgb m = page.Image().pixel(x, y), before = page.Image().pixel(x - ax, y - ay),
                     after = page.Image().pixel(x + ax, y + ay);
          if (!smoothed) {
            ASSERT_EQ(m, dark) << x << "," << y;
            ASSERT_EQ(before, light) << x << "," << y;
            ASSERT_EQ(after, light) << x << "," << y;
          } else {
            ASSERT_LT(qRed(m), qRed(before)) << x << "," << y;
            ASSERT_LT(qRed(m), qRed(after)) << x << "," << y;
          }
        }
      EXPECT_GT(checked, 5);
      SetNetPicture(nullptr);
    }
  }
  EndMainWindowProgress(); // as the net's drawing does after its smoothing
}

TEST_F(GlueTabs, WhatIsDrawnAndMeasuredInEachPass) {
  struct Case {
    const char *name;
    int mode, tabPass;
    bool tabsOff;
    size_t strokes;
    int maxY;
  };
  const std::vector<Case> cases = {
      {"tab pass", 1, 1, false, 18, 11},
      {"face pass measures only", 1, 0, false, 0, 11},
      {"measuring mode", 0, 1, false, 0, 11},
      {"tabs off: nothing, not even the extent", 1, 1, true, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    netfix::RecordingPicture picture;
    TabPass = static_cast<int16_t>(c.tabPass);
    GlueTabsOff = c.tabsOff ? 1 : 0;
    Edge(0, 0, 100, 0);
    DrawGlueTab(c.mode);
    EXPECT_EQ(picture.surface.lines.size(), c.strokes);
    EXPECT_EQ(NetBounds.MaxY, c.maxY);
  }
}

TEST_F(GlueTabs, DxfLinesOnLayerStepWithUnroundedStarts) {
  DxfWriter dxf;
  SetDxfOutput(&dxf);
  NetDxfExport = 1;
  NetBatchMode = 2;
  TabPass = 1;
  NetScale = 0.5f;
  NetOrigin = {3, 3};
  netfix::RecordingPicture picture;
  Edge(0, 0, 101, 0);
  DrawGlueTab(2);
  SetDxfOutput(nullptr);
  auto line = [](const char *x1, const char *y1, const char *x2, const char *y2) {
    return QByteArray("0\r\nLINE\r\n8\r\nSTEP\r\n6\r\nCONTINUOUS\r\n10\r\n") + x1 + "\r\n20\r\n" +
           y1 + "\r\n11\r\n" + x2 + "\r\n21\r\n" + y2 + "\r\n";
  };
  // Ends moved in to (7, 0) and (94, 0); side ends (20, 11) and (81, 11) in net units, at half
  // scale (10, 6) and (40, 6) (5.5 rounds to 6).
  EXPECT_EQ(dxf.Text(), line(" 6.5", " 3", " 13", " 9") + line(" 50", " 3", " 43", " 9") +
                            line(" 13", " 9", " 43", " 9"));
  EXPECT_TRUE(picture.surface.lines.empty());
}

} // namespace
