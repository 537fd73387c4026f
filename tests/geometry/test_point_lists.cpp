/*
 * Checks the point lists made from a solid's faces: reading a face's corners, building the outline
 * list, turning it, and sorting its polygons by depth. The routines take few arguments and work on
 * globals, so each test fills VertexList or a solid slot, sets PointListPos and the mode
 * variables, makes the call and inspects the same globals. A list is a flat run of points closed
 * by kListEnd, and a mark added to the first x of a polygon tells where it starts. Turning reads
 * the list at PointListPos and writes its copy further up in VertexList, from 12000 for a list at
 * 0, where the depth sort tests place their input.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "geometry/geometry_fixture.h"
#include "geometry/point_lists.h"

namespace {

const std::vector<Pt> kTriangle = {{0, 0}, {40, 0}, {0, 40}};

std::vector<int16_t> ListAt(int from, int count) {
  return std::vector<int16_t>(VertexList + from, VertexList + from + count);
}

void PutList(int at, const std::vector<int16_t> &values) {
  std::copy(values.begin(), values.end(), VertexList + at);
}

// --- Face lists ---

TEST_F(GeometryTest, FaceVertexListGivesCornersWithZeroBasedIndexes) {
  BuildPrism(1, kTriangle);
  CurrentSolid = 1;
  PointListPos = 8;
  ProcResult = 5;
  EXPECT_TRUE(GetFaceVertexList(1)); // corners 1, 4, 5, 2
  // Four values per corner: x, y, z and the vertex number less one, so corner 4 at (0, 0, 30) is
  // stored with 3. Sixteen values from position 8 put the end mark at 24, and PointListPos stops
  // on it. ProcResult keeps its 5, as success does not reset it.
  EXPECT_EQ(ListAt(8, 17), (std::vector<int16_t>{0, 0, -30, 0, 0, 0, 30, 3, 40, 0, 30, 4, 40, 0,
                                                 -30, 1, kListEnd}));
  EXPECT_EQ(PointListPos, 24);
  EXPECT_EQ(ProcResult, 5);
}

TEST_F(GeometryTest, FaceVertexListRefusesAbsentAndDamagedFaces) {
  struct Case {
    std::string name;
    int face;
    int badCornerRow; // row of a corner word to damage, 0 = none
    int16_t badValue;
  };
  const Case cases[] = {
      {"OnePastTheBackCap", 5, 0, 0},
      {"Negative", -1, 0, 0},
      {"VertexNumberZero", 0, 78, 0},
      {"VertexBeyondTheSlot", 0, 78, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because the damage done by the previous one would otherwise
    // remain.
    BuildPrism(1, kTriangle);
    if (c.badCornerRow)
      SolidTable(1, c.badCornerRow) = c.badValue;
    std::fill(VertexList, VertexList + 40, int16_t{11});
    CurrentSolid = 1;
    PointListPos = 0;
    ProcResult = 0;
    EXPECT_FALSE(GetFaceVertexList(c.face));
    EXPECT_EQ(ProcResult, -1);
    EXPECT_EQ(PointListPos, 0);
    // A refused face leaves no partial output, not even the corners ahead of the bad one.
    EXPECT_EQ(ListAt(0, 40), std::vector<int16_t>(40, 11));
  }
}

TEST_F(GeometryTest, OutlineListStopsAtADamagedRecord) {
  BuildPrism(1, kTriangle);
  SolidTable(1, 90) = 999; // second corner of face 1
  CurrentSolid = 1;
  PointListPos = 0;
  BuildFaceOutlineList();
  EXPECT_EQ(ProcResult, -1);
  EXPECT_EQ(PointListPos, 12); // only the front cap with its closing point
}

TEST_F(GeometryTest, OutlineListMarksEveryFaceWhenNotStartingAtZero) {
  BuildPrism(1, kTriangle);
  CurrentSolid = 1;
  PointListPos = 3;
  BuildFaceOutlineList();
  // 23 points of three values: two caps of 3 + 1 points and three sides of 4 + 1. From position 0
  // the first face would stay unmarked; from 3 it gets the mark as well.
  EXPECT_EQ(PointListPos, 3 + 69);
  EXPECT_EQ(VertexList[3], 500); // vertex 1 at x = 0
  EXPECT_EQ(VertexList[12], 0);  // its closing copy unmarked
}

// --- Turning ---

struct TurnCase {
  std::string name;
  int angleX, angleY;
  V3 in, out;
};

const TurnCase kTurnCases[] = {
    {"NoTurn", 0, 0, {17, -4, 9}, {17, -4, 9}},
    {"XNinetyY", 90, 0, {0, 10, 0}, {0, 0, 10}},
    {"XNinetyZ", 90, 0, {0, 0, 10}, {0, -10, 0}},
    {"YNinetyX", 0, 90, {10, 0, 0}, {0, 0, 10}},
    {"YNinetyZ", 0, 90, {0, 0, 10}, {-10, 0, 0}},
    {"XTen", 10, 0, {0, 0, -30}, {0, 5, -30}},
    {"Both30And45", 30, 45, {100, 50, -20}, {85, 15, 74}},
    {"BothMinus20And200", -20, 200, {-37, 81, 55}, {54, 63, -64}},
    {"Both45AndMinus30", 45, -30, {140, -140, 100}, {171, -111, -87}},
    // The depth after the first turn is kept in single precision: z comes out as exactly -37.5 and
    // rounds to -38 (a double intermediate would give -37.49... and -37).
    {"SingleIntermediate", 30, 30, {0, -30, -30}, {15, -13, -38}},
};

class TurnPoints : public GeometryTest, public testing::WithParamInterface<TurnCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const TurnCase &c, std::ostream *os) { *os << c.name; }

TEST_P(TurnPoints, TurnedPointIsRoundedFromSinglePrecision) {
  const TurnCase &c = GetParam();
  PutList(0, {static_cast<int16_t>(c.in.x), static_cast<int16_t>(c.in.y),
              static_cast<int16_t>(c.in.z), kListEnd});
  RotAngleX = static_cast<int16_t>(c.angleX);
  RotAngleY = static_cast<int16_t>(c.angleY);
  PointListPos = 0;
  RotatePointList();
  EXPECT_EQ((V3{VertexList[12000], VertexList[12001], VertexList[12002]}), c.out);
  EXPECT_EQ(VertexList[12003], kListEnd);
  EXPECT_EQ(PointListPos, 3);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnPoints, testing::ValuesIn(kTurnCases),
                         [](const auto &info) { return info.param.name; });

struct MarkCase {
  std::string name;
  int keepRaw;
  int angleY;
  int16_t x;
  int16_t turnedX;
};

// In the source, 500 on the magnitude of x is the pen-up mark and 15000 the align mark; the turned
// list carries 5000 for either or both. So -15520 is -20 with both marks and becomes -5020. With
// KeepRawCoords set, 500 is part of the coordinate: 520 stays 520, and 15520 loses its 15000,
// keeps 520 and becomes 5520.
const MarkCase kMarkCases[] = {
    {"PenUp", 0, 0, 520, 5020},
    {"PenUpNegative", 0, 0, -520, -5020},
    {"PenUpAtZero", 0, 0, 500, 5000},
    {"AlignMarkAndPenUp", 0, 0, -15520, -5020},
    {"AlignMarkAtZero", 0, 0, 15000, 5000},
    {"Unmarked", 0, 0, 499, 499},
    {"RawCoordinateKept", 1, 0, 520, 520},
    {"RawKeepsOnlyTheAlignMark", 1, 0, 15520, 5520},
    // Turned by 90 degrees about y the x of (10, 0, 0) becomes 0: the mark alone remains.
    {"TurnedToZero", 0, 90, 510, 5000},
};

class MarkedPoints : public GeometryTest, public testing::WithParamInterface<MarkCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.name; }

TEST_P(MarkedPoints, MarksAreStrippedBeforeAndCarriedAfterTheTurn) {
  const MarkCase &c = GetParam();
  PutList(0, {c.x, 0, 0, kListEnd});
  KeepRawCoords = static_cast<uint8_t>(c.keepRaw);
  RotAngleX = 0;
  RotAngleY = static_cast<int16_t>(c.angleY);
  PointListPos = 0;
  RotatePointList();
  EXPECT_EQ(VertexList[12000], c.turnedX);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkedPoints, testing::ValuesIn(kMarkCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(GeometryTest, FrameTestOnlyForShiftedPointsBeyond760) {
  struct Case {
    std::string name;
    int shiftMode, inFrame, shiftY;
    int16_t turnedY, inFrameAfter;
  };
  // The point's y is 10, so a shift of 750 gives 760, still inside, and 751 gives 761, outside.
  // InFrame drops to -1 only if it was 1 and the shift was applied; a 0 stays 0.
  const Case cases[] = {
      {"Inside", 1, 1, 750, 760, 1},     {"Outside", 1, 1, 751, 761, -1},
      {"NotTesting", 1, 0, 751, 761, 0}, {"RendererModeNeitherShiftsNorTests", 99, 1, 751, 10, 1},
      {"NoShift", 0, 1, 800, 10, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PutList(0, {0, 10, 0, kListEnd});
    RotAngleX = RotAngleY = 0;
    PartShiftMode = static_cast<int16_t>(c.shiftMode);
    PartShiftX = 3;
    PartShiftY = static_cast<int16_t>(c.shiftY);
    PartShiftZ = -2;
    InFrame = static_cast<int16_t>(c.inFrame);
    PointListPos = 0;
    RotatePointList();
    EXPECT_EQ(VertexList[12001], c.turnedY);
    EXPECT_EQ(InFrame, c.inFrameAfter);
  }
}

TEST_F(GeometryTest, TurningAListFromAnOffsetCarriesTheFourthValue) {
  PutList(100, {0, 10, 0, 7, 520, 0, 0, 9, kListEnd});
  // With this set, points are four values long and the fourth passes through unturned. If the
  // stride stayed at three, the 520 would not be read as an x and would miss its mark.
  CarryVertexIndex = 1;
  RotAngleX = 90;
  RotAngleY = 0;
  RotSinY = 0.25f; // the y angle is 0, so its sine stays as it was
  PointListPos = 100;
  RotatePointList();
  EXPECT_EQ(ListAt(12100, 9), (std::vector<int16_t>{0, 0, 10, 7, 5020, 0, 0, 9, kListEnd}));
  EXPECT_EQ(PointListPos, 108);
  EXPECT_FLOAT_EQ(RotSinX, 1.0f);
  EXPECT_EQ(RotSinY, 0.25f);
}

TEST_F(GeometryTest, TurningStopsAtTheEndOfTheList) {
  // A list without an end mark near the top of the source region: the turned copy still ends inside
  // VertexList.
  std::fill(VertexList, VertexList + kVertexListSize, int16_t{1});
  PointListPos = 23990;
  RotatePointList();
  // Three whole points are turned from 23990, then the end mark is written into the copy. The last
  // element keeping its 1 shows that the copy did not run on to the end of the array.
  EXPECT_EQ(PointListPos, 23999);
  EXPECT_EQ(VertexList[23999 + kTurnedListOffset], kListEnd);
  EXPECT_EQ(VertexList[kVertexListSize - 1], 1);
}

// --- Sorting ---

TEST_F(GeometryTest, SortKeysTable) {
  struct Case {
    std::string name;
    std::vector<int16_t> keys;
    int16_t count;
    std::vector<int16_t> sortedKeys, companions;
    int16_t countAfter;
  };
  // The count is the index of the last key, so 3 sorts four keys and 1 sorts two. Adding 20000
  // asks for descending order and is taken off again in the caller's variable: 20003 comes back as
  // 3. The companions start as 0 to 3 and therefore end up as the old positions of the keys.
  const Case cases[] = {
      {"Ascending", {5, -3, 9, 0}, 3, {-3, 0, 5, 9}, {1, 3, 0, 2}, 3},
      {"EqualKeysKeepTheirOrder", {2, 1, 2, 1}, 3, {1, 1, 2, 2}, {1, 3, 0, 2}, 3},
      {"Descending", {5, -3, 9, 0}, 20003, {9, 5, 0, -3}, {2, 0, 3, 1}, 3},
      {"DescendingStable", {1, 2, 1, 2}, 20003, {2, 2, 1, 1}, {1, 3, 0, 2}, 3},
      {"OnlyTheFirstKeys", {5, -3, 9, 0}, 1, {-3, 5, 9, 0}, {1, 0, 2, 3}, 1},
      {"CountZeroSortsNothing", {5, -3, 9, 0}, 0, {5, -3, 9, 0}, {0, 1, 2, 3}, 0},
      {"NegativeCountSortsNothing", {5, -3, 9, 0}, -1, {5, -3, 9, 0}, {0, 1, 2, 3}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; ++i) {
      WorkList[10 + i] = c.keys[i];
      WorkList[50 + i] = static_cast<int16_t>(i);
    }
    int16_t k0 = 10, c0 = 50, count = c.count;
    SortKeys(k0, c0, count);
    EXPECT_EQ(std::vector<int16_t>(WorkList + 10, WorkList + 14), c.sortedKeys);
    EXPECT_EQ(std::vector<int16_t>(WorkList + 50, WorkList + 54), c.companions);
    EXPECT_EQ(count, c.countAfter);
    EXPECT_EQ(k0, 10);
    EXPECT_EQ(c0, 50);
  }
}

TEST_F(GeometryTest, DepthSortOfOnePolygonLeavesTheListAsItWas) {
  const std::vector<int16_t> list = {0, 0, 5, 10, 0, 5, 0, 10, 5, 0, 0, 5, kListEnd};
  PutList(12000, list);
  ModelFaceIds = {9, 9};
  PointListPos = 12000;
  SortPointListByDepth();
  EXPECT_EQ(ListAt(12000, 13), list);
  EXPECT_EQ(ModelFaceIds, std::vector<int32_t>{0});
}

TEST_F(GeometryTest, DepthSortDrawsFarPolygonsFirst) {
  // Polygon 0 at mean z 0, polygon 1 (first x 0, marked 5000) at mean z 20, polygon 2 at mean z 20
  // too, polygon 3 nearest at -10.
  // clang-format off
  PutList(12000, {1, 1, 0, 2, 2, 0,                   // polygon 0
                  5000, 3, 20, 4, 4, 20,              // polygon 1
                  -5007, 5, 10, 6, 6, 30, 7, 7, 20,   // polygon 2
                  5008, 8, -10, kListEnd});           // polygon 3
  PointListPos = 12000;
  SortPointListByDepth();
  // Sorting uses the negated mean z: polygon 2 has (10 + 30 + 20) / 3 = 20, key -20, equal to
  // polygon 1, so those two keep their order. The polygon that comes first loses its mark (5000
  // becomes 0), and the former first one gains it (1 becomes 5001).
  EXPECT_EQ(ListAt(12000, 25),
            (std::vector<int16_t>{0, 3, 20, 4, 4, 20,                // 1, unmarked at the start
                                  -5007, 5, 10, 6, 6, 30, 7, 7, 20,  // 2
                                  5001, 1, 0, 2, 2, 0,               // 0, now marked
                                  5008, 8, -10, kListEnd}));         // 3
  // clang-format on
  EXPECT_EQ(ModelFaceIds, (std::vector<int32_t>{1, 2, 0, 3}));
  EXPECT_EQ(std::vector<int16_t>(WorkList + 4000, WorkList + 4004),
            (std::vector<int16_t>{-20, -20, 0, 10}));
}

TEST_F(GeometryTest, DepthSortKeepsPolygonsBeyondTheSortableNumberAtTheEnd) {
  // 2001 one-point polygons at z = k: the first 2000 come out farthest first, the last one (though
  // farthest of all) keeps its place at the end.
  int at = 12000;
  // y holds k so that a polygon can be recognised after the sort. The loop runs to
  // kMaxSortedPolygons inclusive, which makes one polygon too many.
  for (int k = 0; k <= kMaxSortedPolygons; ++k) {
    VertexList[at++] = static_cast<int16_t>(k == 0 ? 1 : 5001);
    VertexList[at++] = static_cast<int16_t>(k);
    VertexList[at++] = static_cast<int16_t>(k < kMaxSortedPolygons ? k : 9000);
  }
  VertexList[at] = kListEnd;
  PointListPos = 12000;
  SortPointListByDepth();
  EXPECT_EQ(ListAt(12000, 3), (std::vector<int16_t>{1, 1999, 1999}));
  EXPECT_EQ(ListAt(12000 + 3 * 1999, 3), (std::vector<int16_t>{5001, 0, 0}));
  EXPECT_EQ(ListAt(12000 + 3 * 2000, 4), (std::vector<int16_t>{5001, 2000, 9000, kListEnd}));
  ASSERT_EQ(ModelFaceIds.size(), 2000u);
  EXPECT_EQ(ModelFaceIds[0], 1999);
  EXPECT_EQ(ModelFaceIds[1999], 0);
}

} // namespace
