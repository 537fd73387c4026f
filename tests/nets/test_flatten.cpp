// Laying single faces flat: corner positions, orientation and the list layout.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "nets/flatten.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"

namespace {

struct Corner {
  int x, y, z, vertex;
};

std::vector<int16_t> CornerList(const std::vector<Corner> &corners) {
  std::vector<int16_t> run;
  for (const Corner &c : corners) {
    run.push_back(static_cast<int16_t>(c.x));
    run.push_back(static_cast<int16_t>(c.y));
    run.push_back(static_cast<int16_t>(c.z));
    run.push_back(static_cast<int16_t>(c.vertex));
  }
  run.push_back(kListEnd);
  return run;
}

std::vector<int> Flattened(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i)
    out.push_back(FlatFaces.Get(i));
  return out;
}

struct FlattenCase {
  const char *name;
  std::vector<Corner> corners;
  std::vector<int> expected; // triples, the closing triple and 9999
  int sign;
};

TEST(FlattenFace, LaysCornersAtTheirTrueAnglesFromTheFirstEdge) {
  const std::vector<FlattenCase> cases = {
      {"square",
       {{0, 0, 0, 4}, {10, 0, 0, 5}, {10, 10, 0, 6}, {0, 10, 0, 7}},
       {4, 0, 0, 5, 10, 0, 6, 10, -10, 7, 0, -10, 4, 0, 0, 9999},
       1},
      {"square as a front cap",
       {{0, 0, 0, 0}, {10, 0, 0, 1}, {10, 10, 0, 2}, {0, 10, 0, 3}},
       {0, 0, 0, 1, 10, 0, 2, 10, -10, 3, 0, -10, 0, 0, 0, 9999},
       1},
      {"front cap the other way round turns towards positive y",
       {{0, 0, 0, 0}, {0, 10, 0, 1}, {10, 10, 0, 2}, {10, 0, 0, 3}},
       {0, 0, 0, 1, 10, 0, 2, 10, 10, 3, 0, 10, 0, 0, 0, 9999},
       -1},
      {"back cap pattern takes its sign from the normal",
       {{0, 0, 0, 6}, {0, 10, 0, 5}, {10, 10, 0, 8}, {10, 0, 0, 7}},
       {6, 0, 0, 5, 10, 0, 8, 10, 10, 7, 0, 10, 6, 0, 0, 9999},
       -1},
      {"triangle",
       {{0, 0, 0, 7}, {10, 0, 0, 8}, {0, 10, 0, 9}},
       {7, 0, 0, 8, 10, 0, 9, 0, -10, 7, 0, 0, 9999},
       1},
      {"collinear start takes the first real turn",
       {{0, 0, 0, 4}, {10, 0, 0, 5}, {20, 0, 0, 6}, {20, 10, 0, 7}, {0, 10, 0, 8}},
       {4, 0, 0, 5, 10, 0, 6, 20, 0, 7, 20, -10, 8, 0, -10, 4, 0, 0, 9999},
       1},
      {"face upright in the x-z plane",
       {{0, 0, 0, 4}, {0, 0, 30, 5}, {40, 0, 30, 6}, {40, 0, 0, 7}},
       {4, 0, 0, 5, 30, 0, 6, 30, -40, 7, 0, -40, 4, 0, 0, 9999},
       1},
      {"rounding carries from corner to corner",
       {{0, 0, 0, 4}, {3, 0, 0, 5}, {4, 1, 0, 6}, {5, 2, 0, 7}, {0, 2, 0, 8}},
       // 45-degree steps of length 1.414 land at (4, -1) and then (5, -2) after rounding.
       {4, 0, 0, 5, 3, 0, 6, 4, -1, 7, 5, -2, 8, 0, -2, 4, 0, 0, 9999},
       1},
  };
  for (const FlattenCase &c : cases) {
    SCOPED_TRACE(c.name);
    ResetNetState();
    FlatFacesPos = 0;
    const std::vector<int16_t> run = CornerList(c.corners);
    const int endMark = FlattenCornerRun(run.data(), static_cast<int>(run.size()));
    EXPECT_EQ(endMark, 4 * static_cast<int>(c.corners.size()));
    EXPECT_EQ(FlatFacesPos, static_cast<int>(c.expected.size()));
    EXPECT_EQ(Flattened(0, FlatFacesPos), c.expected);
    EXPECT_EQ(FlatFaceSign, c.sign);
  }
}

TEST(FlattenFace, NextFaceFollowsTheEndMarkDirectly) {
  ResetNetState();
  FlatFacesPos = 0;
  const auto tri = CornerList({{0, 0, 0, 7}, {10, 0, 0, 8}, {0, 10, 0, 9}});
  FlattenCornerRun(tri.data(), static_cast<int>(tri.size()));
  FlattenCornerRun(tri.data(), static_cast<int>(tri.size()));
  EXPECT_EQ(FlatFacesPos, 26);
  EXPECT_EQ(FlatFaces.Get(12), kCornerListEnd);
  EXPECT_EQ(FlatFaces.Get(13), 7);
  EXPECT_EQ(FlatFaces.Get(25), kCornerListEnd);
}

TEST(FlattenFace, UnsafeInputGivesAFaceTheUnfolderRefuses) {
  // A corner far beyond the 16-bit range after flattening, and a corner on top of the one
  // before it (no direction): neither may produce a wrapped or undefined position.
  ResetNetState();
  FlatFacesPos = 0;
  const auto far = CornerList({{-30000, 0, 0, 4}, {30000, 0, 0, 5}, {30000, 30000, 0, 6}});
  FlattenCornerRun(far.data(), static_cast<int>(far.size()));
  EXPECT_EQ(FlatFaces.Get(3), kUnplaceableCorner);

  ResetNetState();
  FlatFacesPos = 0;
  const auto doubled = CornerList({{0, 0, 0, 4}, {10, 0, 0, 5}, {10, 0, 0, 6}, {0, 10, 0, 7}});
  FlattenCornerRun(doubled.data(), static_cast<int>(doubled.size()));
  EXPECT_EQ(Flattened(0, 16),
            (std::vector<int>{4, 0, 0, 5, 10, 0, 6, 10, 0, 7, 0, -10, 4, 0, 0, 9999}));

  // A run without its end mark stops at the data's end.
  ResetNetState();
  FlatFacesPos = 0;
  std::vector<int16_t> cut = CornerList({{0, 0, 0, 4}, {10, 0, 0, 5}, {10, 10, 0, 6}});
  cut.pop_back();
  EXPECT_EQ(FlattenCornerRun(cut.data(), static_cast<int>(cut.size())), 12);
}

// Every edge but the closing one is laid at its true length, so a twisted solid (whose side
// faces are not flat) keeps its edge lengths within the rounding of its corners.
TEST(FlattenFace, TwistedSolidKeepsItsEdgeLengths) {
  ResetNetState();
  netfix::BuildPrism(1, netfix::RegularOutline(6, 50), 30);
  const int n = 6;
  // Twist 20 degrees about x and -15 about y, size 120 %.
  SolidTable(1, kRowTwistX) = 20;
  SolidTable(1, kRowTwistY) = -15;
  SolidTable(1, kRowSize) = 20;
  CurrentSolid = 1;
  RotAngleX = 20;
  RotAngleY = -15;
  PrepareSolidGeometry();
  CurrentSolid = 0;
  ASSERT_NE(SolidTable(0, kRowFirstVertex + 2), -30); // the front cap is no longer flat in z
  for (int face = 0; face < n + 2; ++face) {
    SCOPED_TRACE(face);
    FlatFacesPos = 0;
    PointListPos = 0;
    GetFaceVertexList(face);
    const std::vector<int16_t> run(VertexList, VertexList + PointListPos + 1);
    PointListPos = 0;
    FlattenFace();
    EXPECT_EQ(PointListPos, static_cast<int>(run.size()) - 1);
    const int corners = static_cast<int>(run.size() - 1) / 4;
    for (int k = 0; k + 1 < corners; ++k) {
      const double dx3 = run[4 * k + 4] - run[4 * k], dy3 = run[4 * k + 5] - run[4 * k + 1],
                   dz3 = run[4 * k + 6] - run[4 * k + 2];
      const double dx2 = FlatFaces.Get(3 * k + 4) - FlatFaces.Get(3 * k + 1);
      const double dy2 = FlatFaces.Get(3 * k + 5) - FlatFaces.Get(3 * k + 2);
      EXPECT_NEAR(std::hypot(dx2, dy2), std::sqrt(dx3 * dx3 + dy3 * dy3 + dz3 * dz3), 1.0)
          << "edge " << k;
    }
  }
}

} // namespace
