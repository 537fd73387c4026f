// The point-list routines shared by every 3-D view: listing a face's corners, listing all faces of
// a solid as one pen list, turning a list about the x and y axes, and ordering a turned list's
// polygons far to near.
//
// List forms (30583 in the x place ends every list):
//   face list   (x, y, z, vertex index) per corner, the index counted from 0;
//   pen list    (x, y, z) per point, each face closed by repeating its first corner, the first
//               corner of every face not at position 0 marked x + sign(x) * 500;
//   turned list (x, y, z[, carried value]) per point, a marked point's x carrying
//               x + sign(x) * 5000 (5000 for x = 0).
#pragma once

#include <cstdint>

// Appends the corners of face `face` (from 0) of slot CurrentSolid to VertexList at PointListPos as
// a face list, writes 30583 after them and leaves PointListPos on it. A negative face, one past the
// last face, a damaged record or a list that would not fit writes nothing, sets ProcResult = -1 and
// returns false.
bool GetFaceVertexList(int face);

// Appends every face of slot CurrentSolid (at most 80) to VertexList at PointListPos as a pen list
// and leaves PointListPos after the last point; the caller writes 30583 there. A damaged record
// ends the list early with ProcResult = -1.
void BuildFaceOutlineList();

// Turns the list at PointListPos (at most 10000 points) by RotAngleX and RotAngleY into VertexList
// from 12000 + PointListPos, shifting by PartShift* when PartShiftMode = 1 (and then setting
// InFrame = -1 when InFrame is 1 and a shifted value lies beyond +-760). Ends the turned list with
// 30583 and leaves PointListPos on the source's end mark.
void RotatePointList();

// Bubble-sorts WorkList[keyStart .. keyStart + count] ascending (count >= 20000: count - 20000
// descending, and count is stored back as count - 20000), moving WorkList[companionStart ..] with
// the keys. Equal keys keep their order. The start variables are left as passed.
void SortKeys(int16_t &keyStart, int16_t &companionStart, int16_t &count);

// Reorders the turned list at PointListPos in place, far polygons (largest mean z) first, and
// writes ModelFaceIds[i] = the number before sorting of the i-th polygon.
void SortPointListByDepth();

// The largest number of polygons SortPointListByDepth orders; polygons after it keep their place at
// the end of the list.
inline constexpr int kMaxSortedPolygons = 2000;
