// The model store: layouts, sentinels and the face and vertex accessors.
#include <gtest/gtest.h>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

using platform::DialogSeam;

namespace {

// A prism of a 4-point outline in `slot`: V = 10, 8 vertices, faces from row 83.
void MakeBox(int slot) {
  // The rows follow from the capacity, not from the vertices in use: vertex rows start at 50, so V
  // = 10 puts the faces at 50 + 3 * 10 + 3 = 83.
  SolidTable(slot, kRowVertexCapacity) = 10;
  SolidTable(slot, kRowFaceCount) = 6;
  const int pts[4][2] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}};
  // SetVertex writes to the solid named by CurrentSolid, so the slot is chosen first, and it is
  // still the current one when MakeBox returns.
  for (int k = 0; k < 8; ++k) {
    CurrentSolid = static_cast<int16_t>(slot);
    SetVertex(k, static_cast<int16_t>(pts[k % 4][0]), static_cast<int16_t>(pts[k % 4][1]),
              static_cast<int16_t>(k < 4 ? 0 : 20));
  }
  // The end mark goes in the row after the eighth triple, 50 + 24 = 74, so the two spare vertices
  // of the capacity are not searched.
  SolidTable(slot, kRowFirstVertex + 3 * 8) = kListEnd;
  int r = FaceRecordStart(10);
  // Appends one record at r: the corner count, then the corner numbers, counted from 1. r then
  // moves on by the full record length, 13 rows for four corners, which leaves the attribute rows
  // as they were.
  auto face = [&](std::initializer_list<int> corners) {
    SolidTable(slot, r) = static_cast<int16_t>(corners.size());
    int i = 1;
    for (int c : corners)
      SolidTable(slot, r + i++) = static_cast<int16_t>(c);
    r += FaceRecordLength(static_cast<int>(corners.size()));
  };
  face({1, 2, 3, 4});
  // The side walls. The remainders close the ring: k = 1 gives 1, 5, 6, 2 and k = 4 gives 4, 8, 5,
  // 1.
  for (int k = 1; k <= 4; ++k)
    face({k, k + 4, k % 4 + 5, k % 4 + 1});
  face({8, 7, 6, 5});
  SolidTable(slot, r) = kFaceListEnd;
}

// The store is global, so it is reset on both sides of each test: no test sees another's slots,
// and none are left behind for other suites.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override { ResetModelStore(); }
  void TearDown() override { ResetModelStore(); }
};

// The first index runs fastest: SolidTable(3, 7) is element 3 + 199 * 7 = 1396. The throwing calls
// use the first index past each end, or -1.
TEST_F(StoreTest, TablesAreFlatWithTheirStrides) {
  SolidTable(3, 7) = 11;
  EXPECT_EQ(SolidTable.Data()[3 + 199 * 7], 11);
  SolidTable(198, 800) = 12;
  EXPECT_EQ(SolidTable.Data()[198 + 199 * 800], 12);
  PartsTable(5, 20) = 13;
  EXPECT_EQ(PartsTable.Data()[5 + 257 * 20], 13);
  EXPECT_THROW(SolidTable(199, 0), TableRangeError);
  EXPECT_THROW(SolidTable(0, 801), TableRangeError);
  EXPECT_THROW(SolidTable(-1, 0), TableRangeError);
  EXPECT_THROW(PartsTable(257, 0), TableRangeError);
  EXPECT_THROW(PartsTable(0, 21), TableRangeError);
  EXPECT_THROW(SlotListIndex[199], TableRangeError);
}

TEST_F(StoreTest, FaceAttributesOfPresentAndAbsentFaces) {
  MakeBox(4);
  CurrentSolid = 4;
  EXPECT_EQ(FindFaceRecord(4, 0), 83);
  EXPECT_EQ(FindFaceRecord(4, 1), 83 + 13);
  SetFaceAttr(0, 3, 7);
  EXPECT_EQ(SolidTable(4, 83 + 4 + 3), 7);
  // Face 5 starts at 83 + 5 * 13 = 148, so attribute 8 is row 148 + 4 + 8 = 160, the last before
  // the list's end mark at 161.
  SetFaceAttr(5, 8, -2); // the back cap
  ProcResult = 42;
  EXPECT_EQ(GetFaceAttr(5, 8), -2);
  EXPECT_EQ(ProcResult, 42); // a present face leaves ProcResult alone

  // A full copy of the table, compared after the loop, shows that setting an attribute of an
  // absent face writes nowhere at all.
  const SolidTableType before = SolidTable;
  // Six faces are numbered 0 to 5, so 6 is the first absent one.
  for (int f : {6, 7, -1, 300}) {
    ProcResult = 0;
    EXPECT_EQ(GetFaceAttr(f, 1), 0) << f;
    EXPECT_EQ(ProcResult, -1) << f;
    ProcResult = 0;
    SetFaceAttr(f, 1, 99);
    EXPECT_EQ(ProcResult, -1) << f;
  }
  EXPECT_EQ(0, std::memcmp(before.Data(), SolidTable.Data(), sizeof(int16_t) * 199 * 801));
}

TEST_F(StoreTest, SolidWithoutFaces) {
  SolidTable(2, kRowVertexCapacity) = 10;
  SolidTable(2, 83) = kFaceListEnd;
  CurrentSolid = 2;
  ProcResult = 0;
  EXPECT_EQ(GetFaceAttr(0, 1), 0);
  EXPECT_EQ(ProcResult, -1);
}

TEST_F(StoreTest, FaceListRunningOffTheSlotIsNeverFollowedPastRow799) {
  SolidTable(2, kRowVertexCapacity) = 240; // faces would start at row 773
  // The corners alone would reach row 773 + 30 = 803, so the record must be refused by its length
  // before it is read.
  SolidTable(2, 773) = 30;                 // a record that would end past row 799
  EXPECT_EQ(FindFaceRecord(2, 0), -1);
  SolidTable(2, kRowVertexCapacity) = 300; // faces would start past the slot
  EXPECT_EQ(FindFaceRecord(2, 0), -1);
}

TEST_F(StoreTest, FaceColours) {
  // attr1 holds green + 256 * blue as a signed 16-bit number and attr2 holds red. Blue 128 gives
  // 32768, which wraps to -32768.
  const struct {
    int r, g, b;
    int16_t attr1, attr2;
  } cases[] = {
      {0, 0, 0, 0, 8}, // pure black never reads as "no colour"
      {255, 255, 255, -1, 255},
      {10, 255, 255, -1, 10}, // blue 255, green 255
      {1, 2, 127, 2 + 256 * 127, 1},
      {0, 0, 128, -32768, 0},
  };
  for (const auto &c : cases) {
    const FaceColourAttrs a = EncodeFaceColour(c.r, c.g, c.b);
    EXPECT_EQ(a.attr1, c.attr1) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(a.attr2, c.attr2);
    // Black is stored with red 8, so it does not decode back to 0 and is left out of the round
    // trip.
    if (c.r || c.g || c.b) {
      EXPECT_EQ(DecodeFaceColour(a.attr1, a.attr2), c.r | c.g << 8 | c.b << 16);
    }
  }
}

TEST_F(StoreTest, VerticesAreSignExtendedAndFoundFirstMatchFirst) {
  CurrentSolid = 1;
  // GetVertex hands x and y back in WorkX and WorkY, and z in ProcResult. The extreme values show
  // that no sign is lost.
  SetVertex(0, -790, 32767, -32768);
  GetVertex(0);
  EXPECT_EQ(WorkX, -790);
  EXPECT_EQ(WorkY, 32767);
  EXPECT_EQ(ProcResult, -32768);

  SolidTable(1, kRowFirstVertex) = kListEnd; // empty vertex list
  SearchVertex = {kListEnd, 0, 0};
  FindVertex();
  EXPECT_EQ(ProcResult, -1);

  SetVertex(0, 1, 2, 3);
  // Vertices 1 and 2 are equal, and the lower number must win. The later search for 5, 6, 8
  // differs in z alone, so a match on x and y is not enough.
  SetVertex(1, 5, 6, 7);
  SetVertex(2, 5, 6, 7);
  SolidTable(1, kRowFirstVertex + 9) = kListEnd;
  SearchVertex = {5, 6, 7};
  FindVertex();
  EXPECT_EQ(ProcResult, 1);
  SearchVertex = {5, 6, 8};
  FindVertex();
  EXPECT_EQ(ProcResult, -1);
}

TEST_F(StoreTest, FindVertexStopsAtTheLastTripleOfTheSlot) {
  CurrentSolid = 1;
  // No list end at all: vertex 249 (rows 797..799) is the last one searched.
  SetVertex(249, 9, 9, 9);
  SearchVertex = {9, 9, 9};
  FindVertex();
  EXPECT_EQ(ProcResult, 249);
  SolidTable(1, 800) = 9; // row 800 never counts as a vertex
  SetVertex(249, 0, 0, 0);
  // Rows 798 to 800 now hold 9, 9, 9, but triples start at 50 + 3 * k, here 797 and then 800. A
  // search that stepped by single rows or ran past the slot would match.
  SolidTable(1, 798) = 9;
  SolidTable(1, 799) = 9;
  SolidTable(1, 800) = 9;
  SearchVertex = {9, 9, 9};
  FindVertex();
  EXPECT_EQ(ProcResult, -1);
}

TEST_F(StoreTest, CopySolidColumnCopiesRowsUpTo799) {
  MakeBox(3);
  SolidTable(3, 0) = 5;
  SolidTable(3, 799) = 6;
  SolidTable(3, 800) = 7;
  CopySolidColumn(3, 9);
  for (int r = 0; r < 800; ++r)
    ASSERT_EQ(SolidTable(9, r), SolidTable(3, r)) << r;
  EXPECT_EQ(SolidTable(9, 800), 0);
  // Copying a slot onto itself must leave its contents as they were.
  CopySolidColumn(3, 3);
  EXPECT_EQ(SolidTable(3, 799), 6);
}

TEST_F(StoreTest, FindSolidListIndex) {
  platform::ListEntries &list = SolidList();
  // The item data holds the slot number, and the result is the position in the list. Slot 4 is
  // entered twice, so the first entry, 0, is expected.
  for (auto [name, slot] : {std::pair{"a", 4}, std::pair{"b", 2}, std::pair{"c", 4}}) {
    list.AddItem(QString::fromLatin1(name));
    list.SetItemData(list.NewIndex(), slot);
  }
  EXPECT_EQ(FindSolidListIndex(4), 0);
  EXPECT_EQ(FindSolidListIndex(2), 1);
  EXPECT_EQ(FindSolidListIndex(7), -1);
  EXPECT_EQ(FindSolidListIndex(0), -1);
}

TEST_F(StoreTest, FreeSlotsAndParts) {
  // Solid slots are handed out from 1, which leaves 0 free to mean that none is left. Parts count
  // from 0.
  EXPECT_EQ(FirstFreeSolidSlot(), 1);
  for (int s = 1; s <= 127; ++s)
    SlotListIndex[s] = 1;
  EXPECT_EQ(FirstFreeSolidSlot(), 0); // slots above MaxSolids never hold a solid
  SlotListIndex[60] = 0;
  EXPECT_EQ(FirstFreeSolidSlot(), 60);
  PartsTable(0, kPartSolid) = 3;
  EXPECT_EQ(FirstFreePart(), 1);
}

TEST_F(StoreTest, RequireModel) {
  SuppressRedraw = 1;
  EXPECT_EQ(RequireModel(), -1);
  EXPECT_EQ(SuppressRedraw, 0);
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("モデルを開いてください"));
  EXPECT_EQ(DialogSeam::Shown()[0].style, platform::kOkOnly);

  // Forgets the message already recorded, so that the empty check below speaks for the second call
  // only.
  DialogSeam::Reset();
  PartsTable(198, kPartSolid) = 2;
  EXPECT_EQ(RequireModel(), 0);
  EXPECT_TRUE(DialogSeam::Shown().empty());
  PartsTable(198, kPartSolid) = 0;
  PartsTable(199, kPartSolid) = 2; // parts past 198 are not part of the model
  EXPECT_EQ(RequireModel(), -1);
}

TEST_F(StoreTest, ResetDrawStateAndClearPreview) {
  // The canvas with a line on it, in fine deformation.
  platform::PictureBox &canvas = TheForm1().Picture4;
  BackColour = platform::RGB(242, 255, 255);
  FineDeformMode = 1;
  canvas.SetBackColor(kFineDeformBack);
  // The line runs through (50, 50), the point read back below to see that the drawing is gone.
  canvas.Line(10, 10, 100, 100, platform::RGB(0, 0, 0));

  EditState = 3;
  DrawStep = 4;
  ResetDrawState();
  EXPECT_EQ(EditState, 0);
  EXPECT_EQ(DrawStep, 0);
  EXPECT_EQ(FineDeformMode, 0);
  EXPECT_EQ(canvas.BackColor(), BackColour);
  EXPECT_EQ(canvas.Point(50, 50), BackColour); // the canvas was cleared

  for (int horizon : {0, 1}) {
    // Set to something other than the expected style, so that the check for a solid fill proves
    // ClearPreview set the pens again.
    canvas.SetFillStyle(platform::kFillTransparent);
    DisplayMode = 1;
    FrameLinesOff = 0;
    ShowHorizon = static_cast<int16_t>(horizon);
    PreviewTarget = 1;
    ClearPreview();
    EXPECT_EQ(PreviewTarget, 0);
    EXPECT_EQ(DisplayMode, 1);
    EXPECT_EQ(FrameLinesOff, horizon);
    // The pens are those of the display mode it came back to: solid and orange.
    EXPECT_EQ(canvas.FillStyle(), platform::kFillSolid);
    EXPECT_EQ(canvas.ForeColor(), platform::RGB(255, 100, 0));
  }
  // The last pass leaves both flags at 1, so they are put back for the tests that follow.
  ShowHorizon = 0;
  FrameLinesOff = 0;
}

} // namespace
