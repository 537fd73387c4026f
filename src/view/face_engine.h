// The face engine behind every 3-D view: one routine called pass by pass. The passes turn a face
// list into view space, project it, paint the projected faces with their styles and pick polygons,
// cast and paint the shadow, cut the cross-section and write the faces as 3DFACE entities.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>

#include "view/view_state.h"

class DrawTarget;

// Pass numbers and targets.
inline constexpr int kPassProjectPreview = 1;
inline constexpr int kPassPaint = 2;
inline constexpr int kPassProject = 10;
inline constexpr int kPassTurn = 11;
inline constexpr int kPassShadowProject = 111;
inline constexpr int kPassShadowPaint = 112;
inline constexpr int kPassDxf = 1111;
inline constexpr int kPassSection = 2698;
inline constexpr int kTargetCanvas = 4;
inline constexpr int kTargetModelView = 5;

// Where the sorted and shadow copies have always been read from: RenderFaces reads ViewFacesCopy
// when PointListPos is at or beyond it and ViewFaces below it.
inline constexpr int kCopyOffset = 24000;

// While set, the painting pass draws the frame lines, axes and balance square: every polygon with
// the style the caller set, no face style, no ids and no pick polygons.
extern bool PaintFrameLines;

// Runs one pass. Passes 11, 10, 111, 2698 and 1111 read ViewFaces (or ViewFacesCopy, see
// kCopyOffset) and leave PointListPos on the list's end, three elements a point from where it
// started; pass 1 reads the main window's turned solid list from VertexList[12000] and leaves
// PointListPos on its end mark; passes 2 and 112 paint the screen lists on the target (4 =
// Form1.Picture4, 5 = Model.medit).
void RenderFaces(int pass, int target);

// The passes on explicit lists.
void TurnFaceList(FaceList &list);                     // pass 11, by RenderAngleX/Y
void ProjectFaceList(const FaceList &list);            // pass 10
void ProjectShadowList(const FaceList &list);          // pass 111
void PaintShadow(DrawTarget *target);                  // pass 112
void CutSection(const FaceList &list, DrawTarget *ct); // pass 2698
void WriteDxfFaces(const FaceList &list);              // pass 1111, into the open model DXF
void PaintFaces(int target);                           // pass 2

// Reads a marked 16-bit point list into a face list (marks become flags).
FaceList FaceListFromMarked(const int16_t *list, int maxPoints = 1 << 20);
// The same into `out`, whose storage is kept.
void FaceListFromMarked(const int16_t *list, int maxPoints, FaceList &out);

// Brings ScreenFlags in step with the screen lists when someone else wrote them (in their marked
// form): a point starts a polygon when its x carries the mark.
void SyncScreenFlags();

// Facing of every projected polygon of the screen lists into PolyWinding (-1 back, +1 front), by
// the turning angles of its corners.
void CalcModelPolygonWindings();

// Perspective of one point: false when it lies at or behind the eye (z + 1000 <= 1).
bool Perspective(int x, int y, int z, int32_t &X, int32_t &Y);
// Rotation of one point by RenderAngleX/Y with sines and cosines given.
struct TurnFactors {
  float sX, cX, sY, cY;
};
TurnFactors CurrentTurnFactors();
void TurnByFactors(const TurnFactors &f, int &x, int &y, int &z);
