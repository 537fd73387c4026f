// Module-wide state of the net maker: the flattened faces, the net being laid out, the pass
// flags the drivers set and the lists of the overlap and containment tests.
#pragma once

#include <cstdint>

#include "core/app_state.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_list.h"

// Flattened faces: per face (vertex index, x, y) triples from its first corner to the first
// corner again, then 9999; 30583 after the last face.
extern NetList<int16_t> FlatFaces;
extern int32_t FlatFacesPos;
// Entry k (from 1) = the solid's face number of the k-th flattened face.
extern NetList<int16_t> FlatFaceSource;
extern int16_t FlatFaceSign; // orientation factor of the face flattened last (+1 or -1)

// The net: faces in net coordinates, parallel to FlatFaces.
extern NetList<int16_t> NetCoords;
extern NetList<int16_t> FaceStart;    // 0: faces + 1; k: element where face k begins
extern NetList<int16_t> PlacedFaces;  // flattened indices in placing order, 0 = free
extern NetList<int16_t> PendingEdges; // 1234 face, edge pairs ..., 7777
extern int16_t CurrentNetFace, CurrentEdgeIndex;
extern int16_t NeighbourFace, NeighbourEdgeIndex;
extern float EdgeAngle, NeighbourEdgeAngle;
extern float RotCos, RotSin;

struct NetPointType {
  int16_t X = 0, Y = 0;
};
struct NetBoundsType {
  int16_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
extern NetPointType NetOrigin;  // output position of net point (0, 0)
extern float NetScale;          // output units per net unit
extern NetBoundsType NetBounds; // extent of the net laid out last, output coordinates
extern uint8_t NetOverlap;      // 255 = the net overlaps itself (or cannot be laid out)

// Pass flags set by the net drivers.
extern int16_t TabPass;         // 1 = only glue tabs are drawn
extern int16_t PrintPassA;      // 1 = leave the fills, draw the rest
extern int16_t PrintPassB;      // 1 = fills only
extern int16_t CaptionSpotPass; // 1 = measuring pass that paints plain faces
// NetDxfExport (1 while the net DXF export runs) is in core/app_state.h.
extern int16_t NetBatchMode; // 0 single nets, 1 batch measuring, 2 batch drawing / DXF

// The net settings (NetPatternsOff, NetColoursOff, GlueTabsOff, JointLabelsOff, StrongFolds,
// SaveNetsToFile) are in core/settings.h.

// Overlap and containment lists of the net being laid out, in test coordinates.
extern NetList<int16_t> OverlapSegments;
extern int32_t OverlapSegmentCount, FaceSegmentStart;
extern NetList<int16_t> CornerPointsX, CornerPointsY;
extern int32_t CornerPointCount;
extern NetList<int16_t> QuadCornersX, QuadCornersY;
extern int32_t QuadCornerCount;
// The face placed last in output coordinates: unrounded and rounded, corner 0 first and last.
extern NetList<double> NetFaceCornerX, NetFaceCornerY;
extern NetList<int32_t> TexPolyX, TexPolyY;
extern int32_t StrongFoldColour;

// Which picture receives a face template: 0 pattern position window, 1 scratch picture of the
// model window, 9876 painting tool.
extern int16_t PatternTarget;

// NetViewCommand and ForcedRootFace, set by the net window, are in core/app_state.h.

// Puts the flags, settings and lists of the net maker back to their start values.
void ResetNetState();
