// The model store: the module-wide tables that hold the solids, the model and the shared
// selectors and result variables. The layouts are fixed because the model file, the solid
// file and the undo image store them as they are.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace platform {
class ListEntries;
}

// Table sizes.
inline constexpr int kSolidSlots = 199; // slots 0..198
inline constexpr int kSolidRows = 801;  // rows 0..800
inline constexpr int kPartSlots = 257;  // parts 0..256
inline constexpr int kPartRows = 21;    // rows 0..20
inline constexpr int kModelParts = 199; // parts 0..198 are walked by the model routines
inline constexpr int kAnimatedParts = 100;
inline constexpr int kModelSolids = 127; // slots 1..127 hold the model's solids (MaxSolids)

// Rows of a solid slot.
inline constexpr int kRowVertexCapacity = 6; // V: vertex triples reserved before the faces
inline constexpr int kRowTwistX = 7;         // twist about x, degrees -45..45
inline constexpr int kRowTwistY = 8;         // twist about y, degrees -45..45
inline constexpr int kRowFaceCount = 9;      // n + 2 for a prism of n sides
inline constexpr int kRowSize = 10;          // size as percent - 100
inline constexpr int kRowFirstVertex = 50;   // x of vertex 0; vertex k at 50 + 3k
inline constexpr int kLastSolidRow = 799;    // rows 0..799 make a solid; row 800 never written
// First row of the face records of a solid whose vertex capacity is v.
inline constexpr int FaceRecordStart(int v) { return 3 * v + 53; }
// Offset of attribute a (1..8) in a face record of c corners.
inline constexpr int FaceAttrOffset(int corners, int a) { return corners + a; }
inline constexpr int FaceRecordLength(int corners) { return corners + 9; }

// Rows of a part.
inline constexpr int kPartSolid = 0; // solid slot; 0 = free part number
inline constexpr int kPartX = 1;
inline constexpr int kPartY = 2;
inline constexpr int kPartZ = 3;
inline constexpr int kPartAngle1 = 4;
inline constexpr int kPartAngle2 = 5;
inline constexpr int kPartAngle3 = 6;
inline constexpr int kPartParent = 10;     // parent's solid slot; 0 = free part
inline constexpr int kPartParentFace = 11; // face of the parent joined to
inline constexpr int kPartOwnFace = 12;    // own joined face
inline constexpr int kPartJointOffset1 = 13;
inline constexpr int kPartJointOffset2 = 14;
inline constexpr int kPartJointAngle = 15;
inline constexpr int kPartSavedX = 17;
inline constexpr int kPartSavedY = 18;
inline constexpr int kPartSavedZ = 19;
inline constexpr int kPartStoredRows = 20; // rows 0..19 are stored in the model file

// Sentinels shared by all tables and lists.
inline constexpr int kListEnd = 30583;        // ends a vertex, point or polygon list (0x7777)
inline constexpr int kFaceListEnd = 255;      // ends the face records
inline constexpr int kCornerListEnd = 9999;   // ends a corner list; marks a consumed edge pair
inline constexpr int kPendingEnd = 7777;      // ends the unfolder's pending-edge list
inline constexpr int kPendingFaceHead = 1234; // heads a face in the pending-edge list
inline constexpr int kAbsent = -9999;         // an absent value
inline constexpr int kPenUpMark = 500;
inline constexpr int kFirstCornerMark = 5000;
inline constexpr int kFirstPartCornerMark = 6000;
inline constexpr int kAlignFaceMark = 15000;

// Out-of-range table access. Raised by the accessors only; a command's trap turns it into
// the program's message for states that should not occur.
class TableRangeError : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

// SolidTable: slot-major, slot s row r at element s + 199 * r.
class SolidTableType {
public:
  int16_t &operator()(int slot, int row) {
    Check(slot, row);
    return data_[slot + kSolidSlots * row];
  }
  int16_t operator()(int slot, int row) const {
    Check(slot, row);
    return data_[slot + kSolidSlots * row];
  }
  int16_t *Data() { return data_; }
  const int16_t *Data() const { return data_; }
  void Clear();
  static bool InRange(int slot, int row) {
    return slot >= 0 && slot < kSolidSlots && row >= 0 && row < kSolidRows;
  }

private:
  static void Check(int slot, int row) {
    if (!InRange(slot, row))
      throw TableRangeError("SolidTable index out of range");
  }
  int16_t data_[kSolidSlots * kSolidRows] = {};
};

// PartsTable: part-major, part p row r at element p + 257 * r.
class PartsTableType {
public:
  int16_t &operator()(int part, int row) {
    Check(part, row);
    return data_[part + kPartSlots * row];
  }
  int16_t operator()(int part, int row) const {
    Check(part, row);
    return data_[part + kPartSlots * row];
  }
  int16_t *Data() { return data_; }
  const int16_t *Data() const { return data_; }
  void Clear();
  static bool InRange(int part, int row) {
    return part >= 0 && part < kPartSlots && row >= 0 && row < kPartRows;
  }

private:
  static void Check(int part, int row) {
    if (!InRange(part, row))
      throw TableRangeError("PartsTable index out of range");
  }
  int16_t data_[kPartSlots * kPartRows] = {};
};

// A small bounds-checked array for the per-slot and per-part tables.
template <typename T, int N> class CheckedArray {
public:
  T &operator[](int i) {
    if (i < 0 || i >= N)
      throw TableRangeError("table index out of range");
    return data_[i];
  }
  const T &operator[](int i) const {
    if (i < 0 || i >= N)
      throw TableRangeError("table index out of range");
    return data_[i];
  }
  static constexpr int size() { return N; }
  void Fill(T v) {
    for (auto &x : data_)
      x = v;
  }
  T *Data() { return data_; }

private:
  T data_[N] = {};
};

struct SearchVertexType {
  int32_t X = 0, Y = 0, Z = 0;
};

extern SolidTableType SolidTable;
extern PartsTableType PartsTable;
// Marks the used solid slots: list entry index + 1 when registered, 0 when free.
extern CheckedArray<int16_t, kSolidSlots> SlotListIndex;

extern int16_t CurrentSolid; // slot the accessors and geometry routines work on; -1 none
extern int16_t MaxSolids;    // kModelSolids
extern int16_t RowsPerSolid; // 800
extern int16_t SelectedPart; // selected part number + 1; 0 or -1 none
extern int32_t ProcResult;   // out value of several operations
extern int32_t WorkX, WorkY; // coordinates delivered by GetVertex
extern SearchVertexType SearchVertex;

// The solid list: entry text = the solid's name, item data = its slot, in the order of the
// model file. The main window's olist shows it; a selection made here runs olist's Click.
platform::ListEntries &SolidList();

// Accessors over slot CurrentSolid.
int16_t GetFaceAttr(int face, int attr);
void SetFaceAttr(int face, int attr, int16_t value);
void GetVertex(int k);
void SetVertex(int k, int16_t x, int16_t y, int16_t z);
void FindVertex();
void CopySolidColumn(int source, int target);
int FindSolidListIndex(int slot);
// A slot that holds a registered solid (1..MaxSolids and marked used).
bool IsRegisteredSlot(int slot);
// The slot of the selected solid-list entry when it is registered, else 0.
int SelectedSolidSlot();

// Face colours as the face attributes hold them: attribute 1 = green + 256 * blue (signed),
// attribute 2 = red, with pure black stored as red 8 so it never reads as "no colour".
struct FaceColourAttrs {
  int16_t attr1 = 0;
  int16_t attr2 = 0;
};
FaceColourAttrs EncodeFaceColour(int red, int green, int blue);
// The colour (red + 256 * green + 65536 * blue) of face attributes 1 and 2.
int32_t DecodeFaceColour(int16_t attr1, int16_t attr2);

// Row of the face record of face f in slot `slot`, or -1 when absent. Walks at most to row
// 799 and never past a face record that would leave the slot.
int FindFaceRecord(int slot, int face);
// The lowest free solid slot 1..MaxSolids, or 0 when the list is full.
int FirstFreeSolidSlot();
// The lowest part number whose row 0 is 0, or -1 when none is free.
int FirstFreePart();
// Puts all tables and selectors back to their start state (as at program start, with
// RowsPerSolid and MaxSolids set).
void ResetModelStore();
