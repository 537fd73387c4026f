/*
 * Checks the face engine pass by pass through the global lists that link its stages. Turning
 * changes a face list in place, projection fills the four parallel screen lists, the winding pass
 * derives one facing sign per polygon, and painting combines these with the face ids into drawn
 * polygons and pick lists. Most painting tests skip the earlier stages and write the screen lists,
 * windings and ids by hand, so these must agree in polygon count and order. The preview tests run
 * the projection from the turned list first, because painting reads what it leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "geometry/geometry_state.h"
#include "view/face_engine.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;

// Puts projected points straight into the screen lists, a start flag where asked.
struct ScreenPt {
  int x, y;
  bool start = false;
  // False stands for a corner at or behind the eye, which has no usable screen position.
  bool inView = true;
};
void SetScreen(const std::vector<ScreenPt> &pts) {
  ScreenX.clear();
  ScreenY.clear();
  ScreenZ.clear();
  ScreenFlags.clear();
  for (const ScreenPt &p : pts) {
    // A start mark moves x by 5000 away from zero, so 20 becomes 5020 and -10 becomes -5010. Zero
    // has no sign to follow and becomes 5000.
    ScreenX.push_back(p.start ? (p.x == 0 ? 5000 : p.x + (p.x > 0 ? 5000 : -5000)) : p.x);
    ScreenY.push_back(p.y);
    ScreenZ.push_back(0);
    ScreenFlags.push_back((p.start ? kScreenStart : 0) | (p.inView ? 0 : kScreenNoView));
  }
  // The end mark takes an entry in all four lists, so one index stays valid across them.
  ScreenX.push_back(kListEnd);
  ScreenY.push_back(0);
  ScreenZ.push_back(0);
  ScreenFlags.push_back(0);
}

using FaceEngine = ViewTest;

TEST_F(FaceEngine, ProjectsWithHalvesToEvenAndKeepsFaceMarks) {
  struct Case {
    ViewPoint in;
    int32_t screenX, screenY;
  } cases[] = {
      {{100, 50, 0, kNoMark}, 95, 48},   // 47.5 rounds to the even 48
      {{10, 0, 0, kFaceStart}, 5010, 0}, // 9.5 rounds to 10, then the mark
      {{0, 0, 0, kFaceStart}, 5000, 0},  // a marked point at X = 0
      {{-10, -10, 0, kFaceStart}, -5010, -10}, {{100, 0, 900, kNoMark}, 50, 0}, // 95000 / 1900
  };
  for (const Case &c : cases) {
    // With the eye 1000 from the plane z = 0, a coordinate is scaled by 950 / (1000 + z): 100 at
    // depth 0 gives 95, and at depth 900 it gives 50.
    ProjectFaceList({c.in});
    ASSERT_EQ(ScreenX.size(), 2u);
    EXPECT_EQ(ScreenX[0], c.screenX) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_EQ(ScreenY[0], c.screenY);
    EXPECT_EQ(ScreenZ[0], c.in.z);
    EXPECT_EQ(ScreenX[1], kListEnd);
  }
  // Even an empty face list must leave the end mark, since readers of the screen lists stop there.
  ProjectFaceList({});
  EXPECT_EQ(ScreenX, std::vector<int32_t>{kListEnd});
}

TEST_F(FaceEngine, PreviewPassTurnsAndProjectsTheMarkedSolidList) {
  // The main window's turned list in its marked form; the render angles turn it further.
  const int16_t list[] = {100, 50, 0, 5010, 0, 0, kListEnd};
  std::copy(std::begin(list), std::end(list), &VertexList[kTurnedListOffset]);
  // Starting from 0 shows that the pass moves to the turned list by itself. Two points of three
  // words each then leave the position at the offset plus 6.
  PointListPos = 0;
  RenderFaces(kPassProjectPreview, kTargetCanvas);
  EXPECT_EQ((std::vector<int32_t>{95, 5010, kListEnd}), ScreenX);
  EXPECT_EQ(ScreenY[0], 48);
  EXPECT_EQ(PointListPos, kTurnedListOffset + 6) << "on the end mark";
}

// The mark travels in its own field and must come out unchanged, whatever x becomes. The 30 degree
// case gives 100 * cos 30 = 86.6, rounded to 87, and 100 * sin 30 = 50.
TEST_F(FaceEngine, TurnPassCarriesPositiveTurnsFromXTowardsZ) {
  struct Case {
    int angleX, angleY;
    ViewPoint in, out;
  } cases[] = {
      {0, 90, {100, 0, 0, kNoMark}, {0, 0, 100, kNoMark}},
      {0, 90, {100, 0, 0, kPartStart}, {0, 0, 100, kPartStart}},
      {30, 0, {0, 100, 0, kFaceStart}, {0, 87, 50, kFaceStart}},
      {0, 0, {1500, -7, 3, kFaceStart}, {1500, -7, 3, kFaceStart}}, // no mark confusion
  };
  for (const Case &c : cases) {
    RenderAngleX = c.angleX;
    RenderAngleY = c.angleY;
    FaceList l{c.in};
    TurnFaceList(l);
    EXPECT_EQ(l[0].x, c.out.x);
    EXPECT_EQ(l[0].y, c.out.y);
    EXPECT_EQ(l[0].z, c.out.z);
    EXPECT_EQ(l[0].mark, c.out.mark);
  }
}

TEST_F(FaceEngine, PointsAtOrBehindTheEyeHaveNoPicture) {
  struct Case {
    int z;
    bool inView;
  } cases[] = {{-998, true}, {-999, false}, {-1000, false}, {-1500, false}};
  for (const Case &c : cases) {
    // The 7s show that a point without a picture has its outputs overwritten with 0. The limit
    // lies just before the eye: depth -998 leaves a distance of 2 and is seen, -999 leaves 1 and
    // is not.
    int32_t X = 7, Y = 7;
    EXPECT_EQ(Perspective(300, 300, c.z, X, Y), c.inView) << c.z;
    if (!c.inView) {
      EXPECT_EQ(X, 0);
      EXPECT_EQ(Y, 0);
    }
  }
}

// Pixel y runs downwards, so the scaled y is subtracted from the centre: 150 + 40 * 0.5 = 170. In
// the pick list, corner pairs are followed by 5000 and the face id, and the list ends with
// kListEnd and 0. The second face's mark is taken off again before mapping, so its first corner is
// the centre itself.
TEST_F(FaceEngine, PaintingMapsPointsToPixelsAndRecordsPickPolygons) {
  ScreenCentre = {200, 150};
  ViewZoom = 0.5f;
  SetScreen({{101, -40}, {121, -40}, {101, -20}, {0, 0, true}, {20, 0}, {0, 20}});
  PolyWinding = {1, 1};
  ModelFaceIds = {1282, 1283};
  PaintFaces(kTargetModelView);
  // (101, -40) lands on (250, 170): 250.5 rounds to 250.
  const std::vector<int16_t> expected = {250, 170, 260, 170, 250, 160,  5000, 1282,     200,
                                         150, 210, 150, 200, 140, 5000, 1283, kListEnd, 0};
  EXPECT_EQ(ModelPickPolys, expected);
}

TEST_F(FaceEngine, FacingDecidesDrawingAndPickingByDisplayMode) {
  ScreenCentre = {50, 50};
  ViewZoom = 1.0f;
  struct Case {
    int mode;
    std::vector<int16_t> pick;
  } cases[] = {
      // Mode 1 leaves the back face out but it still uses its id.
      {1, {40, 50, 30, 50, 40, 40, 5000, 1001, kListEnd, 0}},
      // Mode 0 draws and records it like a front face.
      {0, {10, 50, 20, 50, 10, 40, 5000, 1000, 40, 50, 30, 50, 40, 40, 5000, 1001, kListEnd, 0}},
  };
  for (const Case &c : cases) {
    DisplayMode = static_cast<int16_t>(c.mode);
    // The second face starts at x = -10, stored as -5010, so removing the mark has to respect the
    // sign to reach pixel 50 - 10 = 40.
    SetScreen({{-40, 0}, {-30, 0}, {-40, 10}, {-10, 0, true}, {-20, 0}, {-10, 10}});
    PolyWinding = {-1, 1};
    ModelFaceIds = {1000, 1001};
    PaintFaces(kTargetModelView);
    EXPECT_EQ(ModelPickPolys, c.pick) << "mode " << c.mode;
  }
}

// A start mark closes the polygon before it, even one with no corners. The single triangle here
// therefore uses up two windings and two ids and is recorded under 8, not 7. This is why a face
// list leaves its very first point unmarked.
TEST_F(FaceEngine, MarkedFirstPointGivesAnEmptyFirstPolygon) {
  ScreenCentre = {0, 0};
  SetScreen({{0, 0, true}, {5, 0}, {0, -5}});
  PolyWinding = {1, 1};
  ModelFaceIds = {7, 8};
  PaintFaces(kTargetModelView);
  EXPECT_EQ(ModelPickPolys,
            (std::vector<int16_t>{5000, 7, 0, 0, 5, 0, 0, 5, 5000, 8, kListEnd, 0}));
}

TEST_F(FaceEngine, FaceWithACornerBehindTheEyeIsNeitherDrawnNorPickable) {
  ScreenCentre = {0, 0};
  SetScreen({{0, 0}, {0, 0, false, false}, {5, 5}, {1, 1, true}, {2, 1}, {1, 2}});
  // The hidden face still consumes its winding and id; otherwise the second face would be recorded
  // as 300.
  PolyWinding = {1, 1};
  ModelFaceIds = {300, 301};
  PaintFaces(kTargetModelView);
  EXPECT_EQ(ModelPickPolys, (std::vector<int16_t>{1, -1, 2, -1, 1, -2, 5000, 301, kListEnd, 0}));
}

// The first square runs (0, 0), (0, 100), (100, 100), (100, 0) and gets -1, the sign PaintFaces
// treats as a back face. The second takes the opposite way round and gets 1.
TEST_F(FaceEngine, WindingsTellCounterClockwiseOnTheScreenFromClockwise) {
  // Counter-clockwise with y taken downwards: four right angles summing to 360.
  SetScreen({{0, 0},
             {0, 100},
             {100, 100},
             {100, 0},
             {0, 0},
             {0, 0, true},
             {100, 0},
             {100, 100},
             {0, 100},
             {0, 0}});
  CalcModelPolygonWindings();
  EXPECT_EQ(PolyWinding, (std::vector<int16_t>{-1, 1}));
  // The closing copy is added when a polygon lacks it.
  SetScreen({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  CalcModelPolygonWindings();
  EXPECT_EQ(PolyWinding, (std::vector<int16_t>{-1}));
}

TEST_F(FaceEngine, WindingsGrowWithTheModel) {
  std::vector<ScreenPt> pts;
  for (int k = 0; k < 2500; ++k) {
    // Only faces after the first carry a mark. The 2499 marks and the end mark together close 2500
    // polygons.
    pts.push_back({0, 0, k > 0});
    pts.push_back({100, 0});
    pts.push_back({100, 100});
  }
  SetScreen(pts);
  CalcModelPolygonWindings();
  EXPECT_EQ(PolyWinding.size(), 2500u);
}
} // namespace

namespace {
TEST_F(FaceEngine, PreviewIsPaintedOnTheCanvasWithItsOwnPickColumn) {
  ImageTarget canvas(240, 240);
  canvas.SetFillStyle(kFillSolid);
  // The canvas is local to this test, so the previous target is kept and put back at the end;
  // otherwise the engine would hold a pointer to a destroyed object.
  DrawTarget *const mainCanvas = PreviewCanvasPicture();
  SetPreviewCanvasPicture(&canvas);
  // Two faces of the main window's solid: a triangle and a square behind it, marked form.
  static const int16_t list[] = {-50, -50, 0, 50, -50, 0, 0,  50, 0, -50, -50, 0, 5060,    60, 0,
                                 80,  60,  0, 80, 80,  0, 60, 80, 0, 60,  60,  0, kListEnd};
  std::copy(std::begin(list), std::end(list), &VertexList[kTurnedListOffset]);
  ScreenCentre = {120, 120};
  ViewZoom = 1.0f;
  CurrentSolid = 0;
  PreviewSelectedFace = 1;
  RenderFaces(kPassProjectPreview, kTargetCanvas);
  // Ids are plain face numbers here, without a solid number times 256, and PreviewSelectedFace = 1
  // matches the second one.
  PolyWinding = {1, 1};
  ModelFaceIds = {0, 1};
  RenderFaces(kPassPaint, kTargetCanvas);
  // The triangle has four corner pairs with its closing copy, 8 words, so its 5000 stands at index
  // 8. The square's five pairs follow from index 10, which puts its 5000 at index 20.
  EXPECT_EQ(PreviewPickPolys.size(), 8u + 2 + 10 + 2 + 2);
  EXPECT_EQ(PreviewPickPolys[8], 5000);
  EXPECT_EQ(PreviewPickPolys[9], 0);
  EXPECT_EQ(PreviewPickPolys[20], 5000);
  EXPECT_EQ(PreviewPickPolys[21], 1);
  EXPECT_EQ(ModelPickPolys, (std::vector<int16_t>{kListEnd, 0})) << "the model's list is kept";
  // The face picked on the main window is outlined red (its left edge, at 950 * 60 / 1000 = 57),
  // the other filled.
  EXPECT_EQ(canvas.Pixel(177, 50), qRgb(255, 0, 0) & 0xFFFFFF);
  // This pixel is the point (0, 10), inside the triangle whose projected corners are (-48, -48),
  // (48, -48) and (0, 48).
  EXPECT_EQ(canvas.Pixel(120, 110), qRgb(190, 205, 205) & 0xFFFFFF);
  SetPreviewCanvasPicture(mainCanvas);
}
} // namespace

namespace {
TEST_F(FaceEngine, OffScreenPickCornersStayCorners) {
  // A corner far right of the picture is held below 5000, which would close a polygon.
  ScreenCentre = {0, 0};
  ViewZoom = 1.0f;
  // The y of -40000 maps to pixel 40000, which does not fit the 16-bit list and is held at 32767.
  // Only x needs the lower limit of 4999, because 5000 closes a polygon only in the x position.
  SetScreen({{0, 0}, {7000, 0}, {0, -40000}});
  PolyWinding = {1};
  ModelFaceIds = {256};
  PaintFaces(kTargetModelView);
  EXPECT_EQ(ModelPickPolys,
            (std::vector<int16_t>{0, 0, 4999, 0, 0, 32767, 5000, 256, kListEnd, 0}));
}
} // namespace
