#include <gtest/gtest.h>

#include "view/depth_order.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;
using DepthOrder = ViewTest;

// A closed triangle at depth z, starting with `mark`.
void Triangle(FaceList &l, int z, uint8_t mark, int y = 0) {
  l.push_back({0, y, z, mark});
  l.push_back({10, y, z, kNoMark});
  l.push_back({0, y + 10, z, kNoMark});
  l.push_back({0, y, z, kNoMark});
}

TEST_F(DepthOrder, SortsFarToNearAndNumbersFacesWithinTheirPart) {
  // Part of solid 5: faces at depth 10, 30, 20; part of solid 2: faces at depth 25, 5.
  ViewFaces.clear();
  Triangle(ViewFaces, 10, kNoMark);
  Triangle(ViewFaces, 30, kFaceStart);
  Triangle(ViewFaces, 20, kFaceStart);
  Triangle(ViewFaces, 25, kPartStart);
  Triangle(ViewFaces, 5, kFaceStart);
  PartSolidOrder = {5, 2};
  SortFacesByDepth();
  EXPECT_EQ(ModelFaceIds, (std::vector<int32_t>{1281, 512, 1282, 1280, 513}));
  // The sorted copy: faces in that order, each first point marked but the very first.
  ASSERT_EQ(ViewFacesCopy.size(), 20u);
  const int depths[] = {30, 25, 20, 10, 5};
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(ViewFacesCopy[4 * f].z, depths[f]);
    EXPECT_EQ(ViewFacesCopy[4 * f].mark, f == 0 ? kNoMark : kFaceStart);
    EXPECT_EQ(ViewFacesCopy[4 * f + 1].mark, kNoMark);
  }
  // The part start in the list itself became a face start.
  EXPECT_EQ(ViewFaces[12].mark, kFaceStart);
}

TEST_F(DepthOrder, EqualKeysKeepListOrderInBothDirections) {
  // Mean depths 2.5 and 2.4 both give the key -2 (halves to even), so they tie.
  struct Case {
    int16_t fullMemory, mode;
    std::vector<int32_t> ids;
  } cases[] = {
      {0, 1, {256, 257, 258}}, // far first: the tie keeps its order, depth 1 last
      {1, 2, {258, 256, 257}}, // near first with the depth buffer: depth -1 leads
  };
  for (const Case &c : cases) {
    FullMemoryMode = c.fullMemory;
    DisplayMode = c.mode;
    ViewFaces = {{0, 0, 2},
                 {1, 0, 3},
                 {0, 0, 2},
                 {0, 1, 3},
                 {0, 0, 2}, // 12/5 = 2.4
                 {0, 0, 2, kFaceStart},
                 {1, 0, 3},
                 {0, 1, 3},
                 {0, 0, 2}, // 10/4 = 2.5
                 {0, 0, 1, kFaceStart},
                 {1, 0, 1},
                 {0, 0, 1}};
    if (c.fullMemory)
      ViewFaces[9].z = ViewFaces[10].z = ViewFaces[11].z = -1;
    PartSolidOrder = {1};
    SortFacesByDepth();
    EXPECT_EQ(ModelFaceIds, c.ids) << "full memory " << c.fullMemory;
  }
}

TEST_F(DepthOrder, NearestFirstWithTheDepthBuffer) {
  FullMemoryMode = 1;
  DisplayMode = 2;
  ViewFaces.clear();
  Triangle(ViewFaces, 50, kNoMark);
  Triangle(ViewFaces, -50, kFaceStart);
  PartSolidOrder = {3};
  SortFacesByDepth();
  EXPECT_EQ(ModelFaceIds, (std::vector<int32_t>{769, 768}));
}

TEST_F(DepthOrder, GroundContactMarks) {
  struct Case {
    std::vector<int> lowest; // lowest y of each part, in list order
    int ground;
    std::vector<uint8_t> marks;
  } cases[] = {
      {{-800, -773, -700}, -770, {3, 2, 0}}, // beyond +-770 the floor is -770
      {{-20, -20, -18}, -20, {3, 2, 2}},     // a tie: the earlier part is the lowest
      {{-20, -24, 5}, -24, {0, 3, 0}},
  };
  for (const Case &c : cases) {
    ViewFaces.clear();
    PartSolidOrder.clear();
    for (size_t k = 0; k < c.lowest.size(); ++k) {
      Triangle(ViewFaces, 0, k == 0 ? kNoMark : kPartStart, c.lowest[k]);
      Triangle(ViewFaces, 0, kFaceStart, c.lowest[k] + 40);
      PartSolidOrder.push_back(static_cast<int16_t>(10 + k));
    }
    PartGroundMarks[10] = 3; // from an earlier drawing
    MarkGroundParts();
    EXPECT_EQ(GroundLevel, c.ground);
    for (size_t k = 0; k < c.marks.size(); ++k)
      EXPECT_EQ(PartGroundMarks[10 + k], c.marks[k]) << "part " << k;
  }
}
} // namespace
