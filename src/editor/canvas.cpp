/*
 * Draws the editing canvas and keeps it in line with EditState. RefreshEditCanvas is the central
 * redraw: it shows the selected solid, the outline in progress or a freshly built solid, depending
 * on the state. Callers change the shared state first and then ask for the redraw, as
 * EndFineDeformIfOn does.
 */
#include "editor/canvas.h"

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor/preview.h"
#include "geometry/solid_build.h"
#include "geometry/work_slot.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace {
constexpr int kPenOrange = platform::RGB(255, 100, 0);
}

void DrawEditGrid(int16_t mode) {
  CanvasSetDrawWidth(1);
  if (mode != 4)
    return;
  const int step = FineMoveMode == 1 ? 4 : 16;
  for (int v = 18; v <= 210; v += step) {
    // 18 % 16 is 2, so in fine mode the lines at 18, 34, 50 and so on, which the coarse grid also
    // has, get their own colour.
    const int32_t c = (FineMoveMode == 1 && v % 16 == 2) ? kFineGridColour : GridColour;
    CanvasLine(v, 18, v, 210, c);
    CanvasLine(17, v, 210, v, c);
  }
  CanvasLine(113, 0, 113, 300, CanvasAxisColour);
  CanvasLine(0, 114, 300, 114, CanvasAxisColour);
}

void DrawPendingOutline() {
  DrawEditGrid(4);
  // Coordinates lie in x, y pairs: length 6 (three points) gives i = 0 and 2, two edges, while a
  // single point gives none.
  for (int i = 0; i <= DrawnOutlineLength - 3 && i + 3 < kDrawnOutlineSize; i += 2) {
    const int x1 = DrawnOutline[i], y1 = DrawnOutline[i + 1];
    const int x2 = DrawnOutline[i + 2], y2 = DrawnOutline[i + 3];
    if (x1 == kListEnd || x2 == kListEnd)
      break;
    CanvasLine(x1, y1, x2, y2, OutlinePenColour);
  }
}

void RefreshEditCanvas(int16_t) {
  switch (EditState) {
  case 0:
    if (SelectedSolidSlot() >= 1)
      ShowSelectedSolid();
    else
      ClearCanvas();
    break;
  case 1:
  case 2:
    ClearCanvas();
    DrawPendingOutline();
    if (DrawStep == 0)
      DrawEditGrid(4);
    break;
  case 3:
    for (int r = 0; r <= kLastSolidRow; ++r)
      SolidTable(0, r) = 0;
    PointListPos = 0;
    CurrentSolid = 0;
    BuildDrawnSolid();
    break;
  default:
    break;
  }
}

void ApplyEditModePen() {
  // Display modes other than 0, 1 and 2 keep these values, a solid fill with a black pen.
  int fill = 0;
  int32_t colour = 0;
  if (DisplayMode == 0) {
    fill = 1;
    colour = OutlinePenColour;
  } else if (DisplayMode == 1 || DisplayMode == 2) {
    colour = kPenOrange;
  }
  CanvasSetPen(fill, colour);
  SetModelViewPicturePen(fill, colour);
}

void EndFineDeformIfOn() {
  if (FineDeformMode == 0)
    return;
  EndFineDeform();
  RefreshEditCanvas(-1);
}

void EndFineDeform() {
  // The back colour is restored even when the mode is already off; ResetDrawState gets this too.
  CanvasSetBackColour(BackColour);
  if (FineDeformMode != 0) {
    FineDeformMode = 0;
    ShowGuide(kGuideClear);
  }
}

void ResetDrawState() {
  EditState = 0;
  DrawStep = 0;
  ClearCanvas();
  EndFineDeform();
}
