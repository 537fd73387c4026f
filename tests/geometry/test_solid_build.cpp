/*
 * Checks how an outline becomes a prism in a solid slot, and how that solid is copied to slot 0,
 * twisted and scaled for use. The builders take the outline from WorkList or Outline3D and the
 * depth from SolidDepth, and write vertices, face records and end marks into rows of SolidTable.
 * PrepareSolidGeometry then reads the slot named by CurrentSolid along with RotAngleX and
 * RotAngleY, so a test must set these after building. Many checks name exact rows, because later
 * records are found by their position.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "geometry/geometry_fixture.h"
#include "geometry/point_lists.h"

namespace {

struct PrismCase {
  std::string name;
  std::vector<Pt> outline;
  std::vector<V3> vertices;
  // For n outline points row6 is 2n + 2 and row9 is n + 2. The faces start at row 53 + 3 * row6,
  // and a record takes its corners plus 9 rows. The triangle gives 53 + 24 = 77, then 12 + 3 * 13
  // + 12 rows, ending at 140.
  int row6, row9, firstFaceRow, faceEndRow;
  std::vector<std::vector<int>> faces;
};

const std::vector<Pt> kTriangle = {{0, 0}, {40, 0}, {0, 40}};
const std::vector<Pt> kSquare = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
const std::vector<Pt> kEll = {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}};

const PrismCase kPrismCases[] = {
    {"Triangle",
     kTriangle,
     {{0, 0, -30}, {40, 0, -30}, {0, 40, -30}, {0, 0, 30}, {40, 0, 30}, {0, 40, 30}},
     8,
     5,
     77,
     140,
     {{1, 2, 3}, {1, 4, 5, 2}, {2, 5, 6, 3}, {3, 6, 4, 1}, {5, 4, 6}}},
    {"Square",
     kSquare,
     {{-20, -20, -30},
      {20, -20, -30},
      {20, 20, -30},
      {-20, 20, -30},
      {-20, -20, 30},
      {20, -20, 30},
      {20, 20, 30},
      {-20, 20, 30}},
     10,
     6,
     83,
     83 + 13 + 4 * 13 + 13,
     {{1, 2, 3, 4}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 8, 4}, {4, 8, 5, 1}, {6, 5, 8, 7}}},
    {"EllShape",
     kEll,
     {{0, 0, -30},
      {40, 0, -30},
      {40, 20, -30},
      {20, 20, -30},
      {20, 40, -30},
      {0, 40, -30},
      {0, 0, 30},
      {40, 0, 30},
      {40, 20, 30},
      {20, 20, 30},
      {20, 40, 30},
      {0, 40, 30}},
     14,
     8,
     95,
     95 + 15 + 6 * 13 + 15,
     {{1, 2, 3, 4, 5, 6},
      {1, 7, 8, 2},
      {2, 8, 9, 3},
      {3, 9, 10, 4},
      {4, 10, 11, 5},
      {5, 11, 12, 6},
      {6, 12, 7, 1},
      {8, 7, 12, 11, 10, 9}}},
};

class PrismLayout : public GeometryTest, public testing::WithParamInterface<PrismCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const PrismCase &c, std::ostream *os) { *os << c.name; }

TEST_P(PrismLayout, VerticesFacesAndRowsAsLaidOut) {
  const PrismCase &c = GetParam();
  BuildPrism(2, c.outline);
  EXPECT_EQ(Vertices(2), c.vertices);
  EXPECT_EQ(SolidTable(2, kRowVertexCapacity), c.row6);
  EXPECT_EQ(SolidTable(2, kRowFaceCount), c.row9);
  EXPECT_EQ(FindFaceRecord(2, 0), c.firstFaceRow);
  EXPECT_EQ(Faces(2), c.faces);
  EXPECT_EQ(SolidTable(2, c.faceEndRow), kFaceListEnd);
  EXPECT_EQ(PointListPos, c.faceEndRow + 1);
}

TEST_P(PrismLayout, NeighbouringFacesHoldTheirSharedEdgeInOppositeDirections) {
  BuildPrism(2, GetParam().outline);
  const auto faces = Faces(2);
  // Counts a directed edge, so a->b and b->a are different. Exactly one of each means that the
  // surface is closed and all faces are wound the same way; the back cap is therefore listed in
  // reverse, as in 5, 4, 6.
  auto countEdge = [&](int a, int b) {
    int count = 0;
    for (const auto &f : faces)
      for (size_t i = 0; i < f.size(); ++i)
        if (f[i] == a && f[(i + 1) % f.size()] == b)
          ++count;
    return count;
  };
  for (const auto &f : faces) {
    for (size_t i = 0; i < f.size(); ++i) {
      const int a = f[i], b = f[(i + 1) % f.size()];
      EXPECT_EQ(countEdge(a, b), 1) << a << "->" << b;
      EXPECT_EQ(countEdge(b, a), 1) << b << "->" << a << " missing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Outlines, PrismLayout, testing::ValuesIn(kPrismCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(GeometryTest, PrismKeepsTheAttributeWordsAndFreeRowsTheSlotHeld) {
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(4, r) = 77;
  BuildPrism(4, kTriangle);
  // GetFaceAttr is not told the slot, so CurrentSolid has to name it.
  CurrentSolid = 4;
  for (int f = 0; f < 5; ++f)
    for (int a = 1; a <= 8; ++a)
      EXPECT_EQ(GetFaceAttr(f, a), 77) << f << "/" << a;
  for (int r = 0; r < kRowVertexCapacity; ++r)
    EXPECT_EQ(SolidTable(4, r), 77);
  EXPECT_EQ(SolidTable(4, kRowTwistX), 77);
  EXPECT_EQ(SolidTable(4, kRowSize), 77);
}

TEST_F(GeometryTest, OutlineOfMoreThanSixteenPointsIsCutAtTheSeventeenthTriple) {
  // 18 triples and no end mark: the 17th is taken as the closing copy.
  for (int k = 0; k < 18; ++k) {
    WorkList[3 * k] = static_cast<int16_t>(k * 5);
    WorkList[3 * k + 1] = static_cast<int16_t>((k * k) % 23);
    WorkList[3 * k + 2] = 0;
  }
  SolidDepth = 30;
  CurrentSolid = 1;
  BuildPrismFromOutline();
  // Sixteen points remain: 2 * 16 + 2 = 34 and 16 + 2 = 18 faces. The records start at 53 + 3 * 34
  // = 155 and take 25 + 16 * 13 + 25 = 258 rows, which puts the end mark at 413.
  EXPECT_EQ(SolidTable(1, kRowVertexCapacity), 34);
  EXPECT_EQ(SolidTable(1, kRowFaceCount), 18);
  EXPECT_EQ(Vertices(1).size(), 32u);
  EXPECT_EQ(Faces(1).size(), 18u);
  EXPECT_EQ(SolidTable(1, 413), kFaceListEnd);
}

TEST_F(GeometryTest, OutlineOfTwoPointsWritesOnlyTheVertexRows) {
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(1, r) = 77;
  BuildPrism(1, {{0, 0}, {40, 0}});
  EXPECT_EQ(Vertices(1), (std::vector<V3>{{0, 0, -30}, {40, 0, -30}}));
  // Two vertices fill rows 50 to 55, so the end triple follows at 56. Too few points for a face
  // means that the back vertices, the counts and the records are not written.
  EXPECT_EQ(SolidTable(1, 56), kListEnd);
  EXPECT_EQ(SolidTable(1, 57), 0);
  EXPECT_EQ(SolidTable(1, 58), 0);
  EXPECT_EQ(SolidTable(1, kRowVertexCapacity), 77);
  EXPECT_EQ(SolidTable(1, kRowFaceCount), 77);
  for (int r = 59; r <= kLastSolidRow; ++r)
    ASSERT_EQ(SolidTable(1, r), 77) << r;
}

TEST_F(GeometryTest, EmptyOutlineWritesOnlyTheEndMark) {
  WorkList[0] = kListEnd;
  CurrentSolid = 1;
  BuildPrismFromOutline();
  EXPECT_EQ(SolidTable(1, kRowFirstVertex), kListEnd);
  EXPECT_EQ(SolidTable(1, kRowVertexCapacity), 0);
}

TEST_F(GeometryTest, DrawnSolidIsBuiltInSlotZeroWithItsPenList) {
  // Canvas points (120, 120), (160, 120), (120, 80) are the model points of kTriangle.
  const int16_t outline[] = {0, 0, 0, 40, 0, 0, 0, 40, 0, 0, 0, 0, kListEnd};
  std::copy(std::begin(outline), std::end(outline), Outline3D);
  SolidDepth = 30;
  CurrentSolid = 0;
  PointListPos = 0;
  BuildDrawnPrism();
  EXPECT_EQ(CurrentSolid, 0);
  EXPECT_EQ(Faces(0), kPrismCases[0].faces);
  // 5 faces, 23 points: the front cap unmarked, every later face's first x marked.
  EXPECT_EQ(PointListPos, 69);
  EXPECT_EQ(VertexList[69], kListEnd);
  const std::vector<int16_t> front(VertexList, VertexList + 12);
  EXPECT_EQ(front, (std::vector<int16_t>{0, 0, -30, 40, 0, -30, 0, 40, -30, 0, 0, -30}));
  // First x of faces 1 to 4: vertices 1, 2, 3 and 5.
  EXPECT_EQ(VertexList[12], 500);
  // A cap takes 12 values and a side 15, so the faces start at 12, 27, 42 and 57. Vertices 2 and 5
  // have x = 40, which is marked as 540.
  EXPECT_EQ(VertexList[27], 540);
  EXPECT_EQ(VertexList[42], 500);
  EXPECT_EQ(VertexList[57], 540);
  // The closing point of a face is its first corner unmarked.
  EXPECT_EQ(VertexList[24], 0);
  EXPECT_EQ(VertexList[54], 0);
}

struct PrepareCase {
  std::string name;
  std::vector<Pt> outline;
  // sizeRow is the percentage above or below full size: 50 scales by 1.5, -50 by 0.5, and 0 leaves
  // the size alone.
  int twistX, twistY, sizeRow;
  std::vector<V3> expected;
};

// The front vertices turn by the twist and the back ones by its opposite, which is why (0, 0, -30)
// and (0, 0, 30) both move to y = 5. Coordinates are rounded after the twist and again after
// scaling: in the second case the first y is 4.895, then 5, then 7.5 and finally 8, whereas
// scaling it unrounded would give 7.34 and 7.
const PrepareCase kPrepareCases[] = {
    {"TwistTenAboutX",
     kTriangle,
     10,
     0,
     0,
     {{0, 5, -30}, {40, 5, -30}, {0, 45, -23}, {0, 5, 30}, {40, 5, 30}, {0, 45, 23}}},
    // Twisted about both axes, then scaled by 1.5: 7.5 -> 8, 4.5 -> 4, -31.5 -> -32.
    {"TwistBothAxesAndSize150",
     kTriangle,
     10,
     20,
     50,
     {{15, 8, -42}, {72, 4, -21}, {15, 66, -32}, {15, 8, 42}, {72, 4, 21}, {15, 66, 32}}},
    // 31 * 1.5 = 46.5 -> 46, 33 * 1.5 = 49.5 -> 50.
    {"Size150RoundsHalvesToEven",
     {{31, 33}, {-31, 33}, {0, -33}},
     0,
     0,
     50,
     {{46, 50, -45}, {-46, 50, -45}, {0, -50, -45}, {46, 50, 45}, {-46, 50, 45}, {0, -50, 45}}},
    {"Size50",
     kSquare,
     0,
     0,
     -50,
     {{-10, -10, -15},
      {10, -10, -15},
      {10, 10, -15},
      {-10, 10, -15},
      {-10, -10, 15},
      {10, -10, 15},
      {10, 10, 15},
      {-10, 10, 15}}},
};

class PrepareGeometry : public GeometryTest, public testing::WithParamInterface<PrepareCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const PrepareCase &c, std::ostream *os) { *os << c.name; }

TEST_P(PrepareGeometry, SlotZeroHoldsTheTwistedAndScaledShape) {
  const PrepareCase &c = GetParam();
  BuildPrism(3, c.outline);
  SolidTable(3, kRowTwistX) = static_cast<int16_t>(c.twistX);
  SolidTable(3, kRowTwistY) = static_cast<int16_t>(c.twistY);
  SolidTable(3, kRowSize) = static_cast<int16_t>(c.sizeRow);
  CurrentSolid = 3;
  // The angles come from these globals, so the caller has to load them from the solid's rows
  // first.
  RotAngleX = SolidTable(3, kRowTwistX);
  RotAngleY = SolidTable(3, kRowTwistY);
  PrepareSolidGeometry();
  EXPECT_EQ(Vertices(0), c.expected);
  EXPECT_EQ(Faces(0), Faces(3));
  EXPECT_EQ(CurrentSolid, 3);
  // The angles stay negated after the back vertices have been turned, so a caller that needs the
  // original twist must load it again.
  EXPECT_EQ(RotAngleX, -c.twistX);
  EXPECT_EQ(RotAngleY, -c.twistY);
  // The stored solid itself is not touched.
  EXPECT_EQ(SolidTable(3, kRowFirstVertex + 2), -30);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrepareGeometry, testing::ValuesIn(kPrepareCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(GeometryTest, PrepareWithoutTwistOrSizeCopiesTheSolidUnchanged) {
  BuildPrism(5, kEll);
  // Different values in each row make a copy from the wrong row visible.
  for (int r = 0; r < kRowVertexCapacity; ++r)
    SolidTable(5, r) = static_cast<int16_t>(r + 1);
  CurrentSolid = 5;
  RotAngleX = RotAngleY = 0;
  PrepareSolidGeometry();
  for (int r = 0; r <= kLastSolidRow; ++r)
    ASSERT_EQ(SolidTable(0, r), SolidTable(5, r)) << r;
}

TEST_F(GeometryTest, PrepareOfAnInvalidSlotChangesNothing) {
  SolidTable(0, kRowFirstVertex) = 12;
  CurrentSolid = -1;
  PrepareSolidGeometry();
  EXPECT_EQ(ProcResult, -1);
  EXPECT_EQ(SolidTable(0, kRowFirstVertex), 12);
}

TEST_F(GeometryTest, PrepareOfASolidWithoutFacesOnlyScales) {
  BuildPrism(6, kSquare);
  // The end mark on the square's first record, row 83, leaves the solid without faces. The twist
  // of 20 is then skipped and the size still applied: (-20, -20, -30) times 1.5 is (-30, -30,
  // -45).
  SolidTable(6, FaceRecordStart(10)) = kFaceListEnd;
  SolidTable(6, kRowTwistX) = 20;
  SolidTable(6, kRowSize) = 50;
  CurrentSolid = 6;
  RotAngleX = 20;
  RotAngleY = 0;
  PrepareSolidGeometry();
  EXPECT_EQ(Vertices(0).front(), (V3{-30, -30, -45}));
}

} // namespace
