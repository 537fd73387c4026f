// The model view's own state: the zoom and projection origin, the view switches and selection state
// its drawing reads, the colour presets, and the work lists that the face engine's passes hand to
// one another.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model_store.h"
#include "core/settings.h"     // ShowShadow
#include "core/shared_state.h" // PickedFace, JoinFace, JoinState, BatchAbortCount, FaceFillColour
#include "geometry/view_lists.h"

class DrawTarget;

// One point of a face list. The first point of a face and of a part are flagged beside the
// coordinates instead of being encoded in x, so a coordinate of any size can never be taken for a
// mark.
inline constexpr uint8_t kNoMark = 0;
inline constexpr uint8_t kFaceStart = 1;
inline constexpr uint8_t kPartStart = 2;
struct ViewPoint {
  int32_t x = 0, y = 0, z = 0;
  uint8_t mark = kNoMark;
};
using FaceList = std::vector<ViewPoint>;

// Flags beside the projected points.
inline constexpr uint8_t kScreenStart = 1;  // the point starts a polygon
inline constexpr uint8_t kScreenNoView = 2; // the point lies at or behind the eye

// Projection and zoom.
extern float ViewZoom; // pixels per projected unit
struct ScreenCentreType {
  int32_t X = 0, Y = 0;
};
extern ScreenCentreType ScreenCentre;
extern double ZoomDivisor;
extern int16_t RenderAngleX,
    RenderAngleY; // tilt and turn of the rotating passes

// View switches.
extern int16_t BalanceTest;
extern int16_t SectionOn;
extern int16_t CoordinatesOn;

// Sky and ground: element s of the six presets is the sky red, green, blue and the ground red,
// green, blue of colour scheme s.
extern int16_t ColourScheme;
extern CheckedArray<int16_t, 8> ColourPreset1, ColourPreset2, ColourPreset3, ColourPreset4,
    ColourPreset5, ColourPreset6;
void SetDefaultColourPresets();

// Ground contact and shadow.
extern int16_t GroundLevel;
extern CheckedArray<uint8_t, kSolidSlots> PartGroundMarks;
extern int16_t ShadowGroundY;
extern int32_t ShadowColour;
extern int16_t ShadowPassActive;

// Selection and joining state the face style reads (the picked face, the join face and the join
// state are in core/shared_state.h).
extern int16_t JoinTargetSolid; // a part number + 1
extern int16_t PartMoving;

// The work lists. They grow with the model; nothing here has a fixed capacity.
extern FaceList ViewFaces;     // the placed model, and the scratch lists of a drawing
extern FaceList ViewFacesCopy; // the shadow copy, then the depth-sorted copy
extern std::vector<int16_t> PartSolidOrder;
// Projected points (ScreenX, ScreenY, ScreenZ), the facings (PolyWinding) and the face ids
// (ModelFaceIds) are the shared lists of editor/view_lists.h; the engine keeps a flag beside each
// projected point so a large projected x is never taken for the polygon-start mark.
extern std::vector<uint8_t> ScreenFlags;
// Pick polygons: corner pairs, then 5000 and the face id; 30583 and 0 after the last.
extern std::vector<int16_t> ModelPickPolys;
extern std::vector<int16_t> PreviewPickPolys; // the main window's preview (its pick column)
// How far each pick polygon of ModelPickPolys lies from the eye over the picture, when the depth
// buffer decided what the last drawing shows: one plane per polygon, in list order; empty when
// the faces were painted far to near.
struct PickDepthPlane {
  double a = 0, b = 0, c = 0; // depth a x + b y + c at the pixel (x, y); smaller is nearer
};
extern std::vector<PickDepthPlane> ModelPickDepths;
extern std::vector<int16_t> ZBuffer;

// The pictures the engine draws on. The model window and the main window register theirs; a null
// target is not drawn on.
DrawTarget *ModelViewPicture();     // Model.medit
DrawTarget *PreviewCanvasPicture(); // Form1.Picture4
DrawTarget *SectionPicture();       // the cross-section window CT
void SetModelViewPicture(DrawTarget *t);
void SetPreviewCanvasPicture(DrawTarget *t);
void SetSectionPicture(DrawTarget *t);

// Puts the view state back to its start values (as at program start).
void ResetViewState();
