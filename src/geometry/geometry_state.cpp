/*
 * Holds the storage shared by the 3-D routines and puts it back to its start state on request.
 * ResetGeometryState repeats the initial values given here, so the two must be changed together.
 */
#include "geometry/geometry_state.h"

#include <algorithm>

int16_t VertexList[kVertexListSize] = {};
int32_t PointListPos = 0;
int16_t WorkList[kWorkListSize] = {};

int16_t NearCorner = 0;

int16_t RotAngleX = 0;
int16_t RotAngleY = 0;
int16_t RotAngleZ = 0;
// These start at 0, which is not the cosine of a zero angle, so they must be worked out before
// use.
float RotSinX = 0, RotCosX = 0, RotSinY = 0, RotCosY = 0;
int16_t PartShiftMode = 0;
int16_t PartShiftX = 0, PartShiftY = 0, PartShiftZ = 0;
int16_t InFrame = 0;
uint8_t KeepRawCoords = 0;
int16_t CarryVertexIndex = 0;

int16_t DrawnOutline[kDrawnOutlineSize] = {};
int16_t DrawnOutlineLength = 0;
int16_t Outline3D[kOutline3DSize] = {};
// The one value that does not start at 0: caps at -30 and 30 make a prism 60 thick.
int16_t SolidDepth = 30;
int16_t SizeCheckFlag = 0;

void ResetGeometryState() {
  std::fill(std::begin(VertexList), std::end(VertexList), int16_t{0});
  std::fill(std::begin(WorkList), std::end(WorkList), int16_t{0});
  std::fill(std::begin(DrawnOutline), std::end(DrawnOutline), int16_t{0});
  std::fill(std::begin(Outline3D), std::end(Outline3D), int16_t{0});
  PointListPos = 0;
  NearCorner = 0;
  RotAngleX = RotAngleY = RotAngleZ = 0;
  RotSinX = RotCosX = RotSinY = RotCosY = 0;
  PartShiftMode = 0;
  PartShiftX = PartShiftY = PartShiftZ = 0;
  InFrame = 0;
  KeepRawCoords = 0;
  CarryVertexIndex = 0;
  DrawnOutlineLength = 0;
  SolidDepth = 30;
  SizeCheckFlag = 0;
}
