#include "view/part_geometry.h"

#include <cstdlib>

#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "view/face_engine.h"

namespace {
constexpr int kFrameLimit = 760;
} // namespace

bool PlaceFreePartFaces(int part, int slot, FaceList &out) {
  out.clear();
  if (slot <= 0 || slot >= kSolidSlots)
    return false;
  // The solid's effective shape in slot 0, listed face by face.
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
  // Turned by the part's angles and moved to its place, with the frame test.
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
  out =
      FaceListFromMarked(&VertexList[kTurnedListOffset], (kVertexListSize - kTurnedListOffset) / 3);
  return outside;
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
