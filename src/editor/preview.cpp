/*
 * Draws the preview of a solid on the edit canvas, turns it, finds the face under a point and
 * switches the display modes. BuildDrawnSolid and ShowSelectedSolid first fill the point list,
 * then RedrawPointList turns, sorts and paints it. The preview angles, DisplayMode and
 * PreviewSelectedFace are shared with the rest of the editor, and the window commands check
 * EditState, the selected solid or the picked face before they act.
 */
#include "editor/preview.h"

#include <algorithm>
#include <vector>

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/tool_windows.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "geometry/work_slot.h"
#include "nets/confwin.h"
#include "patterns/face_colours.h"
#include "patterns/face_tools.h"
#include "patterns/pattern_windows.h"
#include "ui/messages.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/section_window.h"
#include "view/view_state.h"

namespace {
// In the x place of a pair this ends a polygon, and the y place then holds its face number.
constexpr int kPickMark = 5000;
constexpr int kPickReadLimit = 2000;

// One correction is enough for steps of up to 20: 350 + 20 = 370 becomes 10, and 10 - 20 = -10
// becomes 350. Values from 360 to 369 stay as they are.
void WrapPreviewAngle(int16_t &a) {
  if (a > 369)
    a = static_cast<int16_t>(a - 360);
  if (a < 0)
    a = static_cast<int16_t>(a + 360);
}

// Backgrounds, redraws, pens and the model view after a display-mode change.
void AfterDisplayChange() {
  CanvasSetBackColour(BackColour);
  SetModelViewBackColour(BackColour);
  RefreshEditCanvas(-1);
  ApplyEditModePen();
  SkipPatterns = int16_t{0};
  DrawModelView();
  RefreshEditCanvas(-1);
}
} // namespace

// The point list must be filled beforehand. The mode argument is not used.
void RedrawPointList(int16_t) {
  TurnListedOutline(PreviewAngleX, PreviewAngleY, PreviewAngleZ);
  ScreenCentre = {120, 120};
  ClearCanvas();
  if (FineDeformMode != 0)
    DrawEditGrid(4);
  // Sorting and the first pass work at the turned list; the position goes back to 0 before the
  // windings are calculated for the second pass.
  PointListPos = kTurnedListOffset;
  SortPointListByDepth();
  RenderFaces(1, 4);
  PointListPos = 0;
  CalcPreviewPolygonWindings();
  RenderFaces(2, 4);
}

void BuildDrawnSolid() {
  BuildDrawnPrism();
  RedrawPointList(DisplayMode);
}

void ShowSelectedSolid() {
  // Slot 0 is the work slot, so registered solids start at 1.
  const int slot = SelectedSolidSlot();
  if (slot < 1)
    return;
  PrepareSolidOf(slot);
  ListWorkSlotOutline();
  RedrawPointList(DisplayMode);
}

void TurnPreview(int16_t code) {
  // code, change of the tilt, change of the turn
  static constexpr int kSteps[][3] = {{37, 0, -20}, {38, 20, 0}, {39, 0, 20}, {40, -20, 0},
                                      {47, 0, -10}, {48, 10, 0}, {49, 0, 10}, {50, -10, 0}};
  if (EditState == 0) {
    for (const auto &step : kSteps) {
      if (step[0] != code)
        continue;
      PreviewAngleX = static_cast<int16_t>(PreviewAngleX + step[1]);
      PreviewAngleY = static_cast<int16_t>(PreviewAngleY + step[2]);
    }
  }
  WrapPreviewAngle(PreviewAngleX);
  WrapPreviewAngle(PreviewAngleY);
  ShowSelectedSolid();
}

// Collects points until a mark, then tests that polygon: 10, 10, 50, 10, 50, 50, 5000, 3 makes
// (40, 20) a hit on face 3. When several polygons contain the point, the last one recorded wins.
int PickPreviewFace(int x, int y, int column) {
  if (column != 3)
    return -1; // the renderer records the preview's polygons in column 3
  const std::vector<int16_t> &col = PreviewPickColumn();
  // The size is cast before 1 is taken off, so an empty column gives -1 and the loop does not run.
  const int limit = std::min<int>(kPickReadLimit, static_cast<int>(col.size()) - 1);
  std::vector<int16_t> polygon;
  int answer = -1;
  for (int i = 0; i + 1 <= limit; i += 2) {
    const int px = col[i];
    if (px == kListEnd)
      break;
    const int py = col[i + 1];
    if (px == kPickMark) {
      const int w = WindingAngleOf(polygon, x, y);
      if (w == 360 || w == -360)
        answer = py;
      polygon.clear();
      continue;
    }
    if (px > kPickMark)
      continue;
    polygon.push_back(static_cast<int16_t>(px));
    polygon.push_back(static_cast<int16_t>(py));
  }
  return answer;
}

// In state 3 the prism in slot 0 is built again, as ClosingProcedure does it; while an outline is
// being drawn only the angles change.
void ResetPreviewAngles() {
  PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
  if (EditState == 3) {
    PointListPos = 0;
    CurrentSolid = 0;
    BuildDrawnSolid();
  } else if (EditState == 0) {
    ShowSelectedSolid();
  }
  ModalShown = 0;
}

void ShowAsLines() {
  if (JobRunning == 1 || EditState > 0)
    return;
  if (FineDeformMode != 0)
    EndFineDeform();
  DisplayMode = 0;
  FrameLinesOff = 0;
  SetFrameLinesTick(true);
  SetHorizonShadowBoxes(0, false);
  ShowHorizon = 0;
  ShowShadow = 0;
  BackColour = platform::RGB(0, 0, 0);
  AfterDisplayChange();
}

void ShowAsFaces() {
  if (JobRunning == 1 || EditState > 0)
    return;
  DisplayMode = 1;
  SetHorizonShadowBoxes(1, true);
  ShowHorizon = 1;
  ShowShadow = 1;
  FrameLinesOff = 1;
  SetFrameLinesTick(false);
  ColourScheme = 0;
  BackColour = platform::RGB(242, 255, 255);
  AfterDisplayChange();
}

void ShowWithPatterns() {
  if (JobRunning == 1 || EditState > 0)
    return;
  SkipPatterns = int16_t{0};
  // Mode 2 lasts only for this drawing; later redraws run in mode 1, even if lines were shown
  // before. The mode is tested again because the canvas is refreshed only if it is still 2 after
  // DrawModelView.
  DisplayMode = 2;
  ApplyEditModePen();
  DrawModelView();
  if (DisplayMode == 2)
    RefreshEditCanvas(-1);
  DisplayMode = 1;
}

void CycleCanvasBackground() { CycleBackgroundColour(); }

void ColourPickedFace() { SetFaceColour(); }

void PaintPickedFace() {
  if (SelectedSolidSlot() < 1) {
    ShowGuide(kGuideOpenOrMakeASolid);
    return;
  }
  if (PreviewSelectedFace < 0) {
    ShowGuide(kGuideChooseAFace);
    return;
  }
  OpenPaintingForFace();
}

void OpenPatternToolsForPick() { OpenPatternToolsForFace(); }

// Unlike PaintPickedFace, this returns without a guide text when no solid or face is chosen.
void PatternPickedFace() {
  if (CanvasBusy() || PatternWindowShown())
    return;
  if (SelectedSolidSlot() < 1 || PreviewSelectedFace < 0)
    return;
  OpenPatternToolsForPick();
}
