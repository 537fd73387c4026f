/*
 * Checks the plane routines: the crossing code of two segments, direction and winding angles, and
 * which way round polygons run. Small tables drive the tests, either through a parameterized suite
 * or through a loop under SCOPED_TRACE. The facing tests put projected polygons into ScreenX and
 * ScreenY, set PointListPos and read the entries from PolyWinding. One long test compares
 * CornerRunIsCounterClockwise with a plain sum of corner values over fixed and random runs.
 * PolyWinding and NearCorner are shared state, so several tests fill them with a stale 7 first to
 * show what a call writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "geometry/geometry_fixture.h"
#include "geometry/plane_geometry.h"

namespace {

struct CrossCase {
  std::string name;
  // Two segments, each as x1, y1, x2, y2: the first four numbers are one segment, the last four
  // the other.
  int c[8];
  int16_t expected;
};

// Two segments on one line are told apart only when they run along an axis: 0-10 and 20-30 give 0,
// 0-10 and 5-15 give -1, while slanted ones give -3 whether they touch, overlap or lie apart. -3
// also stands for slanted edges sharing an end, and -2 for the same segment in either direction.
// With a coordinate of 9001 the answer is 0 although the segments do cross at (0, 0); 9000 is
// still tested.
const CrossCase kCrossCases[] = {
    {"HorizontalEndToEnd", {0, 0, 10, 0, 10, 0, 20, 0}, 0},
    {"HorizontalApart", {0, 0, 10, 0, 20, 0, 30, 0}, 0},
    {"HorizontalOverlap", {0, 0, 10, 0, 5, 0, 15, 0}, -1},
    {"VerticalEndToEnd", {0, 0, 0, 10, 0, 10, 0, 20}, 0},
    {"VerticalOverlap", {0, 0, 0, 10, 0, 5, 0, 15}, -1},
    {"VerticalContainedSharingAnEnd", {0, 0, 0, 10, 0, 0, 0, 5}, -1},
    {"SlantedEndToEnd", {0, 0, 10, 10, 10, 10, 20, 20}, -3},
    {"SlantedOverlap", {0, 0, 10, 10, 5, 5, 15, 15}, -3},
    {"SlantedApartOnOneLine", {0, 0, 10, 10, 20, 20, 30, 30}, -3},
    {"EndPointInsideTheOther", {0, 0, 10, 0, 5, 0, 5, 10}, -1},
    {"SameSegment", {0, 0, 10, 0, 0, 0, 10, 0}, -2},
    {"SameSegmentReversed", {0, 0, 10, 0, 10, 0, 0, 0}, -2},
    {"ConsecutiveEdges", {0, 0, 10, 10, 10, 10, 20, 0}, -3},
    {"ProperCrossing", {0, 0, 10, 10, 0, 10, 10, 0}, -1},
    {"Parallel", {0, 0, 10, 0, 0, 5, 10, 5}, 0},
    {"LinesCrossBeyondTheSegments", {0, 0, 10, 0, 20, -5, 20, 5}, 0},
    {"Coordinate9000StillTested", {-10, 0, 9000, 0, 0, -5, 0, 5}, -1},
    {"Coordinate9001", {-10, 0, 9001, 0, 0, -5, 0, 5}, 0},
    {"CoordinateMinus9001", {-10, 0, 10, 0, 0, -9001, 0, 5}, 0},
};

class SegmentsCrossTable : public testing::TestWithParam<CrossCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const CrossCase &c, std::ostream *os) { *os << c.name; }

TEST_P(SegmentsCrossTable, GivesTheCodeOfTheCase) {
  const int *c = GetParam().c;
  EXPECT_EQ(SegmentsCross(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentsCrossTable, testing::ValuesIn(kCrossCases),
                         [](const auto &info) { return info.param.name; });

TEST(DirectionAngleTest, AxesAndQuadrantsOnAYDownPlane) {
  struct Case {
    int x2, y2;
    float expected;
  };
  // y grows downwards, so the offset (0, -5) points up and gives 90. A vector of length zero has
  // no direction and is expected to give 90 too.
  const Case cases[] = {
      {0, 0, 90.0f},  {5, 0, 0.0f},       {0, -5, 90.0f},     {-5, 0, 180.0f},
      {0, 5, 270.0f}, {5, -5, 45.00002f}, {-5, -5, 135.0f},   {-5, 5, 225.0f},
      {5, 5, 315.0f}, {3, -1, 18.43495f}, {-1, 3, 251.5650f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << ", " << c.y2);
    EXPECT_NEAR(DirectionAngle(7, 3, 7 + c.x2, 3 + c.y2), c.expected, 2e-4);
  }
  // A vector just below the +x axis stays below 360.
  const float a = DirectionAngle(0, 0, 9000, 1);
  EXPECT_LT(a, 360.0f);
  EXPECT_GT(a, 359.99f);
}

TEST_F(GeometryTest, WindingAngleOfASquare) {
  struct Case {
    std::string name;
    bool reversed;
    int px, py;
    int16_t winding, nearCorner;
  };
  // The square lists no closing corner, yet its centre gets a full 360, so the edge back to the
  // first corner is counted. NearCorner becomes 1 within two units on both axes, inside or
  // outside: (2, 2) is near (0, 0) and (-2, 12) near (0, 10), but (3, 2) is not.
  const Case cases[] = {
      {"Centre", false, 5, 5, 360, 0},
      {"CentreReversed", true, 5, 5, -360, 0},
      {"Outside", false, 20, 5, 0, 0},
      {"OutsideReversed", true, -7, -7, 0, 0},
      {"TwoFromACorner", false, 2, 2, 360, 1},
      {"ThreeFromACornerAlongX", false, 3, 2, 360, 0},
      {"NearACornerOutside", false, -2, 12, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> square =
        c.reversed ? std::vector<int16_t>{0, 10, 10, 10, 10, 0, 0, 0, kListEnd}
                   : std::vector<int16_t>{0, 0, 10, 0, 10, 10, 0, 10, kListEnd};
    std::copy(square.begin(), square.end(), WorkList);
    NearCorner = 7;
    EXPECT_EQ(WindingAngle(c.px, c.py), c.winding);
    EXPECT_EQ(NearCorner, c.nearCorner);
  }
}

TEST_F(GeometryTest, FirstEdgeAngleIsCounterClockwiseWithYUp) {
  struct Case {
    int x2, y2;
    int16_t expected;
  };
  const Case cases[] = {
      {10, 0, 0},     {10, 10, 45}, {0, 10, 90},     {-10, 0, 180}, {0, -10, 270},
      {10, -10, 315}, {3, 1, 18},   {9000, -1, 360}, // just below the axis rounds up to 360
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << ", " << c.y2);
    // Four values per point, x, y, z and a zero-based index, as GetFaceVertexList writes them. The
    // offset (3, 1) gives about 18.43 degrees, hence 18.
    const int16_t list[] = {
        4,  -6, 30,      0, static_cast<int16_t>(4 + c.x2), static_cast<int16_t>(-6 + c.y2),
        30, 1,  kListEnd};
    std::copy(std::begin(list), std::end(list), VertexList);
    EXPECT_EQ(FirstEdgeAngle(), c.expected);
  }
}

// Projected polygons: the first corner of each polygon carries +-5000 on x.
void PutScreenList(const std::vector<std::vector<Pt>> &polygons) {
  ScreenX.clear();
  ScreenY.clear();
  for (const auto &poly : polygons) {
    for (size_t k = 0; k < poly.size(); ++k) {
      int x = poly[k].x;
      // The mark follows the sign of x so that the coordinate can be recovered from it: 20 becomes
      // 5020 and -20 would become -5020. Zero has no sign and takes +5000.
      if (k == 0)
        x = x == 0 ? 5000 : x + (x > 0 ? 5000 : -5000);
      ScreenX.push_back(x);
      ScreenY.push_back(poly[k].y);
    }
  }
  ScreenX.push_back(kListEnd);
  ScreenY.push_back(0);
}

struct FacingCase {
  std::string name;
  std::vector<std::vector<Pt>> polygons;
  std::vector<int16_t> modelView, preview;
};

// Counter-clockwise on the screen (y down): down the left side first.
const std::vector<Pt> kCcwSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
const std::vector<Pt> kCwSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

// ShortEdges runs the same way round as kCcwSquare, yet both routines answer 1: its dot products
// are 0, -9 and -9, so no corner is counted by its direction.
const FacingCase kFacingCases[] = {
    {"CounterClockwiseSquare", {kCcwSquare}, {-1}, {-1}},
    {"ClockwiseSquare", {kCwSquare}, {1}, {1}},
    {"TwoPolygons",
     {kCcwSquare, {{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}}},
     {-1, 1},
     {-1, 1}},
    {"TriangleWithClosingCopy", {{{0, 0}, {0, 30}, {30, 30}, {0, 0}}}, {-1}, {-1}},
    // Without its closing copy the preview evaluates only two corners.
    {"TriangleWithoutClosingCopy", {{{0, 0}, {0, 30}, {30, 30}}}, {-1}, {1}},
    // Every dot product within 50: each corner counts as a right angle.
    {"ShortEdges", {{{0, 0}, {0, 3}, {3, 3}, {0, 0}}}, {1}, {1}},
    // A last corner within one unit of the first counts as its closing copy.
    {"NearlyClosed", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {1, 1}}}, {-1}, {-1}},
};

class Facing : public GeometryTest, public testing::WithParamInterface<FacingCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const FacingCase &c, std::ostream *os) { *os << c.name; }

TEST_P(Facing, BothRoutinesGiveTheirEntries) {
  const FacingCase &c = GetParam();
  PutScreenList(c.polygons);
  // Five stale entries are more than a case expects, so the comparison fails if the routine
  // appends or leaves old entries behind.
  PolyWinding.assign(5, 7);
  PointListPos = 0;
  EXPECT_EQ(CalcPolygonWindings(), c.modelView.back());
  EXPECT_EQ(PolyWinding, c.modelView);

  PolyWinding.assign(5, 7);
  PointListPos = 0;
  EXPECT_EQ(CalcPreviewPolygonWindings(), c.preview.back());
  EXPECT_EQ(PolyWinding, c.preview);
}

INSTANTIATE_TEST_SUITE_P(Polygons, Facing, testing::ValuesIn(kFacingCases),
                         [](const auto &info) { return info.param.name; });

// The facing of a run decided from the sum of its corner values, as the run's own test must.
bool CornerSumFacing(const std::vector<PlaneCorner> &p, int n) {
  double sum = 0;
  for (int j = 0; j < n; ++j) {
    const PlaneCorner &a = p[j], &b = p[j + 1];
    // When the run ends with its closing copy, the last corner is p[0] again and the one after it
    // is p[1]. The run must hold at least n + 1 corners, since p[j + 1] is read unchecked.
    const PlaneCorner &c = j + 2 < static_cast<int>(p.size()) ? p[j + 2] : p[1];
    sum += CornerValue(a.x, a.y, b.x, b.y, c.x, c.y);
  }
  return CornerSumIsCounterClockwise(sum, n);
}

TEST(CornerRunTest, DecidesAsTheCornerValueSumOnEdgeAndRandomRuns) {
  constexpr int kBig = 1 << 24;
  // The limit of 50 is probed from both sides: edges (0, 10) and (5, 5) have the dot product 50,
  // edges (0, 51) and (1, 1) have 51.
  std::vector<std::vector<PlaneCorner>> runs = {
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
      {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {1, 1}},
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 1}},
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
      {{0, 0}, {0, 3}, {3, 3}, {0, 0}},
      {{0, 0}, {0, 0}},
      {{4, 4}, {4, 4}, {4, 4}, {4, 4}},
      // Dot products of exactly 50 and 51 at the corners.
      {{0, 0}, {0, 10}, {5, 15}, {15, 15}, {20, 10}, {20, 0}, {0, 0}},
      {{0, 0}, {0, 51}, {1, 52}, {52, 52}, {52, 0}, {0, 0}},
      {{0, 0}, {0, 50}, {1, 51}, {51, 51}, {51, 0}, {0, 0}},
      // A straight continuation, a spike straight back, a repeated corner.
      {{0, 0}, {0, 10}, {0, 20}, {20, 20}, {20, 0}, {0, 0}},
      {{0, 0}, {0, 20}, {0, 10}, {20, 10}, {20, 0}, {0, 0}},
      {{0, 0}, {0, 20}, {0, 20}, {20, 20}, {20, 0}, {0, 0}},
      // A figure of eight and a square gone round twice.
      {{0, 0}, {20, 20}, {20, 0}, {0, 20}, {0, 0}},
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
      // Coordinates at the edge of the size worked exactly.
      {{-kBig + 1, -kBig + 1}, {-kBig + 1, kBig - 1}, {kBig - 1, kBig - 1}, {-kBig + 1, -kBig + 1}},
      {{-kBig, -kBig}, {-kBig, kBig}, {kBig, kBig}, {-kBig, -kBig}},
  };
  // Star polygons going round several times either way, and runs of random corners, with and
  // without their closing copy, at sizes from a few units to past the exact size.
  std::mt19937 rng(20251216);
  // The seed is fixed, but the standard leaves the distribution's algorithm to the library, so the
  // same run number may hold other corners under another standard library.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int radii[] = {4, 30, 300, 5000, kBig - 40, kBig + 40};
  for (int r = 0; r < 60000; ++r) {
    const int m = uniform(1, 24), radius = radii[uniform(0, 5)];
    // radius / 8 is 0 for radius 4; without the max the upper bound would fall below the lower
    // one.
    const int jitter = uniform(0, 2) == 0 ? 0 : uniform(1, std::max(1, radius / 8));
    std::vector<PlaneCorner> p;
    if (uniform(0, 3) != 0) {
      const int turns = uniform(-3, 3);
      const double start = uniform(0, 359) * M_PI / 180;
      for (int k = 0; k < m; ++k) {
        // Zero turns would put the corners on one spot, so it counts as one turn; negative values
        // go round the other way.
        const double a = start + 2 * M_PI * (turns == 0 ? 1 : turns) * k / m;
        p.push_back(
            {static_cast<int>(std::lround(radius * std::cos(a))) + uniform(-jitter, jitter),
             static_cast<int>(std::lround(radius * std::sin(a))) + uniform(-jitter, jitter)});
      }
    } else {
      for (int k = 0; k < m; ++k)
        p.push_back({uniform(-radius, radius), uniform(-radius, radius)});
    }
    // A copied corner next to its original makes an edge of length zero. With m = 1 the range (1,
    // 0) would be invalid.
    if (uniform(0, 9) == 0 && m > 1)
      p[uniform(1, m - 1)] = p[uniform(0, m - 1)];
    switch (uniform(0, 3)) {
    case 0:
      break;
    case 1:
      p.push_back({p[0].x + uniform(-1, 1), p[0].y + uniform(-1, 1)});
      break;
    default:
      p.push_back(p[0]);
    }
    runs.push_back(p);
  }
  int counterClockwise = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const std::vector<PlaneCorner> &p = runs[i];
    const int count = static_cast<int>(p.size());
    if (count < 2)
      continue;
    // The third length varies with i between 1 and count - 1, so CornerSumFacing stays inside the
    // run. The check above also keeps count - 1 from being a zero divisor.
    for (int n : {std::min(count - 1, 19), count - 1, 1 + static_cast<int>(i % (count - 1))}) {
      const bool expected = CornerSumFacing(p, n);
      ASSERT_EQ(CornerRunIsCounterClockwise(p.data(), count, n), expected)
          << "run " << i << " of " << count << " corners, n " << n;
      counterClockwise += expected;
    }
  }
  // Both answers are well represented.
  EXPECT_GT(counterClockwise, 10000);
  // 60,018 runs with up to three checks each make at most 180,054. The bounds catch inputs so
  // one-sided that a fixed answer would nearly pass.
  EXPECT_LT(counterClockwise, 160000);
}

TEST_F(GeometryTest, FacingOfAnEmptyListWritesNothing) {
  PutScreenList({});
  PolyWinding.assign(3, 7);
  PointListPos = 0;
  CalcPolygonWindings();
  EXPECT_TRUE(PolyWinding.empty());
  PolyWinding.assign(3, 7);
  CalcPreviewPolygonWindings();
  EXPECT_TRUE(PolyWinding.empty());
}

TEST_F(GeometryTest, FacingStartsAtPointListPos) {
  PutScreenList({kCwSquare, kCcwSquare});
  PointListPos = 5; // the second polygon
  CalcPolygonWindings();
  EXPECT_EQ(PolyWinding, std::vector<int16_t>{-1});
  // PointListPos is not set again, so the first routine must have left it at 5.
  CalcPreviewPolygonWindings();
  EXPECT_EQ(PolyWinding, std::vector<int16_t>{-1});
}

} // namespace
