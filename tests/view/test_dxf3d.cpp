#include <gtest/gtest.h>

#include "core/app_state.h"
#include "nets/dxf_writer.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;
using Dxf3d = ViewTest;

TEST(DxfNumbers, DrawingUnitsInTheProgramsNumberForm) {
  struct Case {
    int units;
    const char *text;
  } cases[] = {{150, " 1.5"}, {0, " 0"},   {-5, "-.05"}, {1234, " 12.34"},
               {-100, "-1"},  {7, " .07"}, {-20, "-.2"}, {32767, " 327.67"}};
  for (const Case &c : cases)
    EXPECT_EQ(DxfCoordinate(c.units), QByteArray(c.text)) << c.units;
}

// Runs the DXF pass over `list` with both view angles 0 and returns what it wrote.
QByteArray DxfOf(const FaceList &list) {
  DxfWriter sink;
  SetDxfOutput(&sink);
  RenderAngleX = RenderAngleY = 0;
  WriteDxfFaces(list);
  SetDxfOutput(nullptr);
  return sink.Text();
}

TEST_F(Dxf3d, TriangleIsOneFaceWithItsLastCornerRepeated) {
  const QByteArray text = DxfOf({{150, 0, 20}, {0, 100, 20}, {-5, 0, 20}, {150, 0, 20}});
  EXPECT_EQ(text, QByteArray("0\r\n3DFACE\r\n8\r\nkirevo0\r\n"
                             "10\r 1.5\r20\r 0\r30\r-.2\r"
                             "11\r 0\r21\r 1\r31\r-.2\r"
                             "12\r 0\r22\r 1\r32\r-.2\r"
                             "13\r-.05\r23\r 0\r33\r-.2\r"));
}

TEST_F(Dxf3d, QuadIsOneFaceAndPentagonIsAFanOfSix) {
  const FaceList quad = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}};
  const QByteArray q = DxfOf(quad);
  EXPECT_EQ(q.count("3DFACE"), 1);
  EXPECT_TRUE(q.contains("10\r 0\r20\r 0\r30\r 0\r11\r 1\r21\r 0\r31\r 0\r"
                         "12\r 1\r22\r 1\r32\r 0\r13\r 0\r23\r 1\r33\r 0\r"));

  // A pentagon, then a second face on its own layer.
  FaceList two = {{0, 0, 0}, {200, 0, 0}, {300, 100, 0}, {100, 200, 0}, {-100, 100, 0}, {0, 0, 0}};
  two.push_back({0, 0, 0, kFaceStart});
  two.push_back({100, 0, 0});
  two.push_back({0, 100, 0});
  two.push_back({0, 0, 0});
  const QByteArray p = DxfOf(two);
  EXPECT_EQ(p.count("kirevo0\r\n"), 6);
  EXPECT_EQ(p.count("kirevo1\r\n"), 1);
  // The centre is the rounded mean of the five corners: (100, 80) -> (1, .8); the sixth triangle
  // runs from the repeated last corner back to the first.
  const int sixth = p.lastIndexOf("kirevo0\r\n");
  EXPECT_EQ(p.mid(sixth + 9, 64), QByteArray("10\r 0\r20\r 0\r30\r 0\r11\r 0\r21\r 0\r31\r 0\r"
                                             "12\r 1\r22\r .8\r32\r 0\r13\r 1\r23\r .8\r33\r")
                                      .left(64));
}

TEST_F(Dxf3d, HexagonIsAFanOfSevenAboutItsCentre) {
  const FaceList hexagon = {{100, 0, 0},   {50, 87, 0},  {-50, 87, 0}, {-100, 0, 0},
                            {-50, -87, 0}, {50, -87, 0}, {100, 0, 0}};
  const QByteArray text = DxfOf(hexagon);
  EXPECT_EQ(text.count("3DFACE"), 7);
  EXPECT_EQ(text.count("kirevo0\r\n"), 7);
  EXPECT_EQ(text.count("12\r 0\r22\r 0\r32\r 0\r13\r 0\r23\r 0\r33\r 0\r"), 7);
}

TEST_F(Dxf3d, FanCentreOfAConcaveFaceLiesInsideIt) {
  // An "L": its mean point (107, 107) falls into the notch, outside the face; the fan is taken from
  // the outer corner, which sees every edge.
  const FaceList l = {{0, 0, 0},    {300, 0, 0}, {300, 20, 0}, {20, 20, 0},
                      {20, 300, 0}, {0, 300, 0}, {0, 0, 0}};
  const QByteArray text = DxfOf(l);
  EXPECT_EQ(text.count("3DFACE"), 7);
  EXPECT_EQ(text.count("12\r 0\r22\r 0\r32\r 0\r13\r 0\r23\r 0\r33\r 0\r"), 7);
}

TEST_F(Dxf3d, DepthAxisIsReversedAndViewAnglesApply) {
  DxfWriter sink;
  SetDxfOutput(&sink);
  RenderAngleX = 0;
  RenderAngleY = 90; // (100, 0, 0) turns to (0, 0, 100), written with z = -100
  WriteDxfFaces({{100, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 0, 0}});
  SetDxfOutput(nullptr);
  EXPECT_TRUE(sink.Text().contains("10\r 0\r20\r 0\r30\r-1\r"));
}
} // namespace

namespace {
TEST_F(Dxf3d, ModelDrawingWritesEveryFaceOfEveryPart) {
  viewtest::MakeCube(1, 50);
  viewtest::MakePrism(2, {{0, 0}, {60, 0}, {0, 60}}, 10);
  viewtest::PlacePart(0, 1, 0, 0, 0);
  viewtest::PlacePart(1, 2, 200, 0, 0);
  DxfWriter sink;
  SetDxfOutput(&sink);
  ModelDxfExport = 1;
  ViewAzimuth = 90;
  DrawModelView();
  ModelDxfExport = 0;
  SetDxfOutput(nullptr);
  EXPECT_EQ(sink.Text().count("3DFACE"), 6 + 5);
  EXPECT_TRUE(sink.Text().contains("kirevo10\r\n"));
  // The cube's first corner (-50, -50, -50) turned by the azimuth 90: (50, -50, -50), depth
  // reversed.
  EXPECT_TRUE(sink.Text().startsWith("0\r\n3DFACE\r\n8\r\nkirevo0\r\n10\r .5\r20\r-.5\r30\r .5\r"));
}
} // namespace
