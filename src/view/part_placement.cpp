#include "view/part_placement.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "geometry/geometry_state.h"
#include "platform/basic.h"
#include "view/part_alignment.h"
#include "view/part_geometry.h"
#include "view/part_vertex_table.h"

namespace {
constexpr int kTableSize = kSolidSlots * kSolidRows;
// Rows 0 (the solid slot) to 6 (the third angle) of a part are all a free part's placement reads.
constexpr int kPlacementRows = kPartAngle3 + 1;

// A solid's effective shape as one pen list, with its end mark.
struct KeptShape {
  unsigned generation = 0; // counts the changes of the solid's rows
  bool listed = false;
  bool sound = false; // ListSolidShape's answer
  std::vector<int16_t> penList;
};

struct KeptPart {
  bool placed = false;
  int16_t rows[kPlacementRows] = {};
  unsigned generation = 0; // of its solid's shape when it was placed
  bool outside = false;
  FaceList faces;
};

// What the alignment of a joined part reads.
struct JointKey {
  std::array<int16_t, 7> rows{}; // the part's solid, parent, faces, offsets and angle
  int parentPart = 0;
  std::array<int16_t, 6> parentRows{}; // the parent part's place, two angles and parent
  unsigned ownGeneration = 0, parentGeneration = 0;
  std::vector<int16_t> parentColumn; // a joined parent's aligned vertices
  bool operator==(const JointKey &) const = default;
};

struct KeptJoint {
  bool placed = false;
  JointKey key;
  bool aligned = false, outside = false;
  std::vector<int16_t> column; // what the alignment wrote into its solid's column, end mark too
  FaceList faces;
};

struct KeptPlacement {
  // The solid rows the kept shapes were listed from; slot 0, the work slot every listing writes,
  // is left out of the comparison.
  std::vector<int16_t> table;
  KeptShape shapes[kSolidSlots];
  KeptPart parts[kModelParts];
  KeptJoint joints[kModelParts];
  JointKey key; // the key of the joined part at hand
};

KeptPlacement &Kept() {
  static KeptPlacement *kept = new KeptPlacement;
  return *kept;
}

bool g_placing = false;

// Forgets the shapes (and so the parts) of every solid whose rows differ from those noted.
void NoteChangedSolids() {
  KeptPlacement &k = Kept();
  const int16_t *now = SolidTable.Data();
  if (k.table.empty()) {
    k.table.assign(now, now + kTableSize);
    for (KeptShape &s : k.shapes) {
      ++s.generation;
      s.listed = false;
    }
    return;
  }
  bool changed[kSolidSlots] = {};
  for (int r = 0; r < kSolidRows; ++r) {
    const int16_t *a = now + r * kSolidSlots;
    int16_t *b = k.table.data() + r * kSolidSlots;
    if (std::memcmp(a + 1, b + 1, (kSolidSlots - 1) * sizeof(int16_t)) == 0)
      continue;
    for (int slot = 1; slot < kSolidSlots; ++slot)
      changed[slot] = changed[slot] || a[slot] != b[slot];
    std::memcpy(b, a, kSolidSlots * sizeof(int16_t));
  }
  for (int slot = 1; slot < kSolidSlots; ++slot)
    if (changed[slot]) {
      ++k.shapes[slot].generation;
      k.shapes[slot].listed = false;
    }
}

// The key of joined part `part` of solid `own`, glued to solid `parent`, as the tables hold it now.
void ReadJointKey(int part, int own, int parent, JointKey &key) {
  const KeptPlacement &k = Kept();
  constexpr int kJointRows[] = {kPartSolid,        kPartParent,       kPartParentFace, kPartOwnFace,
                                kPartJointOffset1, kPartJointOffset2, kPartJointAngle};
  for (size_t i = 0; i < key.rows.size(); ++i)
    key.rows[i] = PartsTable(part, kJointRows[i]);
  const int q = PartOfSolid(parent);
  key.parentPart = q;
  constexpr int kParentRows[] = {kPartX, kPartY, kPartZ, kPartAngle1, kPartAngle2, kPartParent};
  for (size_t i = 0; i < key.parentRows.size(); ++i)
    key.parentRows[i] = PartsTable(q, kParentRows[i]);
  key.ownGeneration = k.shapes[own].generation;
  key.parentGeneration = k.shapes[parent].generation;
  key.parentColumn.clear();
  if (PartsTable(q, kPartParent) != 0)
    for (int r = 0; r < kPartVertexRows; ++r)
      key.parentColumn.push_back(PartVertexTable(parent, r));
}
} // namespace

PartPlacement::PartPlacement()
    // The kept lists were made with the point-list switches at rest; a placement begun with one
    // of them on is made anew, as it always was.
    : kept_(!g_placing && PartShiftMode == 0 && KeepRawCoords == 0 && CarryVertexIndex == 0) {
  if (!kept_) {
    own_.resize(kModelParts);
    return;
  }
  g_placing = true;
  NoteChangedSolids();
}

PartPlacement::~PartPlacement() {
  if (kept_)
    g_placing = false;
}

const FaceList &PartPlacement::AlignedPart(int part) {
  return kept_ ? Kept().joints[part].faces : own_[static_cast<size_t>(part)];
}

const FaceList *PartPlacement::JoinedPart(int part, bool &outside) {
  if (!kept_) {
    FaceList &list = own_[static_cast<size_t>(part)];
    return PlaceJoinedPartFaces(part, list, outside) ? &list : nullptr;
  }
  KeptPlacement &k = Kept();
  KeptJoint &j = k.joints[part];
  const int own = PartsTable(part, kPartSolid), parent = PartsTable(part, kPartParent);
  // A pending drag changes the joint offsets as the part is aligned.
  const bool keyed = own > 0 && own < kSolidSlots && parent > 0 && parent < kSolidSlots &&
                     JoinOffsetX[part] == 0 && JoinOffsetY[part] == 0;
  if (keyed) {
    ReadJointKey(part, own, parent, k.key);
    if (j.placed && j.key == k.key) {
      // What the alignment and the move leave behind besides the list.
      const int q = k.key.parentPart;
      PartShiftX = PartsTable(part, kPartJointOffset1);
      PartShiftY = PartsTable(part, kPartJointOffset2);
      PartShiftZ = PartsTable(part, kPartJointAngle);
      CurrentSolid = 0;
      PointListPos = kAbsent;
      if (j.aligned) {
        for (size_t r = 0; r < j.column.size(); ++r)
          PartVertexTable(own, static_cast<int>(r)) = j.column[r];
        for (int r = kPartX; r <= kPartZ; ++r)
          PartsTable(part, r) = PartsTable(q, r);
        RotAngleX = RotAngleY = RotAngleZ = 0;
        PartShiftX = PartsTable(q, kPartX);
        PartShiftY = PartsTable(q, kPartY);
        PartShiftZ = PartsTable(q, kPartZ);
        PointListPos = static_cast<int32_t>(j.column.size()) - 1;
      }
      outside = j.outside;
      return j.aligned ? &j.faces : nullptr;
    }
  }
  j.placed = false;
  const int overflows = platform::Int16Overflows();
  j.aligned = PlaceJoinedPartFaces(part, j.faces, outside);
  j.outside = outside;
  if (keyed && platform::Int16Overflows() == overflows) {
    j.column.clear();
    if (j.aligned)
      for (int r = 0; r < kPartVertexRows; ++r) {
        j.column.push_back(PartVertexTable(own, r));
        if (j.column.back() == kListEnd)
          break;
      }
    j.key = k.key;
    j.placed = true;
  }
  return j.aligned ? &j.faces : nullptr;
}

const FaceList &PartPlacement::FreePart(int part, int slot, bool &outside) {
  if (!kept_) {
    FaceList &list = own_[static_cast<size_t>(part)];
    outside = PlaceFreePartFaces(part, slot, list);
    return list;
  }
  KeptPlacement &k = Kept();
  KeptPart &kp = k.parts[part];
  int16_t rows[kPlacementRows];
  for (int r = 0; r < kPlacementRows; ++r)
    rows[r] = PartsTable(part, r);
  if (slot <= 0 || slot >= kSolidSlots) {
    kp.placed = false;
    kp.faces.clear();
    outside = PlaceFreePartFaces(part, slot, kp.faces);
    return kp.faces;
  }
  KeptShape &shape = k.shapes[slot];
  if (kp.placed && shape.listed && kp.generation == shape.generation &&
      std::equal(rows, rows + kPlacementRows, kp.rows)) {
    // What placing the part leaves behind besides its list.
    RotAngleX = rows[kPartAngle1];
    RotAngleY = rows[kPartAngle2];
    RotAngleZ = rows[kPartAngle3];
    PartShiftX = rows[kPartX];
    PartShiftY = rows[kPartY];
    PartShiftZ = rows[kPartZ];
    CurrentSolid = 0;
    if (shape.sound)
      PointListPos = static_cast<int32_t>(shape.penList.size()) - 1;
    InFrame = 0;
    PartShiftMode = 0;
    outside = kp.outside;
    return kp.faces;
  }
  kp.placed = false;
  // A value that overflowed 16 bits is counted at every placement, so such a part is not kept.
  const int overflows = platform::Int16Overflows();
  if (!shape.listed) {
    shape.sound = ListSolidShape(slot);
    if (shape.sound)
      shape.penList.assign(VertexList, VertexList + PointListPos + 1);
    shape.listed = platform::Int16Overflows() == overflows;
  } else if (shape.sound) {
    std::copy(shape.penList.begin(), shape.penList.end(), VertexList);
    CurrentSolid = 0;
  }
  if (shape.sound) {
    outside = TurnListedPart(part, kp.faces);
  } else {
    kp.faces.clear();
    outside = false;
  }
  if (shape.listed && platform::Int16Overflows() == overflows) {
    kp.placed = true;
    std::copy(rows, rows + kPlacementRows, kp.rows);
    kp.generation = shape.generation;
    kp.outside = outside;
  }
  return kp.faces;
}

void ForgetPlacedParts() {
  KeptPlacement &k = Kept();
  k.table.clear();
  for (KeptShape &s : k.shapes)
    s.listed = false;
  for (KeptPart &p : k.parts)
    p.placed = false;
  for (KeptJoint &j : k.joints)
    j.placed = false;
}
