// Glue tabs: size classes by edge length, the tab's corners, strokes, DXF lines and the
// extent they add.
#include <gtest/gtest.h>

#include <vector>

#include "core/model_store.h"
#include "nets/dxf_writer.h"
#include "nets/glue_tabs.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "platform/forms.h"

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
    // Each line is six strokes: j = -1, 0, +1, moved down then right; the third is the
    // centre line in the dark colour.
    const auto &centre = picture.surface.lines[12 + 2];
    EXPECT_EQ((std::vector<int>{centre.x1, centre.y1, centre.x2, centre.y2}),
              (std::vector<int>{c.outer.x1, c.outer.y1, c.outer.x2, c.outer.y2}));
    EXPECT_EQ(centre.colour, platform::RGB(105, 205, 255));
    EXPECT_EQ(picture.surface.lines[12].colour, platform::RGB(220, 240, 255));
    EXPECT_EQ(picture.surface.lines[12].y1, c.outer.y1 - 1);
    EXPECT_EQ(picture.surface.lines[13].x1, c.outer.x1 - 1);
    EXPECT_EQ(NetBounds.MaxY, c.outer.y1);
  }
}

TEST_F(GlueTabs, LongTabOfTheHundredUnitEdge) {
  netfix::RecordingPicture picture;
  TabPass = 1;
  Edge(0, 0, 100, 0);
  DrawGlueTab(1);
  // The sides start at the ends moved in by 7 and lean inwards.
  const auto &side1 = picture.surface.lines[2];
  const auto &side2 = picture.surface.lines[8];
  EXPECT_EQ((std::vector<int>{side1.x1, side1.y1, side1.x2, side1.y2}),
            (std::vector<int>{7, 0, 20, 11}));
  EXPECT_EQ((std::vector<int>{side2.x1, side2.y1, side2.x2, side2.y2}),
            (std::vector<int>{93, 0, 80, 11}));
  EXPECT_EQ(NetBounds.MinX, 0);
  EXPECT_EQ(NetBounds.MaxX, 80);
  EXPECT_EQ(NetBounds.MaxY, 11);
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
