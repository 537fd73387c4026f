// The shared work lists of the 3-D code and the values the solid geometry routines read and leave
// behind. Every 3-D routine of the program (preview, model view, nets, pattern tools) passes its
// geometry through these lists; a routine that is called leaves its results here for its caller.
#pragma once

#include <cstdint>

#include "geometry/view_lists.h"

// Sizes of the shared lists. Other modules index the regions of VertexList (12000, 24000) and the
// sort areas of WorkList directly, so the offsets are fixed.
inline constexpr int kVertexListSize = 36001;   // VertexList[0 .. 36000]
inline constexpr int kTurnedListOffset = 12000; // RotatePointList writes source i to 12000 + i
inline constexpr int kSortedViewOffset = 24000; // the model view's depth-sorted copy
inline constexpr int kWorkListSize = 20001;     // WorkList[0 .. 20000]
inline constexpr int kOutline3DSize = 1000;     // Outline3D[0 .. 999]
inline constexpr int kDrawnOutlineSize = 65;    // DrawnOutline[0 .. 64]

// The point lists: 0 .. 11999 the source list, 12000 .. 23999 its turned copy, 24000 on the model
// view's sorted copy.
extern int16_t VertexList[kVertexListSize];
// Where the next list routine starts reading or writing; routines leave it after what they wrote
// (or on the end mark, as each routine says).
extern int32_t PointListPos;
// Scratch list: outline triples for the prism builder, sort keys and companions, the polygon of the
// inside test.
extern int16_t WorkList[kWorkListSize];

// Set by WindingAngle: 1 when the tested point lay within 2 units of a corner on both axes.
extern int16_t NearCorner;

// Turning state of RotatePointList.
extern int16_t RotAngleX; // tilt about the x axis, whole degrees
extern int16_t RotAngleY; // turn about the y axis, whole degrees
extern int16_t RotAngleZ; // kept beside the other two; no routine turns by it
extern float RotSinX, RotCosX, RotSinY, RotCosY;
extern int16_t PartShiftMode; // 1 = add the shift after turning
extern int16_t PartShiftX, PartShiftY, PartShiftZ;
extern int16_t InFrame;          // 1 = test the frame; -1 = a point left +-760
extern uint8_t KeepRawCoords;    // 1 = values of 500 or more are coordinates
extern int16_t CarryVertexIndex; // 1 = a fourth value per point rides along

// The outline being drawn on the canvas: x, y pairs in click order; a closed outline ends with a
// copy of its first point and 30583. DrawnOutlineLength counts the values in use.
extern int16_t DrawnOutline[kDrawnOutlineSize];
extern int16_t DrawnOutlineLength;
// The closed outline as model triples (x - 120, 120 - y, 0), closing copy included, then 30583: the
// input of BuildDrawnSolid.
extern int16_t Outline3D[kOutline3DSize];
// Half the thickness of a prism: its caps lie at z = -SolidDepth and +SolidDepth.
extern int16_t SolidDepth;
// Result of the size test: 0 passes, 1 a coordinate too far out, -1 an edge too short.
extern int16_t SizeCheckFlag;

// Puts every list and value above back to its start state.
void ResetGeometryState();
