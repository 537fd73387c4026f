// Placing single faces: the overlap test, the containment test, face colours and the face
// outlines written as DXF lines.
#include <gtest/gtest.h>

#include <vector>

#include "core/model_store.h"
#include "nets/dxf_writer.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/placement.h"
#include "platform/forms.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Faces are written one behind the other into NetCoords, and each is placed against those recorded
// before it. The order of the Place calls therefore matters.
class Placement : public testing::Test {
protected:
  // Tests with a table of cases also call this at the start of each case, so that faces of the
  // previous case are not tested against. The write position has to go back to 0 together with the
  // lists.
  void SetUp() override {
    ResetModelStore();
    ResetNetState();
    ResetPlacementLists();
    next_ = 0;
  }
  // Writes a face into NetCoords (vertex numbers from 1) and places it.
  int Place(const Points &corners, int mode = 0) {
    // Each corner takes three values: number, x and y. A square with its repeated first corner
    // fills 15 values and the end mark one more, so the next face starts 16 further on.
    const int start = next_;
    int pos = start;
    auto put = [&](int v, int x, int y) {
      NetCoords[pos] = static_cast<int16_t>(v);
      NetCoords[pos + 1] = static_cast<int16_t>(x);
      NetCoords[pos + 2] = static_cast<int16_t>(y);
      pos += 3;
    };
    for (size_t i = 0; i < corners.size(); ++i)
      put(static_cast<int>(i) + 1, corners[i].first, corners[i].second);
    // The first corner is repeated under its own number to close the outline; without it the last
    // edge would be missing from the list.
    put(1, corners[0].first, corners[0].second);
    NetCoords[pos] = kCornerListEnd;
    next_ = pos + 1;
    return PlaceFace(mode, false, start);
  }
  int next_ = 0;
};

const Points kBase{{0, 0}, {20, 0}, {20, 20}, {0, 20}};

// PlaceFace answers -1 when the new face crosses an earlier one and 0 otherwise. The two cases at
// 18 and 17 pin the tolerance: corners 2 units inside the base still pass as touching, 3 units do
// not.
TEST_F(Placement, OverlapTestCountsOnlyRealCrossings) {
  struct Case {
    const char *name;
    Points face;
    int result;
  };
  const std::vector<Case> cases = {
      {"apart", {{40, 0}, {60, 0}, {60, 20}, {40, 20}}, 0},
      {"sharing an edge", {{20, 0}, {40, 0}, {40, 20}, {20, 20}}, 0},
      {"touching at a corner", {{20, 20}, {40, 20}, {40, 40}, {20, 40}}, 0},
      {"crossing", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, -1},
      {"corners within 2 units are taken as touching", {{18, 18}, {38, 18}, {38, 38}, {18, 38}}, 0},
      {"3 units in is a crossing", {{17, 17}, {37, 17}, {37, 37}, {17, 37}}, -1},
      {"triangle poking in", {{30, 5}, {10, 10}, {30, 15}}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The first face has nothing to cross, so a result other than 0 here would mean that the lists
    // were not emptied.
    EXPECT_EQ(Place(kBase), 0);
    EXPECT_EQ(Place(c.face), c.result);
  }
}

// A face wholly inside another crosses none of its edges, so the crossing test cannot see it and a
// separate test over the placed faces is needed.
TEST_F(Placement, ContainmentFindsACapWhollyInsideASideFace) {
  struct Case {
    const char *name;
    Points inner;
    int overlap;
  };
  const Points big{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<Case> cases = {
      {"triangle inside", {{10, 10}, {30, 10}, {10, 30}}, 255},
      {"triangle outside", {{110, 10}, {130, 10}, {110, 30}}, 0},
      {"corner on the quad's corner, rest outside", {{101, 101}, {130, 100}, {100, 130}}, 0},
      {"a four-cornered face inside is not tested", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Place(big);
    Place(c.inner);
    // Cleared after the placing, so that the value read below comes from the containment test
    // alone.
    NetOverlap = 0;
    TestNetContainment();
    EXPECT_EQ(NetOverlap, c.overlap);
  }
}

TEST_F(Placement, TabPassNeitherTestsNorRecords) {
  Place(kBase);
  TabPass = 1;
  // The same square gives -1 in the overlap test's crossing case. Here it must give 0, and the
  // segment count must stay what the base alone produced.
  EXPECT_EQ(Place({{10, 10}, {30, 10}, {30, 30}, {10, 30}}), 0);
  TabPass = 0;
  EXPECT_EQ(OverlapSegmentCount, 12); // corners 1, 2, 3, 0, 1 and the face's end
}

TEST_F(Placement, FaceColoursAndFoldLines) {
  netfix::BuildPrism(1, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, 20);
  netfix::RecordingPicture picture;
  struct Case {
    const char *name;
    int attr1, attr2, pattern;
    bool coloursOff;
    int32_t fill, fold, strong;
  };
  // The first attribute holds green in its low byte and blue in its high byte, the second holds
  // red. Blue 200 with green 10 is 51210, too large for a signed word, so it is stored as -14326
  // and has to be split correctly all the same. Fold lines come out at about a third of the fill
  // in each channel, strong folds somewhat lighter.
  const std::vector<Case> cases = {
      {"no colour", 0, 0, 0, false, platform::RGB(190, 205, 205), platform::RGB(61, 66, 66),
       platform::RGB(82, 89, 89)},
      {"colours off", 0, 200, 0, true, platform::RGB(255, 255, 255), platform::RGB(82, 82, 82),
       platform::RGB(111, 111, 111)},
      {"own colour", 100 + 256 * 50, 200, 0, false, platform::RGB(200, 100, 50),
       platform::RGB(64, 32, 16), platform::RGB(86, 43, 22)},
      {"blue above 127 is stored as a negative word", 10 + 256 * 200 - 65536, 8, 0, false,
       platform::RGB(8, 10, 200), platform::RGB(3, 3, 64), platform::RGB(4, 4, 86)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CurrentSolid = 0;
    SetFaceAttr(2, 1, static_cast<int16_t>(c.attr1));
    SetFaceAttr(2, 2, static_cast<int16_t>(c.attr2));
    SetFaceAttr(2, 3, static_cast<int16_t>(c.pattern));
    NetColoursOff = c.coloursOff ? 1 : 0;
    // The result is false as none of these cases has a pattern. The colours are then read back
    // from the recording surface.
    EXPECT_FALSE(SetNetFaceStyle(2, 1));
    EXPECT_EQ(picture.surface.FillColor(), c.fill);
    EXPECT_EQ(picture.surface.ForeColor(), c.fold);
    EXPECT_EQ(StrongFoldColour, c.strong);
  }
}

// With PrintPassB set just the fill is drawn, with PrintPassA just the rest, and with neither both
// come in one go. The number of recorded polygons tells these apart.
TEST_F(Placement, DrawingPassesAndStrongFolds) {
  netfix::RecordingPicture picture;
  struct Case {
    const char *name;
    int printA, printB;
    bool pattern;
    size_t polygons; // the face, then the strong-fold outline over a pattern
  };
  const std::vector<Case> cases = {
      {"plain face", 0, 0, false, 1},
      {"patterned face gets a dotted outline over its pattern", 0, 0, true, 2},
      {"fills only", 0, 1, true, 1},
      {"fills kept, the rest drawn", 1, 0, true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The recording picture lives across all cases, so its polygons are dropped before each count.
    picture.surface.polygons.clear();
    PrintPassA = static_cast<int16_t>(c.printA);
    PrintPassB = static_cast<int16_t>(c.printB);
    NetCoords.Clear();
    // Four corners, the first one again and the end mark, written by hand because PlaceFace is
    // called with a pattern here, which Place does not pass.
    for (int v : {1, 10, 10, 2, 30, 10, 3, 30, 30, 4, 10, 30, 1, 10, 10, 9999})
      NetCoords[NetCoords.Size()] = static_cast<int16_t>(v);
    PlaceFace(1, c.pattern, 0);
    EXPECT_EQ(picture.surface.polygons.size(), c.polygons);
    if (c.polygons == 2) {
      EXPECT_TRUE(picture.surface.polygons[1].dotted);
      EXPECT_FALSE(picture.surface.polygons[1].fillSolid);
      // The picture's own style is back to solid afterwards.
      EXPECT_FALSE(picture.surface.Dotted());
      EXPECT_TRUE(picture.surface.FillSolid());
    }
  }
  PrintPassA = PrintPassB = 0;
}

TEST_F(Placement, FaceOutlineAsDxfLinesFromCornerOne) {
  DxfWriter dxf;
  // The writer is borrowed and local to this test, so it is detached again once the face is
  // placed.
  SetDxfOutput(&dxf);
  NetDxfExport = 1;
  NetBatchMode = 2;
  netfix::RecordingPicture picture;
  for (int v : {1, 10, 10, 2, 30, 10, 3, 30, 30, 4, 10, 30, 1, 10, 10, 9999})
    NetCoords[NetCoords.Size()] = static_cast<int16_t>(v);
  PlaceFace(2, false, 0);
  SetDxfOutput(nullptr);
  // Builds the expected text of one line entity, from its start point to its end point, for an
  // exact comparison. The coordinates carry a leading space, which is part of the format checked.
  auto line = [](const char *x1, const char *y1, const char *x2, const char *y2) {
    return QByteArray("0\r\nLINE\r\n8\r\nBASE\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n10\r\n") + x1 +
           "\r\n20\r\n" + y1 + "\r\n11\r\n" + x2 + "\r\n21\r\n" + y2 + "\r\n";
  };
  // The first line runs from corner 2 to corner 3 and the one from corner 1 to corner 2 comes
  // last, so the outline still closes.
  EXPECT_EQ(dxf.Text(), line(" 30", " 10", " 30", " 30") + line(" 30", " 30", " 10", " 30") +
                            line(" 10", " 30", " 10", " 10") + line(" 10", " 10", " 30", " 10"));
  EXPECT_TRUE(picture.surface.polygons.empty());
  // Nothing is drawn on the picture during the export, yet the bounds must still grow to take in
  // the face.
  EXPECT_EQ(NetBounds.MaxX, 30);
  EXPECT_EQ(NetBounds.MaxY, 30);
}

} // namespace
