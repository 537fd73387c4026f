// The placements a drawing keeps for the next: after any change of the model, of a part, of a
// solid or of the view, a drawing shows exactly what a drawing that places every part anew shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <utility>
#include <vector>

#include "app/undo.h"
#include "core/model_store.h"
#include "platform/basic.h"
#include "support/grab.h"
#include "view/model_view.h"
#include "view/part_placement.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;

// A solid in `slot`, listed in the main window's solid list as a loaded model's solids are.
void ListSolid(int slot) {
  platform::ListEntries &list = SolidList();
  list.AddItem(QStringLiteral("S%1").arg(slot));
  list.SetItemData(list.NewIndex(), slot);
  SlotListIndex[slot] = static_cast<int16_t>(list.NewIndex() + 1);
}

std::vector<std::pair<int, int>> Polygon(int corners, int radius) {
  std::vector<std::pair<int, int>> out;
  for (int k = 0; k < corners; ++k)
    out.push_back({static_cast<int>(std::lround(radius * std::cos(2 * M_PI * k / corners))),
                   static_cast<int>(std::lround(radius * std::sin(2 * M_PI * k / corners)))});
  return out;
}

// A cube (part 0), a hexagonal prism (part 1), a small cube joined onto the cube's front cap
// (part 2) and a triangular prism joined onto the small cube's front cap (part 3).
void FourPartModel() {
  viewtest::MakeCube(1, 40);
  viewtest::ColourFace(1, 0, 200, 60, 60);
  viewtest::MakePrism(2, Polygon(6, 50), 25);
  viewtest::ColourFace(2, 1, 60, 200, 90);
  viewtest::MakeCube(3, 15);
  viewtest::ColourFace(3, 0, 40, 40, 220);
  for (int s = 1; s <= 3; ++s)
    ListSolid(s);
  viewtest::PlacePart(0, 1, -120, 0, 0, 20, 35);
  viewtest::PlacePart(1, 2, 130, 40, 60, 300, 10);
  viewtest::PlacePart(2, 3, 0, 0, 0);
  PartsTable(2, kPartParent) = 1;
  PartsTable(2, kPartParentFace) = 0;
  PartsTable(2, kPartOwnFace) = 5;
  PartsTable(2, kPartJointOffset1) = 10;
  PartsTable(2, kPartJointOffset2) = -5;
  viewtest::MakePrism(4, Polygon(3, 12), 6);
  viewtest::ColourFace(4, 1, 230, 120, 40);
  ListSolid(4);
  viewtest::PlacePart(3, 4, 0, 0, 0);
  PartsTable(3, kPartParent) = 3;
  PartsTable(3, kPartParentFace) = 0;
  PartsTable(3, kPartOwnFace) = 4;
  PartsTable(3, kPartJointAngle) = 30;
  JoinOffsetX.Fill(0);
  JoinOffsetY.Fill(0);
}

struct Drawing {
  QImage picture;
  FaceList faces;
  std::vector<int16_t> order;
  int16_t outOfFrame;
};

bool SameFaces(const FaceList &a, const FaceList &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z || a[i].mark != b[i].mark)
      return false;
  return true;
}

// Pixels in which two pictures of the same size differ.
int DifferingPixels(const QImage &a, const QImage &b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
        ++n;
  return n;
}

class PartPlacementTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    ForgetPlacedParts();
    ShowHorizon = 1;
    ShowShadow = 1;
    FrameLinesOff = 0;
    ViewElevation = 340;
    ViewAzimuth = 30;
  }
  Drawing Draw() {
    DrawModelView();
    return {View().Image().convertToFormat(QImage::Format_RGB32), ViewFaces, PartSolidOrder,
            OutOfFrame};
  }
  // A drawing with every part placed anew.
  Drawing DrawFresh() {
    ForgetPlacedParts();
    return Draw();
  }
};

struct Change {
  const char *what;
  void (*change)();
  bool shows; // the change alters the picture
};

const Change kChanges[] = {
    {"a free part moved", [] { PartsTable(1, kPartX) = 100; }, true},
    {"a free part turned", [] { PartsTable(1, kPartAngle2) = 50; }, true},
    {"a free part tilted", [] { PartsTable(1, kPartAngle1) = 10; }, true},
    {"the parent of a joined part moved", [] { PartsTable(0, kPartY) = 30; }, true},
    {"the root of a chain of joined parts turned", [] { PartsTable(0, kPartAngle2) = 80; }, true},
    {"a joined part's joint shifted", [] { PartsTable(2, kPartJointOffset1) = 30; }, true},
    {"a joined parent's joint turned", [] { PartsTable(2, kPartJointAngle) = 45; }, true},
    {"a joined part glued by another face", [] { PartsTable(3, kPartOwnFace) = 0; }, true},
    {"a joined part glued onto another face", [] { PartsTable(2, kPartParentFace) = 2; }, true},
    {"a joined part dragged on the screen", [] { JoinOffsetX[2] = 12; }, true},
    {"a joined part's parent solid made larger", [] { SolidTable(3, kRowSize) = 50; }, true},
    {"the joined parts' aligned vertices cleared", [] { ClearPartVertexTable(); }, false},
    {"a joined part made free",
     [] {
       PartsTable(3, kPartParent) = 0;
       PartsTable(3, kPartX) = -40;
       PartsTable(3, kPartY) = -160;
     },
     true},
    {"the view turned", [] { ViewAzimuth = 120; }, true},
    {"the view tilted", [] { ViewElevation = 300; }, true},
    {"a part added",
     [] {
       viewtest::MakeCube(5, 20);
       ListSolid(5);
       viewtest::PlacePart(4, 5, 0, -150, 0, 30, 30);
     },
     true},
    // The second part comes first now: its list must not carry a part-start mark.
    {"the first part removed", [] { PartsTable(0, kPartSolid) = 0; }, true},
    {"the second part removed", [] { PartsTable(1, kPartSolid) = 0; }, true},
    {"two parts swap their solids",
     [] {
       PartsTable(0, kPartSolid) = 2;
       PartsTable(1, kPartSolid) = 1;
     },
     true},
    {"faces recoloured",
     [] {
       for (int f = 0; f < 8; ++f)
         viewtest::ColourFace(2, f, 250, 250, 0);
     },
     true},
    {"a face given a pattern",
     [] {
       const int p = FindFaceRecord(2, 1);
       SolidTable(2, p + FaceAttrOffset(SolidTable(2, p), 3)) = 1;
     },
     false},
    {"a solid twisted", [] { SolidTable(2, kRowTwistX) = 20; }, true},
    {"a solid made larger", [] { SolidTable(1, kRowSize) = 40; }, true},
    {"a solid given another shape in its slot", [] { viewtest::MakePrism(2, Polygon(5, 60), 20); },
     true},
    {"a vertex moved", [] { SolidTable(2, kRowFirstVertex + 1) = 70; }, true},
    {"another model opened",
     [] {
       ResetModelStore();
       ClearPartVertexTable();
       viewtest::MakePrism(1, Polygon(8, 45), 30);
       viewtest::MakeCube(2, 30);
       ListSolid(1);
       ListSolid(2);
       viewtest::PlacePart(0, 1, -120, 0, 0, 20, 35);
       viewtest::PlacePart(1, 2, 130, 40, 60, 300, 10);
     },
     true},
    // Undone edits bring back the drawing from before them.
    {"an edit undone",
     [] {
       SaveUndoSnapshot();
       PartsTable(1, kPartX) = 100;
       SolidTable(1, kRowSize) = 40;
       viewtest::ColourFace(2, 1, 250, 250, 0);
       DrawModelView();
       ASSERT_TRUE(LoadUndoSnapshot().ok());
     },
     false},
};

TEST_F(PartPlacementTest, DrawingAfterAChangeEqualsAFreshDrawing) {
  for (const Change &c : kChanges) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    ClearPartVertexTable();
    FourPartModel();
    ViewElevation = 340;
    ViewAzimuth = 30;
    const Drawing before = Draw();
    ASSERT_EQ(before.order.size(), 4u) << "every part is placed, the joined ones too";
    Draw(); // the kept placements in use
    c.change();
    const Drawing kept = Draw();
    const Drawing fresh = DrawFresh();
    EXPECT_EQ(kept.outOfFrame, fresh.outOfFrame);
    EXPECT_EQ(kept.order, fresh.order);
    EXPECT_TRUE(SameFaces(kept.faces, fresh.faces));
    ASSERT_EQ(kept.picture.size(), fresh.picture.size());
    const int differing = DifferingPixels(kept.picture, fresh.picture);
    EXPECT_EQ(differing, 0);
    if (differing)
      testsupport::SaveImagePng(kept.picture, QStringLiteral("part_placement_stale"));
    if (c.shows)
      EXPECT_GT(DifferingPixels(before.picture, kept.picture), 0) << "the change shows";
    else
      EXPECT_EQ(DifferingPixels(before.picture, kept.picture), 0);
  }
}

// A part moved out of the frame and back: the frame report follows each drawing, kept or not.
TEST_F(PartPlacementTest, FrameReportFollowsTheKeptParts) {
  FourPartModel();
  Draw();
  ASSERT_EQ(OutOfFrame, 0);
  PartsTable(1, kPartX) = 740;
  Draw();
  EXPECT_EQ(OutOfFrame, 1);
  Draw();
  EXPECT_EQ(OutOfFrame, 1) << "a kept part out of the frame is still reported";
  PartsTable(1, kPartX) = 130;
  Draw();
  EXPECT_EQ(OutOfFrame, 0);
}

// A drawing skipped while the window is hidden still places the parts; the kept placements it
// leaves are those of the model as it is.
TEST_F(PartPlacementTest, SkippedDrawingKeepsPlacementsInStep) {
  FourPartModel();
  Draw();
  SuppressRedraw = 3;
  PartsTable(1, kPartX) = 100;
  DrawModelView();
  PartsTable(1, kPartX) = 60;
  DrawModelView();
  SuppressRedraw = 0;
  const Drawing kept = Draw();
  const Drawing fresh = DrawFresh();
  EXPECT_TRUE(SameFaces(kept.faces, fresh.faces));
  EXPECT_EQ(DifferingPixels(kept.picture, fresh.picture), 0);
}
} // namespace

namespace {
// A solid whose size takes a corner beyond 16 bits is placed anew at every drawing, so the
// overflow is counted at every drawing as it always was.
TEST_F(PartPlacementTest, OverflowingSolidIsCountedAtEveryDrawing) {
  viewtest::MakeCube(1, 20000);
  SolidTable(1, kRowSize) = 100; // twice the size
  viewtest::PlacePart(0, 1, 0, 0, 0);
  Draw();
  const int before = platform::Int16Overflows();
  DrawFresh();
  const int fresh = platform::Int16Overflows() - before;
  Draw();
  const int kept = platform::Int16Overflows() - before - fresh;
  EXPECT_GT(fresh, 0);
  EXPECT_EQ(kept, fresh);
}
} // namespace
