/*
 * Holds the solid and part tables as flat arrays and gives the lookups that turn a face, vertex,
 * slot or part number into a place in them. The face and vertex accessors work on the slot in
 * CurrentSolid, so it must be set before they are called; with -1 the table access throws. Results
 * beyond a return value travel through ProcResult, WorkX and WorkY, which the next call may
 * overwrite.
 */
#include "core/model_store.h"

#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "platform/list_entries.h"

SolidTableType SolidTable;
PartsTableType PartsTable;
CheckedArray<int16_t, kSolidSlots> SlotListIndex;

int16_t CurrentSolid = -1;
int16_t MaxSolids = kModelSolids;
int16_t RowsPerSolid = 800;
int16_t SelectedPart = 0;
int32_t ProcResult = 0;
int32_t WorkX = 0, WorkY = 0;
SearchVertexType SearchVertex;

void SolidTableType::Clear() {
  for (auto &v : data_)
    v = 0;
}
void PartsTableType::Clear() {
  for (auto &v : data_)
    v = 0;
}

// Face records vary in length, so the walk starts behind the reserved vertices and hops record by
// record. With V = 10 the first record is at row 83; if it has 4 corners it takes 13 rows and face
// 1 starts at row 96.
int FindFaceRecord(int slot, int face) {
  if (face < 0 || slot < 0 || slot >= kSolidSlots)
    return -1;
  const int v = SolidTable(slot, kRowVertexCapacity);
  int p = FaceRecordStart(v);
  if (v < 0 || p > kLastSolidRow)
    return -1;
  for (int i = 0; i < face; ++i) {
    const int count = SolidTable(slot, p);
    if (count == kFaceListEnd || count <= 0)
      return -1;
    p += FaceRecordLength(count);
    if (p > kLastSolidRow)
      return -1;
  }
  const int count = SolidTable(slot, p);
  if (count == kFaceListEnd || count <= 0)
    return -1;
  // A record that would run past the slot counts as absent.
  if (p + FaceRecordLength(count) - 1 > kLastSolidRow)
    return -1;
  return p;
}

// Success leaves ProcResult untouched, so a caller must clear it first to tell a stored 0 from an
// absent face.
int16_t GetFaceAttr(int face, int attr) {
  const int p = FindFaceRecord(CurrentSolid, face);
  if (p < 0) {
    ProcResult = -1;
    return 0;
  }
  return SolidTable(CurrentSolid, p + FaceAttrOffset(SolidTable(CurrentSolid, p), attr));
}

void SetFaceAttr(int face, int attr, int16_t value) {
  const int p = FindFaceRecord(CurrentSolid, face);
  if (p < 0) {
    ProcResult = -1;
    return;
  }
  SolidTable(CurrentSolid, p + FaceAttrOffset(SolidTable(CurrentSolid, p), attr)) = value;
}

void GetVertex(int k) {
  const int r = kRowFirstVertex + 3 * k;
  WorkX = SolidTable(CurrentSolid, r);
  WorkY = SolidTable(CurrentSolid, r + 1);
  // The z coordinate comes back in ProcResult, replacing any earlier status there.
  ProcResult = SolidTable(CurrentSolid, r + 2);
}

void SetVertex(int k, int16_t x, int16_t y, int16_t z) {
  const int r = kRowFirstVertex + 3 * k;
  SolidTable(CurrentSolid, r) = x;
  SolidTable(CurrentSolid, r + 1) = y;
  SolidTable(CurrentSolid, r + 2) = z;
}

void FindVertex() {
  ProcResult = -1;
  for (int k = 0; k <= 999; ++k) {
    const int r = kRowFirstVertex + 3 * k;
    // This ends the search after k = 249, whose z is in row 799, long before the loop's own limit.
    if (r + 2 > kLastSolidRow)
      return;
    if (SolidTable(CurrentSolid, r) == kListEnd)
      return;
    if (SolidTable(CurrentSolid, r) == SearchVertex.X &&
        SolidTable(CurrentSolid, r + 1) == SearchVertex.Y &&
        SolidTable(CurrentSolid, r + 2) == SearchVertex.Z) {
      ProcResult = k;
      return;
    }
  }
}

void CopySolidColumn(int source, int target) {
  if (source == target)
    return;
  for (int r = 0; r < RowsPerSolid && r <= kLastSolidRow; ++r)
    SolidTable(target, r) = SolidTable(source, r);
}

int FindSolidListIndex(int slot) {
  platform::ListEntries &list = SolidList();
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.ItemData(i) == slot)
      return i;
  return -1;
}

int FirstFreeSolidSlot() {
  for (int s = 1; s <= MaxSolids && s < kSolidSlots; ++s)
    if (SlotListIndex[s] == 0)
      return s;
  // Slot 0 is never handed out, which leaves 0 free to mean full; part 0 is valid, so
  // FirstFreePart answers -1 instead.
  return 0;
}

int FirstFreePart() {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) == 0)
      return p;
  return -1;
}

void ResetModelStore() {
  SolidTable.Clear();
  PartsTable.Clear();
  SlotListIndex.Fill(0);
  CurrentSolid = -1;
  MaxSolids = kModelSolids;
  RowsPerSolid = 800;
  SelectedPart = 0;
  ProcResult = 0;
  WorkX = WorkY = 0;
  SearchVertex = {};
  SolidList().Clear();
}

platform::ListEntries &SolidList() {
  // The entries live with the tables, with or without a main window; the main window's olist
  // control mirrors them.
  static platform::ListEntries list;
  return list;
}

FaceColourAttrs EncodeFaceColour(int red, int green, int blue) {
  FaceColourAttrs a;
  // Green 10 and blue 200 give 51210, stored as -14326; decoding must undo the sign before
  // multiplying.
  a.attr1 = platform::FromUnsigned16(green + 256 * blue);
  a.attr2 = static_cast<int16_t>(red == 0 && green == 0 && blue == 0 ? 8 : red);
  return a;
}

int32_t DecodeFaceColour(int16_t attr1, int16_t attr2) {
  return attr2 + 256 * platform::AsUnsigned16(attr1);
}

bool IsRegisteredSlot(int slot) {
  // The bound on kSolidSlots comes before the lookup because MaxSolids is a variable and
  // SlotListIndex throws outside its range.
  return slot >= 1 && slot <= MaxSolids && slot < kSolidSlots && SlotListIndex[slot] != 0;
}

int SelectedSolidSlot() {
  const platform::ListEntries &list = SolidList();
  if (list.ListIndex() < 0)
    return 0;
  const int slot = list.ItemData(list.ListIndex());
  return IsRegisteredSlot(slot) ? slot : 0;
}
