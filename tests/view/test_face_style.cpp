/*
 * Checks how StyleFace turns a face id, its facing and the global drawing state into fill,
 * outline, line width, line style and culling. The state comes from the solid's face record, the
 * display mode, the selected part and face, joining, the balance test and the face picked for the
 * preview. StyleFace also acts on shared state: it sets the pen of the model view's picture and
 * can clear a part's ground mark. The tests therefore check those effects as well as the returned
 * style.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/colour.h"
#include "view/face_style.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;
using FaceStyleTest = ViewTest;

// The fill of a cube's face as MakeCube leaves it, with no colour attributes set.
constexpr int32_t kGrey = platform::RGB(190, 205, 205);
constexpr int32_t kPlain = platform::RGB(10, 0, 0);
constexpr int32_t kWhite = platform::RGB(255, 255, 255);
constexpr int32_t kGreen = platform::RGB(0, 255, 0);
constexpr int32_t kRed = platform::RGB(255, 0, 0);
constexpr int32_t kYellow = platform::RGB(255, 255, 0);
constexpr int32_t kCyan = platform::RGB(0, 255, 255);
constexpr int32_t kAlt = platform::RGB(210, 210, 210);

// The first word of a face record, its corner count, decides where the attributes begin, so the
// offset is worked out from the record itself. The solid must already exist in the slot.
void SetAttr(int slot, int face, int attr, int16_t v) {
  const int p = FindFaceRecord(slot, face);
  SolidTable(slot, p + FaceAttrOffset(SolidTable(slot, p), attr)) = v;
}

TEST_F(FaceStyleTest, ColoursWidthsAndCulling) {
  struct Case {
    const char *name;
    int mode;
    bool back;
    int32_t id;
    std::function<void()> setup;
    int32_t fill, outline;
    int width, style;
    bool culled;
  };
  // An id is the solid number times 256 plus the face number, here 1282.
  const int32_t face = 5 * 256 + 2; // face 2 of solid 5, the part 0
  const std::vector<Case> cases = {
      {"plain", 1, false, face, [] {}, kGrey, kPlain, 1, kDrawSolid, false},
      {"coloured", 1, false, face,
       [] {
         // Attribute 1 packs green in the low byte and blue in the high byte: 513 = 2 * 256 + 1
         // gives green 1 and blue 2. Attribute 2 holds red.
         SetAttr(5, 2, 1, 513);
         SetAttr(5, 2, 2, 8);
       },
       platform::RGB(8, 1, 2), kPlain, 1, kDrawSolid, false},
      {"green and blue from a negative word", 1, false, face, [] { SetAttr(5, 2, 1, -1); },
       platform::RGB(0, 255, 255), kPlain, 1, kDrawSolid, false},
      {"colours off", 1, false, face,
       [] {
         // The red of 100 is there to be ignored: with colours off the fill is white whatever the
         // record says.
         SetAttr(5, 2, 2, 100);
         NetColoursOff = 1;
       },
       kWhite, kPlain, 1, kDrawSolid, false},
      {"back face", 1, true, face, [] {}, kGrey, kPlain, 2, kDrawSolid, true},
      {"wireframe front", 0, false, face, [] {}, kGrey, kAlt, 1, kDrawSolid, false},
      {"wireframe back", 0, true, face, [] {}, kGrey, kGrey, 1, kDrawDot, false},
      {"picked face of the selected part", 1, false, face,
       [] {
         // SelectedPart counts from one, so 1 is part row 0, while PickedFace is compared with the
         // face number in the id.
         SelectedPart = 1;
         PickedFace = 2;
       },
       kGrey, kRed, 3, kDrawSolid, false},
      {"picked face in wireframe", 0, false, face,
       [] {
         SelectedPart = 1;
         PickedFace = 2;
       },
       kGrey, kRed, 2, kDrawSolid, false},
      {"other face of the selected part", 1, false, face,
       [] {
         // Face 0 is picked but face 2 is drawn, so it gets only the thin green outline of the
         // selected part.
         SelectedPart = 1;
         PickedFace = 0;
       },
       kGrey, kGreen, 1, kDrawSolid, false},
      {"selected part with a parent", 1, false, 6 * 256 + 1, [] { SelectedPart = 2; }, kGrey,
       kWhite, 1, kDrawSolid, false},
      {"picked face of a part with a parent", 1, false, 6 * 256 + 1,
       [] {
         // Part row 1 has a parent, which turns the picked face's outline from red to yellow.
         SelectedPart = 2;
         PickedFace = 1;
       },
       kGrey, kYellow, 3, kDrawSolid, false},
      {"part with a parent while joining", 1, false, 6 * 256 + 1,
       [] {
         // While joining, the parent no longer matters and the outline is the green of a free
         // selected part.
         SelectedPart = 2;
         JoinState = 1;
       },
       kGrey, kGreen, 1, kDrawSolid, false},
      {"face offered for joining", 1, false, face,
       [] {
         JoinTargetSolid = 1;
         JoinState = 99;
         JoinFace = 2;
       },
       kGrey, kWhite, 3, kDrawSolid, false},
      {"lowest part in the balance test", 1, false, face,
       [] {
         // Ground marks are indexed by solid number. MarkGroundParts gives 3 to the lowest part
         // and 2 to others resting on the ground.
         BalanceTest = 1;
         PartGroundMarks[5] = 3;
       },
       kGrey, kGreen, 2, kDrawSolid, false},
      {"resting part in the balance test", 1, false, face,
       [] {
         BalanceTest = 1;
         PartGroundMarks[5] = 2;
       },
       kGrey, kCyan, 2, kDrawSolid, false},
      {"back of the lowest part in wireframe", 0, true, face,
       [] {
         // Wireframe keeps the balance colour but draws one pixel wide, and the back face keeps
         // its dots.
         BalanceTest = 1;
         PartGroundMarks[5] = 3;
       },
       kGrey, kGreen, 1, kDrawDot, false},
      {"stale balance mark", 1, false, face, [] { PartGroundMarks[5] = 3; }, kGrey, kPlain, 1,
       kDrawSolid, false},
      {"face picked on the main window", 1, false, 3,
       [] {
         // The id 3 has solid number 0, as the preview's ids do, so the face is matched through
         // PreviewSelectedFace.
         PreviewSelectedFace = 3;
         CurrentSolid = 5;
       },
       kGrey, kRed, 3, kDrawSolid, false},
  };
  for (const Case &c : cases) {
    // The framework calls SetUp once per test, so it is called again here to keep one row's
    // selection or marks from reaching the next.
    SetUp();
    viewtest::MakeCube(5, 20);
    viewtest::MakeCube(6, 20);
    viewtest::PlacePart(0, 5, 0, 0, 0);
    viewtest::PlacePart(1, 6, 0, 0, 0);
    // The parent is given as a solid number, not a part row.
    PartsTable(1, kPartParent) = 5;
    DisplayMode = static_cast<int16_t>(c.mode);
    // Runs after the cubes are built, because some rows write into their face records.
    c.setup();
    const FaceStyle s = StyleFace(c.id, c.back);
    EXPECT_EQ(s.culled, c.culled) << c.name;
    EXPECT_EQ(s.outline, c.outline) << c.name;
    EXPECT_EQ(s.width, c.width) << c.name;
    EXPECT_EQ(s.lineStyle, c.style) << c.name;
    EXPECT_EQ(s.wide, c.width > 1) << c.name;
    // The fill is left unchecked for back faces.
    if (!c.back) {
      EXPECT_EQ(s.fill, c.fill) << c.name;
    }
    // The style is put on the model view's picture.
    EXPECT_EQ(View().ForeColor(), c.outline) << c.name;
    EXPECT_EQ(View().DrawWidth(), c.width) << c.name;
  }
}

// With the balance test off, styling a face erases its solid's leftover mark; with it on, the mark
// must survive, as later faces of the same solid still need it.
TEST_F(FaceStyleTest, StaleBalanceMarkIsErased) {
  viewtest::MakeCube(5, 20);
  PartGroundMarks[5] = 3;
  StyleFace(5 * 256, false);
  EXPECT_EQ(PartGroundMarks[5], 0);
  PartGroundMarks[5] = 3;
  BalanceTest = 1;
  StyleFace(5 * 256, false);
  EXPECT_EQ(PartGroundMarks[5], 3);
}

// Attribute 3 asks for a pattern, but only display mode 2 honours it. With full memory a face
// without one takes the pattern path too, and withoutPattern tells the two apart.
TEST_F(FaceStyleTest, PatternPathOnlyWhenDrawingPatterns) {
  struct Case {
    int mode;
    int16_t fullMemory, attr3;
    bool pattern, withoutPattern;
  } cases[] = {
      {1, 0, 1, false, false},
      {2, 0, 1, true, false},
      {2, 0, 0, false, false},
      {2, 1, 0, true, true},
  };
  for (const Case &c : cases) {
    viewtest::MakeCube(5, 20);
    SetAttr(5, 1, 3, c.attr3);
    DisplayMode = static_cast<int16_t>(c.mode);
    FullMemoryMode = c.fullMemory;
    const FaceStyle s = StyleFace(5 * 256 + 1, false);
    EXPECT_EQ(s.pattern, c.pattern) << c.mode << c.fullMemory << c.attr3;
    EXPECT_EQ(s.withoutPattern, c.withoutPattern);
  }
}
} // namespace
