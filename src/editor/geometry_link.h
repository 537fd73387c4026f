// The editor's calls into the shared solid geometry (prism building, point lists, plane
// tests), gathered in one place so the editor reads in its own terms.
#pragma once

#include <cstdint>
#include <vector>

// Plane tests.
int CallSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
int CallCheckOutlineClockwise();
// Sum of angles that the polygon (x, y pairs) sweeps around the point: +-360 inside.
int CallWindingAngle(const std::vector<int16_t>& polygon, int px, int py);

// The drawn outline as model triples (index-th point) and its end mark after `count` points.
void SetOutline3D(int index, int x, int y, int z);
void EndOutline3D(int count);
int16_t& SolidDepthValue();
void ResetPointListPos();
// Builds the prism of the drawn outline in the work slot and shows it in the preview.
void CallBuildDrawnSolid();
// The effective shape (twisted, scaled) of `slot` in the work slot; CurrentSolid is left 0.
void CallPrepareSolidGeometry(int slot);
// Lists every face of the work slot as a pen list from the start of the point list, ended.
void ListWorkSlotOutline();
// Turns the listed outline by the given angles into the turned region of the point list.
void CallRotatePointList(int angleX, int angleY, int angleZ);
// Orders the turned list far to near (from its region's start).
void CallSortPointListByDepth();
void CallCalcPreviewPolygonWindings();
void SetPointListPos(int32_t pos);
// Lists the corners of one face of the work slot from the start of the point list (x, y, z,
// vertex per corner, end mark); with negateY every corner's y is negated.
void ListWorkSlotFace(int face, bool negateY);
