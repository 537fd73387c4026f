/*
 * Holds the state that flattening, unfolding and the net drivers share, as globals with their
 * start values. Drivers set the pass flags and scale before a layout, and read NetOverlap and
 * NetBounds after it. ResetNetState repeats these start values, so a change to one belongs in both
 * places.
 */
#include "nets/net_state.h"

#include "nets/placement.h"

NetList<int16_t> FlatFaces;
int32_t FlatFacesPos = 0;
NetList<int16_t> FlatFaceSource;
int16_t FlatFaceSign = 1;

NetList<int16_t> NetCoords;
NetList<int16_t> FaceStart;
NetList<int16_t> PlacedFaces;
NetList<int16_t> PendingEdges;
int16_t CurrentNetFace = 0, CurrentEdgeIndex = 0;
int16_t NeighbourFace = 0, NeighbourEdgeIndex = 0;
float EdgeAngle = 0, NeighbourEdgeAngle = 0;
// Cosine 1 and sine 0 are a turn by 0 degrees, which leaves coordinates as they are.
float RotCos = 1, RotSin = 0;

NetPointType NetOrigin;
// At scale 1 with the origin at (0, 0), output coordinates equal net units, as the trial layouts
// need.
float NetScale = 1.0f;
NetBoundsType NetBounds;
uint8_t NetOverlap = 0;

int16_t TabPass = 0, PrintPassA = 0, PrintPassB = 0, CaptionSpotPass = 0;
int16_t NetDxfExport = 0, NetBatchMode = 0;

uint8_t NetPatternsOff = 0, GlueTabsOff = 0, JointLabelsOff = 0;
int32_t StrongFolds = 1;
int32_t SaveNetsToFile = 0;

NetList<int16_t> OverlapSegments;
int32_t OverlapSegmentCount = 0, FaceSegmentStart = 0;
NetList<int16_t> CornerPointsX, CornerPointsY;
int32_t CornerPointCount = 0;
NetList<int16_t> QuadCornersX, QuadCornersY;
int32_t QuadCornerCount = 0;
NetList<double> NetFaceCornerX, NetFaceCornerY;
NetList<int32_t> TexPolyX, TexPolyY;
int32_t StrongFoldColour = 0;

int16_t PatternTarget = 0;

uint8_t NetViewCommand = 0;
int16_t ForcedRootFace = 0;

void ResetNetState() {
  FlatFaces.Clear();
  FlatFacesPos = 0;
  FlatFaceSource.Clear();
  FlatFaceSign = 1;
  NetCoords.Clear();
  FaceStart.Clear();
  PlacedFaces.Clear();
  PendingEdges.Clear();
  CurrentNetFace = CurrentEdgeIndex = NeighbourFace = NeighbourEdgeIndex = 0;
  EdgeAngle = NeighbourEdgeAngle = 0;
  RotCos = 1;
  RotSin = 0;
  NetOrigin = {};
  NetScale = 1.0f;
  NetBounds = {};
  NetOverlap = 0;
  TabPass = PrintPassA = PrintPassB = CaptionSpotPass = NetDxfExport = NetBatchMode = 0;
  // Settings are reset along with the working state, so choices such as GlueTabsOff must be set
  // again afterwards.
  NetPatternsOff = NetColoursOff = GlueTabsOff = JointLabelsOff = 0;
  StrongFolds = 1;
  SaveNetsToFile = 0;
  ResetPlacementLists();
  NetFaceCornerX.Clear();
  NetFaceCornerY.Clear();
  TexPolyX.Clear();
  TexPolyY.Clear();
  StrongFoldColour = 0;
  PatternTarget = 0;
  NetViewCommand = 0;
  ForcedRootFace = 0;
}
