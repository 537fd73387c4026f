/*
 * Builds the placed face list of a part by loading shared geometry variables (RotAngleX to Z,
 * PartShiftX to Z, CurrentSolid, PointListPos) and running routines that read them. Points pass
 * through VertexList: the untransformed list stands at its start, and the turned copy is read from
 * kTurnedListOffset on. A free part is listed from its solid and then turned and moved, while a
 * joined part is aligned first and then only moved. ListSolidShape and TurnListedPart hand the
 * list over in VertexList, so it must still hold that list when the second one runs.
 */
#include "view/part_geometry.h"

#include <cstdlib>

#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "view/face_engine.h"
#include "view/part_alignment.h"

namespace {
constexpr int kFrameLimit = 760;
} // namespace

bool ListSolidShape(int slot) {
  if (slot <= 0 || slot >= kSolidSlots)
    return false;
  RotAngleY = SolidTable(slot, kRowTwistY);
  RotAngleX = SolidTable(slot, kRowTwistX);
  CurrentSolid = static_cast<int16_t>(slot);
  PrepareSolidGeometry();
  PointListPos = 0;
  CurrentSolid = 0;
  BuildFaceOutlineList();
  // The end mark goes in at PointListPos itself, so a list reaching kTurnedListOffset would put it
  // into the area kept for the turned copy.
  if (PointListPos < 0 || PointListPos >= kTurnedListOffset)
    return false;
  VertexList[PointListPos] = kListEnd;
  return true;
}

namespace {
// Turns the list at the start of VertexList by (ax, ay, az), moves it to the place in rows 1 to 3
// of part `placeOf` with the frame test and reads the result into `out`. With keepRaw the list's
// coordinates are taken as they are (an aligned list carries no pen-up marks). Returns the frame
// test.
bool TurnAndMoveList(int16_t ax, int16_t ay, int16_t az, int placeOf, bool keepRaw, FaceList &out) {
  RotAngleX = ax;
  RotAngleY = ay;
  RotAngleZ = az;
  PartShiftMode = 1;
  PartShiftX = PartsTable(placeOf, kPartX);
  PartShiftY = PartsTable(placeOf, kPartY);
  PartShiftZ = PartsTable(placeOf, kPartZ);
  // The answer is read as -1, so the flag starts at 1; afterwards it and PartShiftMode return to 0
  // so that later list work starts with both at rest.
  InFrame = 1;
  if (keepRaw)
    KeepRawCoords = 1;
  PointListPos = 0;
  RotatePointList();
  if (keepRaw)
    KeepRawCoords = 0;
  const bool outside = InFrame == -1;
  InFrame = 0;
  PartShiftMode = 0;
  FaceListFromMarked(&VertexList[kTurnedListOffset], (kVertexListSize - kTurnedListOffset) / 3,
                     out);
  return outside;
}
} // namespace

bool TurnListedPart(int part, FaceList &out) {
  return TurnAndMoveList(PartsTable(part, kPartAngle1), PartsTable(part, kPartAngle2),
                         PartsTable(part, kPartAngle3), part, false, out);
}

bool PlaceFreePartFaces(int part, int slot, FaceList &out) {
  out.clear();
  if (!ListSolidShape(slot))
    return false;
  return TurnListedPart(part, out);
}

bool PlaceJoinedPartFaces(int p, FaceList &out, bool &outside) {
  outside = false;
  int16_t parentSlot = PartsTable(p, kPartParent);
  int16_t parentFace = PartsTable(p, kPartParentFace);
  int16_t ownSlotLess1 = static_cast<int16_t>(PartsTable(p, kPartSolid) - 1);
  int16_t ownFace = PartsTable(p, kPartOwnFace);
  PartShiftX = PartsTable(p, kPartJointOffset1);
  PartShiftY = PartsTable(p, kPartJointOffset2);
  PartShiftZ = PartsTable(p, kPartJointAngle);
  int16_t index = static_cast<int16_t>(p);
  AlignJoinedPart(parentSlot, parentFace, ownSlotLess1, ownFace, PartShiftX, PartShiftY, PartShiftZ,
                  index);
  out.clear();
  if (PointListPos == kAbsent)
    return false;
  const int q = PartOfSolid(parentSlot);
  // The parent's rows are copied as they stand, so a parent that is itself joined has to be placed
  // before this part.
  for (int r = kPartX; r <= kPartZ; ++r)
    PartsTable(p, r) = PartsTable(q, r);
  CurrentSolid = 0;
  outside = TurnAndMoveList(0, 0, 0, q, true, out);
  return true;
}

// The remaining points are still moved once one is found outside, so the whole list stays shifted
// by one step.
bool ShiftPlacedFaces(FaceList &list, int shiftX, int shiftY, int shiftZ) {
  bool outside = false;
  for (ViewPoint &p : list) {
    p.x += shiftX;
    p.y += shiftY;
    p.z += shiftZ;
    if (std::abs(p.x) > kFrameLimit || std::abs(p.y) > kFrameLimit || std::abs(p.z) > kFrameLimit)
      outside = true;
  }
  return outside;
}
