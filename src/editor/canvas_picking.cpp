/*
 * Turns mouse events on the idle canvas into face picks and preview rotation. A press picks the
 * face under the pointer or, when none is selected, arms a drag and stores its start in
 * PreviewDragPos. Each drag move then turns the preview by the distance from that point and moves
 * the point along. The release compares its own face with the one the press left in
 * PreviewSelectedFace.
 */
#include "editor/canvas_picking.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/fine_deform.h"
#include "editor/outline_editor.h"
#include "editor/preview.h"
#include "editor/tool_windows.h"
#include "patterns/face_colours.h"
#include "patterns/pattern_windows.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "ui/messages.h"

namespace {
constexpr int kPickColumn = 3;
// A move of this many pixels or more on either axis does not turn the preview, it only sets a new
// reference point.
constexpr int kDragJump = 70;

int Floor(double v) { return static_cast<int>(std::floor(v)); }
// The face under the pointer, or -1 when no solid is selected.
int PickAt(double x, double y) {
  if (SolidList().ListIndex() < 0)
    return -1;
  return PickPreviewFace(Floor(x), Floor(y), kPickColumn);
}
} // namespace

void IdleMouseDown(int button, int, double x, double y) {
  const int f0 = PreviewSelectedFace;
  int f = -1;
  if (SolidList().ListIndex() >= 0) {
    f = PickPreviewFace(Floor(x), Floor(y), kPickColumn);
    if (f < 0) {
      if (PreviewSelectedFace >= 0) {
        PreviewSelectedFace = -1;
        RefreshEditCanvas(-1);
      }
    } else {
      PreviewSelectedFace = static_cast<int16_t>(f);
      // The first press on a face only remembers it; a left press on the same face again opens the
      // pattern tools.
      if (f != LastPreviewFace) {
        LastPreviewFace = static_cast<int16_t>(f);
      } else if (!(PatternWindowShown() && button == platform::kRightButton) &&
                 button == platform::kLeftButton) {
        OpenPatternToolsForPick();
      }
    }
  }
  if ((button == platform::kLeftButton || button == platform::kRightButton) &&
      PreviewSelectedFace < 0) {
    PreviewDragArmed = 1;
    PreviewDragPos = {platform::RoundToInt(x), platform::RoundToInt(y)};
    return;
  }
  // Left and right presses without a face have returned above, so this restores the earlier pick
  // after a press of another button.
  if (PatternWindowShown() && PreviewSelectedFace < 0)
    PreviewSelectedFace = static_cast<int16_t>(f0);
  if (f >= 0)
    RefreshEditCanvas(-1);
}

void DragTurnPreview(double x, double y) {
  const int dx = platform::RoundToInt(x - PreviewDragPos.x);
  const int dy = platform::RoundToInt(y - PreviewDragPos.y);
  if (std::abs(dx) < kDragJump && std::abs(dy) < kDragJump) {
    // Three pixels make one step of 6 degrees, with at most two steps a move: dx = 10 rounds to 3
    // steps, is cut to 2 and adds 12 degrees to the Y angle.
    int sx = platform::RoundToInt(dx / 3.0), sy = platform::RoundToInt(dy / 3.0);
    if (std::abs(sx) > 2)
      sx = sx > 0 ? 2 : -2;
    if (std::abs(sy) > 2)
      sy = sy > 0 ? 2 : -2;
    PreviewAngleY = static_cast<int16_t>(PreviewAngleY + 6 * sx);
    PreviewAngleX = static_cast<int16_t>(PreviewAngleX - 6 * sy);
    platform::DoEvents();
    TurnPreview(0);
  }
  PreviewDragPos = {Floor(x), Floor(y)};
}

void CanvasMouseUp(int button, int, double x, double y) {
  EndVertexDrag();
  // The colour dialog is not offered while fine deformation is on: nor at the release of the
  // right click whose press ended it, which would otherwise find the mode already off.
  const bool endedFineDeform = std::exchange(FineDeformEndedByPress, int16_t{0}) != 0;
  if (PatternWindowShown()) {
    PreviewDragArmed = 1;
    return;
  }
  PreviewDragArmed = 0;
  const int f = PickAt(x, y);
  if (f < 0) {
    if (PreviewSelectedFace >= 0) {
      PreviewSelectedFace = -1;
      RefreshEditCanvas(-1);
    }
  } else if (f != PreviewSelectedFace) {
    // The press has already selected its face, so a plain right click falls through to the colour
    // dialog, while a release over another face only moves the selection.
    PreviewSelectedFace = static_cast<int16_t>(f);
    RefreshEditCanvas(-1);
  } else if (button == platform::kRightButton && FineDeformMode == 0 && !endedFineDeform) {
    SetFaceColour();
    RefreshEditCanvas(-1);
  }
}

void CanvasDblClick() {
  // A selected face means the click hit the solid, so only a double click beside it resets the
  // angles.
  if (CanvasBusy() || FineDeformMode != 0 || PreviewSelectedFace >= 0 || EditState != 0)
    return;
  PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
  ShowSelectedSolid();
}
