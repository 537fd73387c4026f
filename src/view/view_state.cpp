/*
 * Defines the state the view drawing shares: zoom and centre, colour presets, shadow and join
 * settings, face lists and pick buffers. The pictures drawn on are registered through setters and
 * handed out as plain pointers, null until then. ResetViewState puts the state back to its
 * starting values, including some variables defined elsewhere, but leaves the registered pictures
 * alone.
 */
#include "view/view_state.h"

#include "view/draw_target.h"

float ViewZoom = 1.0f;
ScreenCentreType ScreenCentre;
double ZoomDivisor = 1.0;
int16_t RenderAngleX = 0, RenderAngleY = 0;

int16_t BalanceTest = 0;
int16_t SectionOn = 0;
int16_t CoordinatesOn = 0;

int16_t ColourScheme = 0;
CheckedArray<int16_t, 8> ColourPreset1, ColourPreset2, ColourPreset3, ColourPreset4, ColourPreset5,
    ColourPreset6;

int16_t GroundLevel = 0;
CheckedArray<uint8_t, kSolidSlots> PartGroundMarks;
int16_t ShadowGroundY = 0;
int32_t ShadowColour = platform::RGB(90, 90, 90);
int16_t ShadowPassActive = 0;

int16_t JoinTargetSolid = 0;
int16_t PartMoving = 0;

FaceList ViewFaces;
FaceList ViewFacesCopy;
std::vector<int16_t> PartSolidOrder;
std::vector<uint8_t> ScreenFlags{0};
// An empty pick list is not an empty vector: it holds the end mark and a zero. ResetViewState
// restores the same two entries.
std::vector<int16_t> ModelPickPolys{kListEnd, 0};
std::vector<int16_t> PreviewPickPolys{kListEnd, 0};
std::vector<PickDepthPlane> ModelPickDepths;
std::vector<int16_t> ZBuffer;

namespace {
DrawTarget *g_modelView = nullptr;
DrawTarget *g_previewCanvas = nullptr;
DrawTarget *g_section = nullptr;
} // namespace

DrawTarget *ModelViewPicture() { return g_modelView; }
DrawTarget *PreviewCanvasPicture() { return g_previewCanvas; }
DrawTarget *SectionPicture() { return g_section; }
void SetModelViewPicture(DrawTarget *t) { g_modelView = t; }
void SetPreviewCanvasPicture(DrawTarget *t) { g_previewCanvas = t; }
void SetSectionPicture(DrawTarget *t) { g_section = t; }

void SetDefaultColourPresets() {
  // Sky red, green, blue and ground red, green, blue of the six colour schemes.
  static const int16_t kPresets[6][6] = {
      {230, 255, 255, 230, 255, 240}, {235, 148, 0, 140, 128, 0},  {0, 0, 230, 68, 0, 140},
      {0, 148, 255, 222, 233, 244},   {10, 20, 60, 108, 118, 128}, {128, 128, 140, 98, 108, 118},
  };
  // The table has a row for each scheme, while the globals hold one colour component each, indexed
  // by scheme. The loops transpose it: row 1 starts with 235, which goes to ColourPreset1[1].
  CheckedArray<int16_t, 8> *columns[6] = {&ColourPreset1, &ColourPreset2, &ColourPreset3,
                                          &ColourPreset4, &ColourPreset5, &ColourPreset6};
  for (int s = 0; s < 6; ++s)
    for (int c = 0; c < 6; ++c)
      (*columns[c])[s] = kPresets[s][c];
}

void ResetViewState() {
  ViewZoom = 1.0f;
  ScreenCentre = {};
  ZoomDivisor = 1.0;
  RenderAngleX = RenderAngleY = 0;
  ShowShadow = BalanceTest = SectionOn = CoordinatesOn = 0;
  ColourScheme = 0;
  SetDefaultColourPresets();
  GroundLevel = 0;
  PartGroundMarks.Fill(0);
  ShadowGroundY = 0;
  ShadowColour = platform::RGB(90, 90, 90);
  ShadowPassActive = 0;
  PickedFace = -1;
  JoinFace = -1;
  JoinState = 0;
  JoinTargetSolid = 0;
  PartMoving = 0;
  BatchAbortCount = 0;
  FaceFillColour = 0;
  ViewFaces.clear();
  ViewFacesCopy.clear();
  PartSolidOrder.clear();
  // The screen point arrays go back to a single entry, not to empty, with the end mark in ScreenX
  // alone.
  ScreenX.assign(1, kListEnd);
  ScreenY.assign(1, 0);
  ScreenZ.assign(1, 0);
  ScreenFlags.assign(1, 0);
  PolyWinding.clear();
  ModelFaceIds.clear();
  ModelPickPolys = {kListEnd, 0};
  ModelPickDepths.clear();
  PreviewPickPolys = {kListEnd, 0};
  ZBuffer.clear();
}

namespace {
// The presets hold their values from the start, as start-up leaves them.
struct PresetInit {
  // Runs during static initialisation. The preset arrays are defined earlier in the same source
  // file, so they are already constructed when this fills them.
  PresetInit() { SetDefaultColourPresets(); }
} g_presetInit;
} // namespace
