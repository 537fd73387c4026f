// Unfolding whole solids: placing order, net coordinates, extent, tabs, the face limit,
// overlapping nets and face lists that cannot be laid out.
#include <gtest/gtest.h>

#include <vector>

#include "core/model_store.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "nets/unfold.h"

namespace {

const netfix::Outline kSquare{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
// An L: the corner at (-20, -20) is re-entrant, so the side faces that meet there cannot
// both lie beside the front cap in the net.
const netfix::Outline kEll{{-40, -40}, {40, -40}, {40, -20}, {-20, -20}, {-20, 40}, {-40, 40}};

std::vector<int> PlacedSolidFaces() {
  std::vector<int> faces;
  for (int i = 0; PlacedFaces.Get(i) != 0; ++i)
    faces.push_back(FlatFaceSource.Get(PlacedFaces.Get(i)));
  return faces;
}

// (vertex, x, y) of the net face that is the solid's face `face`.
std::vector<int> NetFace(int face) {
  for (int k = 1; k < FaceStart.Get(0); ++k) {
    if (FlatFaceSource.Get(k) != face)
      continue;
    std::vector<int> out;
    for (int p = FaceStart.Get(k); NetCoords.Get(p) != kCornerListEnd; p += 3)
      for (int i = 0; i < 3; ++i)
        out.push_back(NetCoords.Get(p + i));
    return out;
  }
  return {};
}

int TabsDrawn(int root, int faceLimitLess = 1) {
  netfix::RecordingPicture picture;
  const int faces = netfix::FlattenForRoot(root);
  TabPass = 1;
  UnfoldSolidNet(static_cast<int16_t>(faces - faceLimitLess), 1, 0, 99);
  TabPass = 0;
  return static_cast<int>(picture.surface.lines.size()) / 18;
}

class Unfold : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetNetState();
  }
};

TEST_F(Unfold, CubeFromTheFirstSideFace) {
  netfix::BuildPrism(1, kSquare, 20);
  netfix::UnfoldFromRoot(1, 0);
  EXPECT_EQ(NetOverlap, 0);
  // The root's edges first (side 4, back cap, side 2, front cap), then side 3 from side 4.
  EXPECT_EQ(PlacedSolidFaces(), (std::vector<int>{1, 4, 5, 2, 0, 3}));
  EXPECT_EQ(NetFace(1), (std::vector<int>{0, 0, 0, 4, 40, 0, 5, 40, -40, 1, 0, -40, 0, 0, 0}));
  EXPECT_EQ(NetFace(2),
            (std::vector<int>{1, 0, -40, 5, 40, -40, 6, 40, -80, 2, 0, -80, 1, 0, -40}));
  EXPECT_EQ(NetFace(4), (std::vector<int>{3, 0, 40, 7, 40, 40, 4, 40, 0, 0, 0, 0, 3, 0, 40}));
  EXPECT_EQ(NetFace(3), (std::vector<int>{2, 0, 80, 6, 40, 80, 7, 40, 40, 3, 0, 40, 2, 0, 80}));
  EXPECT_EQ(NetFace(0), (std::vector<int>{0, 0, 0, 1, 0, -40, 2, -40, -40, 3, -40, 0, 0, 0, 0}));
  EXPECT_EQ(NetFace(5), (std::vector<int>{5, 40, -40, 4, 40, 0, 7, 80, 0, 6, 80, -40, 5, 40, -40}));
  // The extent includes the tab on side 2's far edge (15 long at 38 degrees: 12 beyond it).
  EXPECT_EQ(NetBounds.MinX, -40);
  EXPECT_EQ(NetBounds.MinY, -92);
  EXPECT_EQ(NetBounds.MaxX, 80);
  EXPECT_EQ(NetBounds.MaxY, 80);
  // Twelve edges, five of them folds: seven cut edges, one tab each.
  EXPECT_EQ(TabsDrawn(1), 7);
}

TEST_F(Unfold, FaceLimitStopsTheUnfoldingAtTheRoot) {
  netfix::BuildPrism(1, kSquare, 20);
  const int faces = netfix::FlattenForRoot(1);
  struct Case {
    int limit;
    std::vector<int> placed;
    int tabs;
  };
  // Limit 2: the root's four neighbours come in, but no neighbour of theirs; all the root's
  // edges are folds. Limit 1: the root stays alone and nothing gets a tab.
  for (const Case &c : {Case{2, {1, 4, 5, 2, 0}, 0}, Case{1, {1}, 0}}) {
    SCOPED_TRACE(c.limit);
    UnfoldSolidNet(static_cast<int16_t>(c.limit), 0, 0, 99);
    EXPECT_EQ(NetOverlap, 0);
    EXPECT_EQ(PlacedSolidFaces(), c.placed);
    EXPECT_EQ(TabsDrawn(1, faces - c.limit), c.tabs);
  }
}

TEST_F(Unfold, OverlappingNetIsRefusedAndAnotherRootIsClean) {
  netfix::BuildPrism(1, kEll, 30);
  struct Case {
    int root;
    int overlap;
  };
  for (const Case &c : {Case{1, 0}, Case{3, 255}, Case{4, 255}, Case{5, 0}}) {
    SCOPED_TRACE(c.root);
    netfix::UnfoldFromRoot(c.root, 0);
    EXPECT_EQ(NetOverlap, c.overlap);
  }
  // The face that overlapped is the last one placed, and it is drawn all the same.
  netfix::RecordingPicture picture;
  netfix::UnfoldFromRoot(3, 1);
  EXPECT_EQ(PlacedSolidFaces(), (std::vector<int>{3, 2, 7, 4}));
  EXPECT_EQ(picture.surface.polygons.size(), 4u);
}

TEST_F(Unfold, EveryPrismOfTheEditorUnfoldsCleanlyFromEveryRoot) {
  // Convex prisms of 3 to 16 corners; 13 corners and more exceed the lists the editor's solids
  // fill, so this also runs the lists past their old sizes.
  for (int n = 3; n <= 16; ++n) {
    SCOPED_TRACE(n);
    netfix::BuildPrism(1, netfix::RegularOutline(n, 60), 30);
    for (int root = 1; root <= n; ++root) {
      netfix::UnfoldFromRoot(root, 0);
      EXPECT_EQ(NetOverlap, 0) << "root " << root;
      EXPECT_EQ(PlacedSolidFaces().size(), static_cast<size_t>(n + 2));
    }
  }
}

TEST_F(Unfold, EdgeSharedByTwoFacesAttachesTheLowerIndex) {
  // Faces 2 and 3 both hold the root's first edge reversed; face 3 shares nothing else, so it
  // is left out without an error. Face 2 is turned by 180 degrees onto the far side.
  const std::vector<int> list{0, 0, 0,  1,  10, 0, 2,   0,   -10, 0, 0,    0,       9999, 1,
                              0, 0, 0,  10, 0,  3, 0,   -10, 1,   0, 0,    9999,    1,    0,
                              0, 0, 10, 0,  4,  0, -10, 1,   0,   0, 9999, kListEnd};
  for (size_t i = 0; i < list.size(); ++i)
    FlatFaces[static_cast<int>(i)] = static_cast<int16_t>(list[i]);
  for (int k = 1; k <= 3; ++k)
    FlatFaceSource[k] = static_cast<int16_t>(k);
  UnfoldSolidNet(9, 0, 0, 99);
  EXPECT_EQ(NetOverlap, 0);
  EXPECT_EQ(PlacedSolidFaces(), (std::vector<int>{1, 2}));
  EXPECT_EQ(NetFace(2), (std::vector<int>{1, 10, 0, 0, 0, 0, 3, 10, 10, 1, 10, 0}));
}

TEST_F(Unfold, RotateFaceTurnsAboutTheNetOrigin) {
  const std::vector<int> face{0, 0, 0, 1, 10, 0, 2, 10, -5, 0, 0, 0, 9999};
  for (size_t i = 0; i < face.size(); ++i)
    FlatFaces[static_cast<int>(i)] = static_cast<int16_t>(face[i]);
  struct Case {
    float angle;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 0, 1, 10, 0, 2, 10, -5, 0, 0, 0, 9999}},
      {180, {0, 0, 0, 1, -10, 0, 2, -10, 5, 0, 0, 0, 9999}},
      {90, {0, 0, 0, 1, 0, 10, 2, 5, 10, 0, 0, 0, 9999}},
      {-90, {0, 0, 0, 1, 0, -10, 2, -5, -10, 0, 0, 0, 9999}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.angle);
    EdgeAngle = c.angle;
    RotateFace(0);
    std::vector<int> got;
    for (int i = 0; i < 13; ++i)
      got.push_back(NetCoords.Get(i));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(Unfold, FaceListsThatCannotBeLaidOutAreReportedAsOverlapping) {
  const std::vector<int> square{0, 0, 0, 1, 10, 0, 2, 10, -10, 3, 0, -10, 0, 0, 0, 9999};
  auto with = [&](std::vector<int> tail) {
    std::vector<int> v = square;
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  struct Case {
    const char *name;
    std::vector<int> list;
  };
  const std::vector<Case> cases = {
      {"no faces", {kListEnd}},
      {"no end mark", square},
      {"face of two corners", with({4, 0, 0, 5, 10, 0, 4, 0, 0, 9999, kListEnd})},
      {"face not closed by its first corner",
       with({1, 0, 0, 0, 10, 0, 5, 5, 5, 6, 0, 0, 9999, kListEnd})},
      {"corner that could not be flattened",
       with({1, 0, 0, -1, 0, 0, 5, 5, 5, 1, 0, 0, 9999, kListEnd})},
      {"vertex index among the list marks",
       with({1, 0, 0, 0, 10, 0, 7777, 5, 5, 1, 0, 0, 9999, kListEnd})},
      {"corner too far for the fixed-point turn",
       {0, 0, 0, 1, 2000, 0, 2, 2000, -10, 0, 0, 0, 9999, kListEnd}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FlatFaces.Clear();
    for (size_t i = 0; i < c.list.size(); ++i)
      FlatFaces[static_cast<int>(i)] = static_cast<int16_t>(c.list[i]);
    FlatFaceSource[1] = 1;
    FlatFaceSource[2] = 2;
    UnfoldSolidNet(9, 0, 0, 99);
    EXPECT_EQ(NetOverlap, 255);
    EXPECT_EQ(CurrentSolid, 0);
  }
}

TEST_F(Unfold, SolidsFromFilesAreCheckedBeforeTheyAreListed) {
  netfix::BuildPrism(1, kSquare, 20);
  const int faceStart = FaceRecordStart(SolidTable(1, kRowVertexCapacity));
  struct Case {
    const char *name;
    int row; // -1: none, -2: the face records run on to the end of the slot
    int value;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"as built", -1, 0, true},
      {"vertex number 0", faceStart + 1, 0, false},
      {"vertex number past the last vertex", faceStart + 2, 9, false},
      {"face of two corners", faceStart, 2, false},
      {"face count that disagrees", kRowFaceCount, 7, false},
      {"face records without their end", -2, 0, false},
      {"vertex capacity beyond the slot", kRowVertexCapacity, 300, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    netfix::BuildPrism(1, kSquare, 20);
    if (c.row >= 0)
      SolidTable(1, c.row) = static_cast<int16_t>(c.value);
    // Triangles of vertex 3 from the end mark on, to the end of the slot.
    if (c.row == -2)
      for (int r = faceStart + 6 * 13; r <= kLastSolidRow; ++r)
        SolidTable(1, r) = 3;
    EXPECT_EQ(SolidCanUnfold(1), c.usable);
  }
  netfix::BuildPrism(2, netfix::RegularOutline(16, 60), 30);
  EXPECT_TRUE(SolidCanUnfold(2));
  EXPECT_FALSE(SolidCanUnfold(-1));
  EXPECT_FALSE(SolidCanUnfold(kSolidSlots));
}

} // namespace
