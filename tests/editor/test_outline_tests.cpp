/*
 * Runs the checks for winding, self-crossing and edge length directly on the shared model tables,
 * with no canvas clicks. The winding check reads the outline that PutDrawnOutline lays out. The
 * other two read a prism that BuildPrism puts into a slot, or a corner list prepared in
 * VertexList. A failed check shows as -1, partly through shared globals, so tests first set those
 * globals to known values and then see which ones the call changed. The two tables looped inside a
 * test reset the model store before each case.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "editor/outline_tests.h"
#include "geometry/geometry_fixture.h"
#include "platform/forms.h"

namespace {

// Puts canvas points into DrawnOutline as a closed outline (closing copy, 30583).
void PutDrawnOutline(const std::vector<Pt> &points) {
  int i = 0;
  for (const Pt &p : points) {
    DrawnOutline[i++] = static_cast<int16_t>(p.x);
    DrawnOutline[i++] = static_cast<int16_t>(p.y);
  }
  // The closing copy repeats the first point, so `points` must hold at least one.
  DrawnOutline[i++] = static_cast<int16_t>(points.front().x);
  DrawnOutline[i++] = static_cast<int16_t>(points.front().y);
  DrawnOutline[i++] = kListEnd;
  // The length counts the end mark too: a triangle gives 3 * 2 + 2 + 1 = 9.
  DrawnOutlineLength = static_cast<int16_t>(i);
}

// Twice the signed area of the outline in model coordinates (x - 120, 120 - y), y up.
long long ModelArea2(const std::vector<Pt> &points) {
  long long a = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    const Pt &p = points[k];
    // The index wraps, so the closing edge counts without a closing copy. TriangleClickedClockwise
    // becomes (-6, 70), (58, -42), (-70, -42) and sums to -3808 - 5376 - 5152 = -14336, which is
    // negative and so clockwise.
    const Pt &q = points[(k + 1) % points.size()];
    a += static_cast<long long>(p.x - 120) * (120 - q.y) -
         static_cast<long long>(q.x - 120) * (120 - p.y);
  }
  return a;
}

struct WindingCase {
  std::string name;
  std::vector<Pt> canvasPoints;
  int16_t expected;
};

const WindingCase kWindingCases[] = {
    {"TriangleClickedClockwise", {{114, 50}, {178, 162}, {50, 162}}, -1},
    {"TriangleAsReversedAtClosing", {{178, 162}, {114, 50}, {50, 162}}, 0},
    {"TriangleClickedTheOtherWay", {{114, 50}, {50, 162}, {178, 162}}, 0},
    {"SquareCounterClockwiseOnTheCanvas", {{50, 50}, {50, 162}, {162, 162}, {162, 50}}, 0},
    {"SquareClockwiseOnTheCanvas", {{50, 50}, {162, 50}, {162, 162}, {50, 162}}, -1},
    {"EllCounterClockwise", {{50, 50}, {50, 178}, {178, 178}, {178, 130}, {98, 130}, {98, 50}}, 0},
    {"EllClockwise", {{50, 50}, {98, 50}, {98, 130}, {178, 130}, {178, 178}, {50, 178}}, -1},
};

class OutlineWinding : public GeometryTest, public testing::WithParamInterface<WindingCase> {};
// Tests are listed under the case's name, not the bytes of its parameter.
void PrintTo(const WindingCase &c, std::ostream *os) { *os << c.name; }

TEST_P(OutlineWinding, AcceptedOrderHasPositiveAreaInModelCoordinates) {
  const WindingCase &c = GetParam();
  PutDrawnOutline(c.canvasPoints);
  EXPECT_EQ(CheckOutlineClockwise(), c.expected);
  // Checks the table against an independent area sum, so a case entered with the wrong winding
  // fails here.
  if (c.expected == 0)
    EXPECT_GT(ModelArea2(c.canvasPoints), 0);
  else
    EXPECT_LT(ModelArea2(c.canvasPoints), 0);
}

INSTANTIATE_TEST_SUITE_P(Outlines, OutlineWinding, testing::ValuesIn(kWindingCases),
                         [](const auto &info) { return info.param.name; });

class SelfCrossing : public GeometryTest {
protected:
  // Registers the prism of `front` in slot 1 and selects it in the solid list.
  static void SelectSolid(const std::vector<Pt> &front) {
    BuildPrism(1, front);
    SolidList().AddItem(QStringLiteral("Obj1"));
    SolidList().SetItemData(0, 1);
    SolidList().SetListIndex(0);
    // Differs from slot 1, so a test can tell that the check took the solid from the list
    // selection.
    CurrentSolid = 7;
  }
};

TEST_F(SelfCrossing, FrontCapsTable) {
  struct Case {
    std::string name;
    std::vector<Pt> front;
    int16_t expected;
  };
  // Touching counts as crossing. BowTie's edges meet at (20, 20), while CornerOnAnotherEdge only
  // puts its corner (20, 0) on the first edge, and both give -1.
  const Case cases[] = {
      {"Square", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, 0},
      {"NotConvex", {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}}, 0},
      {"BowTie", {{0, 0}, {40, 40}, {40, 0}, {0, 40}}, -1},
      {"FoldsBackAlongAnEdge", {{0, 0}, {40, 0}, {20, 0}, {20, 30}}, -1},
      {"CornerOnAnotherEdge", {{0, 0}, {40, 0}, {40, 40}, {20, 0}, {-20, 40}}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    SelectSolid(c.front);
    // Neither possible result, so a passing check must write the 0 itself.
    ProcResult = 5;
    EXPECT_EQ(OutlineSelfCrosses(), c.expected);
    EXPECT_EQ(ProcResult, c.expected);
    EXPECT_EQ(CurrentSolid, 1);
  }
}

TEST_F(SelfCrossing, NoSolidSelectedPasses) {
  ProcResult = 5;
  EXPECT_EQ(OutlineSelfCrosses(), 0);
  EXPECT_EQ(ProcResult, 0);
  SolidList().AddItem(QStringLiteral("x"));
  // A selected entry whose item data is -1 counts as no solid and passes as well.
  SolidList().SetItemData(0, -1);
  SolidList().SetListIndex(0);
  EXPECT_EQ(OutlineSelfCrosses(), 0);
}

TEST_F(SelfCrossing, SolidWithoutAFrontCapIsRefused) {
  SelectSolid({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
  SolidTable(1, FaceRecordStart(10)) = kFaceListEnd;
  EXPECT_EQ(OutlineSelfCrosses(), -1);
  // Unlike -1, a slot number of 500 is refused.
  SolidList().SetItemData(0, 500);
  EXPECT_EQ(OutlineSelfCrosses(), -1);
}

TEST_F(GeometryTest, EdgeLengthsTable) {
  struct Case {
    std::string name;
    std::vector<Pt> front;
    int sizeRow;
    int16_t flag;
  };
  // An edge passes from a rounded length of 12. Size row 50 stands for size 150 and doubles the
  // lengths: 7 becomes 14 and passes, 5 becomes 10 and fails. At 49 an 11 stays 11. In the last
  // case the zero-length first edge stops the test before the edge of 5 is reached.
  const Case cases[] = {
      {"LongEdges", {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, 0, 0},
      {"EdgeOf11", {{0, 0}, {11, 0}, {0, 30}}, 0, -1},
      {"EdgeOf12", {{0, 0}, {12, 0}, {0, 30}}, 0, 0},
      {"ClosingEdgeShort", {{0, 0}, {30, 0}, {5, 5}}, 0, -1},
      {"RoundsUpTo12", {{0, 0}, {11, 4}, {-20, 30}}, 0, 0},    // 11.70
      {"RoundsDownTo11", {{0, 0}, {11, 3}, {-20, 30}}, 0, -1}, // 11.40
      {"Size150DoublesTheEdges", {{0, 0}, {7, 0}, {0, 30}}, 50, 0},
      {"Size150StillTooShort", {{0, 0}, {5, 0}, {0, 30}}, 50, -1},
      {"Size149KeepsTheEdges", {{0, 0}, {11, 0}, {0, 30}}, 49, -1},
      {"Size50PassesAtOnce", {{0, 0}, {5, 0}, {0, 30}}, -50, 0},
      {"ZeroLengthEdgeEndsTheTest", {{0, 0}, {0, 0}, {5, 0}, {0, 30}}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    BuildPrism(2, c.front);
    SolidTable(2, kRowSize) = static_cast<int16_t>(c.sizeRow);
    SizeCheckFlag = 0;
    // Marker values: the check must leave the list position and the current solid as it found
    // them.
    PointListPos = 321;
    CurrentSolid = 9;
    CheckOutlineEdges(2);
    EXPECT_EQ(SizeCheckFlag, c.flag);
    EXPECT_EQ(PointListPos, 321);
    EXPECT_EQ(CurrentSolid, 9);
  }
}

TEST_F(GeometryTest, EdgeTestLeavesTheFlagWhenEdgesPass) {
  BuildPrism(2, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
  // A pass does not write the flag, so a caller must clear it before the call to read the result.
  SizeCheckFlag = 1;
  CheckOutlineEdges(2);
  EXPECT_EQ(SizeCheckFlag, 1);
}

TEST_F(GeometryTest, EdgeTestOfAPreparedListUsesTheCurrentSolidsSize) {
  // Corners (x, y, z, index), the closing copy, then 30583; edges of 8 and 10.
  const int16_t list[] = {0, 0, 0, 0, 8, 0, 0, 1, 8, 10, 0, 2, 0, 0, 0, 0, kListEnd};
  std::copy(std::begin(list), std::end(list), VertexList);
  SolidTable(3, kRowSize) = 50;
  CurrentSolid = 3;
  SizeCheckFlag = 0;
  CheckOutlineEdges(kPreparedOutline);
  EXPECT_EQ(SizeCheckFlag, 0); // 16, 20 and 25.6 at twice the size
  // Without doubling, the edges stay 8, 10 and 12.8, and the first is already under 12.
  SolidTable(3, kRowSize) = 0;
  CheckOutlineEdges(kPreparedOutline);
  EXPECT_EQ(SizeCheckFlag, -1);
  EXPECT_EQ(CurrentSolid, 3);
}

TEST_F(GeometryTest, EdgeTestOfASolidWithoutAFrontCapFails) {
  SizeCheckFlag = 0;
  CheckOutlineEdges(4); // an empty slot: its face records hold no face
  EXPECT_EQ(SizeCheckFlag, -1);
  // Cleared again, or the -1 from the call above would hide a call that writes nothing.
  SizeCheckFlag = 0;
  CheckOutlineEdges(-3);
  EXPECT_EQ(SizeCheckFlag, -1);
}

} // namespace
