/*
 * Turns call arguments into the global state that the shared geometry routines work from, then
 * runs them. An outline is listed first, and the turning and depth-sorting calls then work on that
 * list. The listing functions set CurrentSolid to 0, so they read the work slot.
 */
#include "editor/geometry_link.h"

#include "app/model_store.h"
#include "editor/geometry_state.h"
#include "editor/outline_tests.h"
#include "editor/plane_geometry.h"
#include "editor/point_lists.h"
#include "editor/solid_build.h"

int CallSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return SegmentsCross(x1, y1, x2, y2, x3, y3, x4, y4);
}

int CallCheckOutlineClockwise() { return CheckOutlineClockwise(); }

int CallWindingAngle(const std::vector<int16_t>& polygon, int px, int py) {
  // WindingAngle takes only the point, so the polygon goes through WorkList. A longer polygon is
  // cut to leave one element for the end mark.
  const int n = std::min<int>(static_cast<int>(polygon.size()), kWorkListSize - 1);
  for (int i = 0; i < n; ++i) WorkList[i] = polygon[i];
  WorkList[n] = kListEnd;
  return WindingAngle(px, py);
}

void SetOutline3D(int index, int x, int y, int z) {
  // A triple is stored whole or dropped: index 2 fills elements 6 to 8 and needs all three inside
  // the array.
  if (3 * index + 2 >= kOutline3DSize) return;
  Outline3D[3 * index] = static_cast<int16_t>(x);
  Outline3D[3 * index + 1] = static_cast<int16_t>(y);
  Outline3D[3 * index + 2] = static_cast<int16_t>(z);
}

void EndOutline3D(int count) {
  if (3 * count < kOutline3DSize) Outline3D[3 * count] = kListEnd;
}

int16_t& SolidDepthValue() { return SolidDepth; }
void ResetPointListPos() { PointListPos = 0; }
void SetPointListPos(int32_t pos) { PointListPos = pos; }

void CallBuildDrawnSolid() { BuildDrawnSolid(); }

void CallPrepareSolidGeometry(int slot) {
  RotAngleY = SolidTable(slot, kRowTwistY);
  RotAngleX = SolidTable(slot, kRowTwistX);
  CurrentSolid = static_cast<int16_t>(slot);
  PrepareSolidGeometry();
  // Back to the work slot, so that later listing calls read the prepared shape and not the source
  // solid.
  CurrentSolid = 0;
}

void ListWorkSlotOutline() {
  PointListPos = 0;
  CurrentSolid = 0;
  BuildFaceOutlineList();
  VertexList[PointListPos] = kListEnd;
}

void CallRotatePointList(int angleX, int angleY, int angleZ) {
  RotAngleX = static_cast<int16_t>(angleX);
  RotAngleY = static_cast<int16_t>(angleY);
  RotAngleZ = static_cast<int16_t>(angleZ);
  PointListPos = 0;
  RotatePointList();
}

void CallSortPointListByDepth() { SortPointListByDepth(); }
void CallCalcPreviewPolygonWindings() { CalcPreviewPolygonWindings(); }

void ListWorkSlotFace(int face, bool negateY) {
  PointListPos = 0;
  CurrentSolid = 0;
  GetFaceVertexList(face);
  // Each corner takes four entries with y second; the loop stays below the turned region even
  // without an end mark.
  if (negateY)
    for (int i = 0; i + 3 < kTurnedListOffset && VertexList[i] != kListEnd; i += 4)
      VertexList[i + 1] = static_cast<int16_t>(-VertexList[i + 1]);
  PointListPos = 0;
}
