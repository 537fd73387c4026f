// Assembling a model: picking faces, seating joined parts on their parents, joining, moving and
// selecting parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "platform/dialogs.h"
#include "view/face_picking.h"
#include "view/join_parts.h"
#include "view/model_view.h"
#include "view/part_alignment.h"
#include "view/part_moving.h"
#include "view/part_vertex_table.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;

struct Point3 {
  int x, y, z;
  bool operator==(const Point3 &o) const { return x == o.x && y == o.y && z == o.z; }
};
std::ostream &operator<<(std::ostream &os, const Point3 &p) {
  return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// The aligned corners left in VertexList, face-start marks removed.
std::vector<Point3> AlignedCorners() {
  std::vector<Point3> out;
  for (int i = 0; i + 2 < PointListPos; i += 3) {
    int x = VertexList[i];
    if (x >= kAlignFaceMark)
      x -= kAlignFaceMark;
    else if (x <= -kAlignFaceMark)
      x += kAlignFaceMark;
    out.push_back({x, VertexList[i + 1], VertexList[i + 2]});
  }
  return out;
}

// The box the aligned corners span: min and max.
std::pair<Point3, Point3> Bounds(const std::vector<Point3> &pts) {
  Point3 lo{INT_MAX, INT_MAX, INT_MAX}, hi{INT_MIN, INT_MIN, INT_MIN};
  for (const Point3 &p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return {lo, hi};
}

// Part 1 (solid 2) joined onto part 0 (solid 1), both cubes of edge 20 centred on the origin:
// faces 0 front cap (z = -10), 1 to 4 the sides (face 1 at y = -10), 5 back cap (z = +10).
class Assembly : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    platform::DialogSeam::Reset();
    viewtest::PlaceTwoCubes(0);
  }
  void Align(int parentFace, int ownFace, int o13, int o14, int angle) {
    int16_t ps = 1, pf = static_cast<int16_t>(parentFace), os = 1,
            of = static_cast<int16_t>(ownFace), a = static_cast<int16_t>(o13),
            b = static_cast<int16_t>(o14), an = static_cast<int16_t>(angle), idx = 1;
    AlignJoinedPart(ps, pf, os, of, a, b, an, idx);
  }
  void Join(int parentFace, int ownFace, int o13, int o14, int angle) {
    PartsTable(1, kPartParent) = 1;
    PartsTable(1, kPartParentFace) = static_cast<int16_t>(parentFace);
    PartsTable(1, kPartOwnFace) = static_cast<int16_t>(ownFace);
    PartsTable(1, kPartJointOffset1) = static_cast<int16_t>(o13);
    PartsTable(1, kPartJointOffset2) = static_cast<int16_t>(o14);
    PartsTable(1, kPartJointAngle) = static_cast<int16_t>(angle);
  }
  // The texts of the message boxes shown since the last call.
  std::vector<QString> Boxes() {
    std::vector<QString> out;
    for (const auto &b : platform::DialogSeam::Shown())
      out.push_back(b.prompt);
    platform::DialogSeam::Reset();
    return out;
  }
};

TEST_F(Assembly, PickFindsTheFrontMostPolygonUnderThePoint) {
  // Two overlapping squares (ids 257 then 513, the later one in front) and a triangle with
  // corners off the picture.
  const std::vector<int16_t> polys = {0,  0,   20, 0,  20,   20,  0,    20,   5000,     257, 10,
                                      10, 30,  10, 30, 30,   10,  30,   5000, 513,      -20, -20,
                                      -5, -20, -5, -5, 5000, 770, 6000, 1,    kListEnd, 0};
  const struct {
    const char *what;
    int x, y, id;
  } cases[] = {
      {"only the back square", 5, 5, 257},
      {"both squares: the later one", 15, 15, 513},
      {"only the front square", 25, 25, 513},
      {"outside every polygon", 50, 50, -1},
      {"a polygon with off-screen corners", -8, -15, 770},
  };
  ModelPickPolys = polys;
  for (const auto &c : cases) {
    const int16_t x = static_cast<int16_t>(c.x), y = static_cast<int16_t>(c.y);
    EXPECT_EQ(PickModelFace(x, y), c.id) << c.what;
  }
  ModelPickPolys = {kListEnd, 0};
  const int16_t x = 5, y = 5;
  EXPECT_EQ(PickModelFace(x, y), -1) << "an empty list";
}

TEST_F(Assembly, WithTheDepthBufferTheNearestPolygonAtThePointWins) {
  // The two overlapping squares again (257 listed first), each with a depth plane over the
  // picture, as a drawing through the depth buffer (nearest first) leaves them.
  const std::vector<int16_t> polys = {0,  0,  20, 0,  20, 20, 0,  20,   5000, 257,      10,
                                      10, 30, 10, 30, 30, 10, 30, 5000, 513,  kListEnd, 0};
  const PickDepthPlane level10{0, 0, 10}, level50{0, 0, 50}, rising{2, 0, -10}; // 2x - 10
  const struct {
    const char *what;
    std::vector<PickDepthPlane> depths;
    int x, y, id;
  } cases[] = {
      {"the earlier square nearer", {level10, level50}, 15, 15, 257},
      {"the later square nearer", {level50, level10}, 15, 15, 513},
      {"equal depths: the one drawn first", {level10, level10}, 15, 15, 257},
      {"a tilted square nearer on its near side", {rising, level50}, 12, 15, 257},
      {"and farther on its far side", {rising, level10}, 18, 15, 513},
      {"where only one lies", {level50, level10}, 5, 5, 257},
      {"no planes: painted far to near, the later one", {}, 15, 15, 513},
      {"planes of another list: the later one", {level10}, 15, 15, 513},
  };
  ModelPickPolys = polys;
  for (const auto &c : cases) {
    ModelPickDepths = c.depths;
    const int16_t x = static_cast<int16_t>(c.x), y = static_cast<int16_t>(c.y);
    EXPECT_EQ(PickModelFace(x, y), c.id) << c.what;
  }
  ModelPickDepths.clear();
}

TEST(PickDepth, PlaneThroughTheCornersDepths) {
  const struct {
    const char *what;
    std::vector<QPoint> corners;
    std::vector<int16_t> depths;
    QPoint at;
    double depth;
  } cases[] = {
      {"level", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {7, 7, 7, 7}, {5, 5}, 7},
      {"rising to the right", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 20, 20, 0}, {5, 3}, 10},
      {"rising downwards, first corners in a line",
       {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}},
       {0, 0, 0, 30, 30},
       {4, 5},
       15},
      {"no area: the mean depth", {{0, 0}, {5, 5}, {10, 10}}, {0, 10, 20}, {3, 9}, 10},
  };
  for (const auto &c : cases) {
    const PickDepthPlane p =
        MakePickDepthPlane(c.corners.data(), c.depths.data(), static_cast<int>(c.corners.size()));
    EXPECT_DOUBLE_EQ(p.a * c.at.x() + p.b * c.at.y() + p.c, c.depth) << c.what;
  }
}

TEST_F(Assembly, PickUsesTheFacesOfTheLastDrawing) {
  viewtest::PlacePart(1, 2, 300, 0, 0);
  TheModel().Move(0, 0, 7000, 7300);
  DrawModelView();
  // The cube's front cap faces the eye at the middle of the view.
  const int16_t cx = static_cast<int16_t>(ScreenCentre.X),
                cy = static_cast<int16_t>(ScreenCentre.Y);
  EXPECT_EQ(PickModelFace(cx, cy) / 256, 1);
  EXPECT_EQ(PickModelFace(cx, cy) % 256, 0);
}

TEST_F(Assembly, JoinedCubeIsSeatedOnItsParentsFace) {
  const struct {
    const char *what;
    int parentFace, ownFace, o13, o14, angle;
    Point3 ownCorner0, lo, hi; // where the own face's first corner lands; the cube's box
  } cases[] = {
      // Offsets (-50, 50): the own face's first corner on the parent face's first corner.
      {"front cap on the back cap", 5, 0, -50, 50, 0, {10, -10, 10}, {10, -10, 10}, {30, 10, 30}},
      {"side on side", 1, 3, -50, 50, 0, {-10, -10, -10}, {-30, -30, -10}, {-10, -10, 10}},
      // Default offsets: 100 units across the parent face's first edge.
      {"side on side, default offsets",
       1,
       3,
       -50,
       -50,
       0,
       {90, -10, -10},
       {70, -30, -10},
       {90, -10, 10}},
      // Offsets (50, 50): 100 units along the parent face's first edge.
      {"back cap on the front cap", 0, 5, 50, 50, 0, {90, -10, -10}, {70, -10, -30}, {90, 10, -10}},
  };
  for (const auto &c : cases) {
    Align(c.parentFace, c.ownFace, c.o13, c.o14, c.angle);
    ASSERT_EQ(PointListPos, 72) << c.what; // 6 faces of 4 corners
    const std::vector<Point3> pts = AlignedCorners();
    // The own joint face starts at its face's first corner (4 corners a face).
    EXPECT_EQ(pts[4 * c.ownFace], c.ownCorner0) << c.what;
    const auto [lo, hi] = Bounds(pts);
    EXPECT_EQ(lo, c.lo) << c.what;
    EXPECT_EQ(hi, c.hi) << c.what;
    // The same list stands in the solid's column, faces after the first marked.
    EXPECT_EQ(PartVertexTable(2, 12), static_cast<int16_t>(VertexList[12])) << c.what;
    EXPECT_GE(std::abs(PartVertexTable(2, 12)), kAlignFaceMark) << c.what;
    EXPECT_EQ(PartVertexTable(2, 72), kListEnd) << c.what;
  }
}

TEST_F(Assembly, HalfTurnJointKeepsItsRoundingDown) {
  // Front cap on front cap starts at angle 180 with offsets (50, 50): the single-precision half
  // turn leaves a sine just above 0, and rounding down moves corners by one unit.
  Align(0, 0, 50, 50, 180);
  const std::vector<Point3> pts = AlignedCorners();
  ASSERT_EQ(pts.size(), 24u);
  const std::vector<Point3> frontCap(pts.begin(), pts.begin() + 4);
  EXPECT_EQ(frontCap,
            (std::vector<Point3>{{90, -10, -10}, {70, -10, -10}, {69, 10, -10}, {89, 10, -10}}));
  // Back cap on back cap, also a half turn.
  Align(5, 5, -50, 50, 180);
  const std::vector<Point3> back = AlignedCorners();
  EXPECT_EQ(std::vector<Point3>(back.begin() + 20, back.end()),
            (std::vector<Point3>{{10, -10, 10}, {30, -11, 10}, {30, 9, 10}, {10, 10, 10}}));
}

TEST_F(Assembly, AlignmentFailsCleanlyOnFacesItCannotUse) {
  // A solid whose front cap begins with three corners on one line.
  viewtest::MakePrism(3, {{-10, -10}, {0, -10}, {10, -10}, {10, 10}, {-10, 10}}, 10);
  viewtest::PlacePart(2, 3, 0, 0, 0);
  const struct {
    const char *what;
    int parentSlot, parentFace, ownSlot, ownFace;
  } cases[] = {
      {"own face beyond the solid", 1, 5, 2, 6},
      {"parent face beyond the solid", 1, 40, 2, 0},
      {"collinear own face", 1, 5, 3, 0},
  };
  for (const auto &c : cases) {
    ClearPartVertexTable();
    JoinOffsetX[1] = 7;
    int16_t ps = static_cast<int16_t>(c.parentSlot), pf = static_cast<int16_t>(c.parentFace),
            os = static_cast<int16_t>(c.ownSlot - 1), of = static_cast<int16_t>(c.ownFace), a = -50,
            b = 50, an = 0, idx = 1;
    AlignJoinedPart(ps, pf, os, of, a, b, an, idx);
    EXPECT_EQ(PointListPos, kAbsent) << c.what;
    EXPECT_EQ(PartVertexTable(c.ownSlot, 0), 0) << c.what << ": nothing written";
    EXPECT_EQ(JoinOffsetX[1], 7) << c.what << ": the drag stays pending";
  }
}

TEST_F(Assembly, DragBecomesJointOffsetsWithTheEdgeOnGuard) {
  // Part 1 on the parent's back cap; the view turned about the vertical axis until the face is
  // seen edge-on at azimuth 90.
  const struct {
    const char *what;
    int azimuth, dragX, dragY;
    int row13, row14;
  } cases[] = {
      {"face seen square on: the drag as it is", 0, 13, 0, -37, 50},
      {"square on, upwards", 0, 0, 13, -50, 63},
      {"nearly edge-on: scaled by (1 - r) * 30", 81, 13, 0, 10, 50},
      {"nearly edge-on, upwards", 81, 0, 13, -50, 59},
      {"edge-on: the horizontal drag is dropped", 90, 13, 13, -50, 63},
      {"edge-on, horizontal only: no move", 90, 13, 0, -50, 50},
  };
  for (const auto &c : cases) {
    ViewAzimuth = static_cast<int16_t>(c.azimuth);
    PartsTable(1, kPartJointOffset1) = -50;
    PartsTable(1, kPartJointOffset2) = 50;
    JoinOffsetX[1] = static_cast<int16_t>(c.dragX);
    JoinOffsetY[1] = static_cast<int16_t>(c.dragY);
    Align(5, 0, -50, 50, 0);
    EXPECT_EQ(PartsTable(1, kPartJointOffset1), c.row13) << c.what;
    EXPECT_EQ(PartsTable(1, kPartJointOffset2), c.row14) << c.what;
    EXPECT_EQ(JoinOffsetX[1], 0) << c.what;
    EXPECT_EQ(JoinOffsetY[1], 0) << c.what;
  }
  // Without a pending drag the offsets stay exactly.
  PartsTable(1, kPartJointOffset1) = -37;
  PartsTable(1, kPartJointOffset2) = 41;
  Align(5, 0, -37, 41, 0);
  EXPECT_EQ(PartsTable(1, kPartJointOffset1), -37);
  EXPECT_EQ(PartsTable(1, kPartJointOffset2), 41);
}

TEST_F(Assembly, ParentLoopFromAFileFallsBackToRetriesAndDrawsTheRest) {
  viewtest::MakeCube(3, 10);
  viewtest::PlacePart(2, 3, 100, 0, 0);
  // Parts 0 and 1 name each other as parents; part 2 is free.
  PartsTable(0, kPartParent) = 2;
  PartsTable(1, kPartParent) = 1;
  PartsTable(0, kPartParentFace) = PartsTable(1, kPartParentFace) = 5;
  DrawModelView();
  EXPECT_EQ(PartSolidOrder, (std::vector<int16_t>{3}));
}

TEST_F(Assembly, JoiningTwoCubesThroughTheDialogue) {
  SelectedPart = 2;
  PickedFace = 0;
  JoinFace = -1;
  // First call: waiting for the partner.
  JoinParts();
  EXPECT_EQ(JoinState, 99);
  // The partner's back cap is picked; the user confirms.
  JoinFace = 5;
  JoinTargetSolid = 1;
  JoinState = -6;
  platform::DialogSeam::ScriptReply(platform::kYes);
  JoinParts();
  EXPECT_EQ(Boxes(), std::vector<QString>{QStringLiteral("つなぎますか？（位置は後で調整）")});
  EXPECT_EQ(PartsTable(1, kPartParent), 1);
  EXPECT_EQ(PartsTable(1, kPartParentFace), 5);
  EXPECT_EQ(PartsTable(1, kPartOwnFace), 0);
  EXPECT_EQ(PartsTable(1, kPartJointAngle), 0);
  EXPECT_EQ(PartsTable(1, kPartJointOffset1), -50);
  EXPECT_EQ(PartsTable(1, kPartJointOffset2), 50);
  EXPECT_EQ(PickedFace, 0);
  EXPECT_EQ(ModelChanged, 1) << "quitting asks to save";
  // Drawn seated on the parent: the parent's position.
  EXPECT_EQ(PartSolidOrder, (std::vector<int16_t>{1, 2}));
}

TEST_F(Assembly, DeclinedOrCrampedJoinIsTakenBack) {
  PartsTable(1, kPartX) = 40;
  PartsTable(1, kPartY) = -30;
  for (bool cramped : {false, true}) {
    if (cramped)
      PartsTable(0, kPartX) = 740; // the joined cube would stand beyond the frame
    SelectedPart = 2;
    PickedFace = 3;
    JoinFace = 5;
    JoinTargetSolid = 1;
    JoinState = 0;
    if (!cramped)
      platform::DialogSeam::ScriptReply(platform::kNo);
    JoinParts();
    EXPECT_EQ(PartsTable(1, kPartParent), 0) << cramped;
    EXPECT_EQ(PartsTable(1, kPartX), 40) << cramped;
    EXPECT_EQ(PartsTable(1, kPartY), -30) << cramped;
    EXPECT_EQ(JoinFace, -1);
    EXPECT_EQ(PickedFace, cramped ? 0 : 3) << "the pick before the question";
    EXPECT_EQ(ModelChanged, 0);
    const std::vector<QString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0] == QStringLiteral("つなぎますか？（位置は後で調整）"), !cramped);
  }
}

TEST_F(Assembly, JoinRefusals) {
  viewtest::MakeCube(3, 10);
  const struct {
    const char *what;
    bool chain;      // part 2 (solid 3) joined to part 1, part 1 joined to part 0
    int selected;    // SelectedPart
    int joinFace;    // -1 first call
    int targetSolid; // the partner's solid
    int code;        // the message
  } cases[] = {
      {"nothing selected", false, 0, -1, 0, kMsgClickPartToJoin},
      {"already joined, first call", true, 3, -1, 0, kMsgAlreadyJoined},
      {"already joined, second call", true, 3, 0, 1, kMsgAlreadyJoined},
      {"onto its own face", false, 1, 0, 1, kMsgJoinToItself},
      {"a loop through the chain", true, 1, 0, 3, kMsgJoinLoop},
      {"no partner picked", false, 1, 0, 0, kMsgPickOwnFaceFirst},
  };
  for (const auto &c : cases) {
    viewtest::PlacePart(2, 3, 0, 0, 0);
    for (int p = 0; p < 3; ++p)
      PartsTable(p, kPartParent) = 0;
    if (c.chain) {
      PartsTable(1, kPartParent) = 1;
      PartsTable(2, kPartParent) = 2;
    }
    SelectedPart = static_cast<int16_t>(c.selected);
    JoinFace = static_cast<int16_t>(c.joinFace);
    JoinTargetSolid = static_cast<int16_t>(c.targetSolid);
    JoinState = 0;
    Boxes();
    JoinParts();
    const std::vector<QString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0], QString::fromUtf8(FindCatalogueRow(c.code)->box)) << c.what;
    EXPECT_EQ(PartsTable(0, kPartParent), 0) << c.what;
  }
  // A single part: no partner.
  PartsTable(1, kPartSolid) = 0;
  PartsTable(2, kPartSolid) = 0;
  SelectedPart = 1;
  JoinFace = -1;
  JoinState = 0;
  JoinParts();
  EXPECT_EQ(Boxes(),
            std::vector<QString>{QString::fromUtf8(FindCatalogueRow(kMsgNoJoinPartner)->box)});
}

TEST_F(Assembly, JoinWithoutAnOwnFacePickedAsksForTheFaceFirst) {
  // The part of a solid just named (or just deformed) is selected, but none of its faces is
  // picked: the join must not wait for a partner, or the part would be glued by no face at all.
  SelectedPart = 2;
  PickedFace = -1;
  JoinFace = -1;
  JoinState = 0;
  Boxes();
  JoinParts();
  EXPECT_EQ(Boxes(),
            std::vector<QString>{QString::fromUtf8(FindCatalogueRow(kMsgPickOwnFaceFirst)->box)});
  EXPECT_EQ(JoinState, 0) << "not waiting for the partner";
  EXPECT_EQ(PartsTable(1, kPartParent), 0);
  EXPECT_EQ(PartsTable(1, kPartOwnFace), 0);
}

TEST_F(Assembly, StartOffsetsAndAngleByTheJointFaces) {
  // Cube faces: 0 front cap, 5 back cap (the last face), 1 to 4 sides.
  const struct {
    const char *what;
    int joinFace, pickedFace;
    int angle, row13, row14;
  } cases[] = {
      {"front cap on front cap", 0, 0, 180, 50, 50},
      {"back cap on back cap", 5, 5, 180, -50, 50},
      {"own front cap on the partner's back cap", 5, 0, 0, -50, 50},
      {"side on side", 2, 3, 0, -50, -50},
  };
  for (const auto &c : cases) {
    PartsTable(1, kPartParent) = 0;
    SelectedPart = 2;
    PickedFace = static_cast<int16_t>(c.pickedFace);
    JoinFace = static_cast<int16_t>(c.joinFace);
    JoinTargetSolid = 1;
    JoinState = 0;
    platform::DialogSeam::ScriptReply(platform::kYes);
    JoinParts();
    EXPECT_EQ(PartsTable(1, kPartJointAngle), c.angle) << c.what;
    EXPECT_EQ(PartsTable(1, kPartJointOffset1), c.row13) << c.what;
    EXPECT_EQ(PartsTable(1, kPartJointOffset2), c.row14) << c.what;
  }
}

TEST_F(Assembly, MovePartAlongTheViewAndWithinTheFrame) {
  const struct {
    const char *what;
    double zoom;
    int azimuth, elevation, startX;
    int dx, dy, mode;
    Point3 position;
    int appliedX, appliedY;
  } cases[] = {
      {"10 pixels right", 1, 0, 0, 0, 10, 0, 0, {13, 0, 0}, 13, 0},
      {"down the screen moves down", 1, 0, 0, 0, 0, 10, 1, {0, -13, 0}, 0, 13},
      {"zoom divisor 2", 2, 0, 0, 0, 10, 0, 1, {26, 0, 0}, 26, 0},
      {"azimuth 90 turns right into depth", 1, 90, 0, 0, 10, 0, 1, {0, 0, -13}, 0, 0},
      {"along the viewing direction", 1, 0, 0, 0, 0, 10, 2, {0, 0, -13}, 0, 0},
      {"held at the frame", 1, 0, 0, 785, 10, 0, 1, {790, 0, 0}, 13, 0},
  };
  SelectedPart = 1;
  for (const auto &c : cases) {
    ZoomDivisor = c.zoom;
    ViewAzimuth = static_cast<int16_t>(c.azimuth);
    ViewElevation = static_cast<int16_t>(c.elevation);
    viewtest::PlacePart(0, 1, c.startX, 0, 0);
    int16_t dx = static_cast<int16_t>(c.dx), dy = static_cast<int16_t>(c.dy),
            mode = static_cast<int16_t>(c.mode);
    MovePart(dx, dy, mode);
    EXPECT_EQ((Point3{PartsTable(0, kPartX), PartsTable(0, kPartY), PartsTable(0, kPartZ)}),
              c.position)
        << c.what;
    EXPECT_EQ(dx, c.appliedX) << c.what;
    EXPECT_EQ(dy, c.appliedY) << c.what;
  }
  // A joined part keeps its place and leaves its step pending.
  ZoomDivisor = 1;
  ViewAzimuth = 0;
  Join(5, 0, -50, 50, 0);
  SelectedPart = 2;
  int16_t dx = 10, dy = 0, mode = 1;
  MovePart(dx, dy, mode);
  EXPECT_EQ(PartsTable(1, kPartX), 0);
  EXPECT_EQ(JoinOffsetX[1], 13);
  EXPECT_EQ(JoinOffsetY[1], 0);
}

TEST_F(Assembly, BasePartsAreSelectedInTurn) {
  for (int p : {3, 4, 7, 8})
    viewtest::PlacePart(p, p + 1, 0, 0, 0);
  PartsTable(4, kPartParent) = 4; // part 4 sits on part 3
  PartsTable(8, kPartParent) = 8; // part 8 sits on part 7
  std::vector<int> selected;
  for (int i = 0; i < 3; ++i) {
    SelectNextBasePart();
    selected.push_back(SelectedPart);
  }
  EXPECT_EQ(selected, (std::vector<int>{4, 8, 4}));
  // Loose parts only: nothing selected, the guide still shown.
  PartsTable(4, kPartParent) = 0;
  PartsTable(8, kPartParent) = 0;
  SelectNextBasePart();
  EXPECT_EQ(SelectedPart, 0);
  EXPECT_EQ(JoinFace, 0);
}
} // namespace
