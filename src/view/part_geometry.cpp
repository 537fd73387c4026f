#include "view/part_geometry.h"

#include <cstdlib>

#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "view/face_engine.h"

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
  if (PointListPos < 0 || PointListPos >= kTurnedListOffset)
    return false;
  VertexList[PointListPos] = kListEnd;
  return true;
}

bool TurnListedPart(int part, FaceList &out) {
  RotAngleX = PartsTable(part, kPartAngle1);
  RotAngleY = PartsTable(part, kPartAngle2);
  RotAngleZ = PartsTable(part, kPartAngle3);
  PartShiftMode = 1;
  PartShiftX = PartsTable(part, kPartX);
  PartShiftY = PartsTable(part, kPartY);
  PartShiftZ = PartsTable(part, kPartZ);
  InFrame = 1;
  PointListPos = 0;
  RotatePointList();
  const bool outside = InFrame == -1;
  InFrame = 0;
  PartShiftMode = 0;
  FaceListFromMarked(&VertexList[kTurnedListOffset], (kVertexListSize - kTurnedListOffset) / 3,
                     out);
  return outside;
}

bool PlaceFreePartFaces(int part, int slot, FaceList &out) {
  out.clear();
  if (!ListSolidShape(slot))
    return false;
  return TurnListedPart(part, out);
}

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
