/*
 * Prepares one solid's effective shape in slot 0 and lists its faces through the shared point
 * list. PrepareSolidOf has to run before the listing steps, and TurnListedOutline works on the
 * outline listed before it.
 */
#include "geometry/work_slot.h"

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"

int WindingAngleOf(const std::vector<int16_t> &polygon, int px, int py) {
  // At most kWorkListSize - 1 values are copied, which leaves room for the end mark.
  const int n = std::min<int>(static_cast<int>(polygon.size()), kWorkListSize - 1);
  for (int i = 0; i < n; ++i)
    WorkList[i] = polygon[i];
  WorkList[n] = kListEnd;
  return WindingAngle(px, py);
}

void PrepareSolidOf(int slot) {
  // PrepareSolidGeometry works from both angles and CurrentSolid, so all three are set first.
  RotAngleY = SolidTable(slot, kRowTwistY);
  RotAngleX = SolidTable(slot, kRowTwistX);
  CurrentSolid = static_cast<int16_t>(slot);
  PrepareSolidGeometry();
  CurrentSolid = 0;
}

void ListWorkSlotOutline() {
  PointListPos = 0;
  CurrentSolid = 0;
  BuildFaceOutlineList();
  VertexList[PointListPos] = kListEnd;
}

void TurnListedOutline(int angleX, int angleY, int angleZ) {
  RotAngleX = static_cast<int16_t>(angleX);
  RotAngleY = static_cast<int16_t>(angleY);
  RotAngleZ = static_cast<int16_t>(angleZ);
  PointListPos = 0;
  RotatePointList();
}

void ListWorkSlotFace(int face, bool negateY) {
  PointListPos = 0;
  CurrentSolid = 0;
  GetFaceVertexList(face);
  // Each corner takes four values, of which the second is y.
  if (negateY)
    for (int i = 0; i + 3 < kTurnedListOffset && VertexList[i] != kListEnd; i += 4)
      VertexList[i + 1] = static_cast<int16_t>(-VertexList[i + 1]);
  PointListPos = 0;
}
