// Laying one face of the prepared solid flat in its true shape.
#pragma once

#include <cstdint>

// Most corners a face may have; FlattenFace reads no more.
inline constexpr int kMaxFlatCorners = 201;
// Written as the vertex index of a corner whose flat position does not fit 16 bits, so the
// unfolder refuses the face instead of laying out a wrapped coordinate.
inline constexpr int16_t kUnplaceableCorner = -1;

// Flattens the corner run at `run` ((x, y, z, vertex index) per corner, 30583 in the x place
// after the last; at most `available` values are read) and appends the outline to FlatFaces
// at FlatFacesPos: (vertex, x, y) per corner, the first corner again at (0, 0), then 9999.
// Sets FlatFaceSign. Returns the offset of the end mark from `run` (where reading stopped).
int FlattenCornerRun(const int16_t *run, int available);
// Flattens the corner run that GetFaceVertexList left in VertexList at PointListPos and leaves
// PointListPos on its end mark.
void FlattenFace();
