// Unfolding the flattened faces of one solid into a net: breadth first from the root face
// over shared edges, a glue tab on every cut edge, each face tested and drawn as it is placed.
#pragma once

#include <cstdint>
#include <stdexcept>

// Lays out FlatFaces (root first, FlatFaceSource naming the solid's faces) as a net. Faces
// whose flattened index is at or above faceLimit are attached but never hand on the unfolding.
// mode 0 measures, 1 draws a single solid's net, 2 draws a part's net (joint marks, DXF).
// Results: NetOverlap (255 = overlap, or a face list that cannot be laid out), NetBounds,
// NetCoords and the drawing; CurrentSolid is left at 0.
void UnfoldSolidNet(int16_t faceLimit, int16_t mode, int16_t solidSlot, int16_t part);

// Whether slot's solid can be listed and flattened: sensible vertex and face rows, every face
// of at least three corners with vertex numbers of existing vertices, records inside the slot
// and ended by 255, the face count of row 9 matching. The net drivers check this first and
// report a solid that fails as one that cannot be unfolded.
bool SolidCanUnfold(int slot);

// The queue operations; they report through ProcResult (0 yes/found, -1 no/not found).
void QueueFaceEdges(int face);
void CancelEdgePair(int a, int b);
void IsFacePlaced(int face);
void FindNeighbourFace(int a, int b);
// Copies the face that starts at element `start` of FlatFaces into NetCoords, turned by
// EdgeAngle about the net origin (RotCos and RotSin are set from it).
void RotateFace(int start);
// Moves the face that starts at element `start` of NetCoords by (dx, dy).
void ShiftFace(int start, int dx, int dy);

// Raised inside the unfolder when a coordinate leaves the 16-bit range; the unfolding then
// ends as a net that cannot be made.
class NetRangeError : public std::range_error {
public:
  using std::range_error::range_error;
};
// A rounded coordinate as a 16-bit value, or NetRangeError.
int16_t NetInt16(double v);
inline int16_t NetInt16(int v) {
  if (v < -32768 || v > 32767)
    throw NetRangeError("net coordinate out of range");
  return static_cast<int16_t>(v);
}
inline int16_t NetInt16(long long v) {
  if (v < -32768 || v > 32767)
    throw NetRangeError("net coordinate out of range");
  return static_cast<int16_t>(v);
}
