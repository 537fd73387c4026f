/*
 * Turns clicks on the canvas into a closed outline of at most 12 corners, and the outline into a
 * prism in slot 0. EditState carries the work: 0 idle, 1 drawing, 2 closing, 3 solid built and
 * waiting for its name. DrawStep is 0 or 1 for that many points, 2 for two or more, and 3 once
 * closed. StartNewShape has to run first; a left click then goes from CanvasMouseDown to
 * PlacePoint, and the closing one on through CloseOutline to ClosingProcedure. DrawnOutline holds
 * x, y pairs, and DrawnOutlineLength counts numbers, not points.
 */
#include "editor/outline_editor.h"

#include <cmath>

#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/canvas_picking.h"
#include "editor/editor_state.h"
#include "editor/fine_deform.h"
#include "editor/form1.h"
#include "editor/name_dialog.h"
#include "editor/outline_tests.h"
#include "editor/preview.h"
#include "editor/tool_windows.h"
#include "geometry/plane_geometry.h"
#include "geometry/solid_build.h"
#include "geometry/work_slot.h"
#include "patterns/pattern_windows.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace {

// Grid points are either the same or at least 16 apart, so while snapping is on this refuses only
// a repeated point.
constexpr int kShortestEdge = 14;
// Both limits are compared with twice the area of a triangle: legs of one grid step each give 16 *
// 16 = 256 and are refused, legs of 16 and 32 give 512 and pass.
constexpr int kStraightThird = 280;
constexpr int kStraightClosing = 300;

int Cross(int ax, int ay, int bx, int by) { return ax * by - ay * bx; }

// The division also works after closing, when the length is odd: three corners, the closing copy
// and the end mark make 9 numbers, which gives 4 points.
int PointCount() { return DrawnOutlineLength / 2; }
int PointX(int i) { return DrawnOutline[2 * i]; }
int PointY(int i) { return DrawnOutline[2 * i + 1]; }

int EdgeLength(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  return static_cast<int>(platform::RoundHalfEven(std::sqrt(double(dx) * dx + double(dy) * dy)));
}

// The new edge (PL, N) against the drawn edges: true when it crosses one of them. Touching
// the previous edge at PL, and the first edge at P0 when N is P0, are allowed.
bool NewEdgeCrosses(int plx, int ply, int nx, int ny) {
  const int n = PointCount();
  for (int i = 0; i + 1 < n; ++i) {
    if (PointX(i + 1) == kListEnd)
      break;
    const int r =
        SegmentsCross(plx, ply, nx, ny, PointX(i), PointY(i), PointX(i + 1), PointY(i + 1));
    if (r == 0)
      continue;
    if (r == -3) {
      if (PointX(i + 1) == plx && PointY(i + 1) == ply)
        continue;
      if (i == 0 && nx == PointX(0) && ny == PointY(0))
        continue;
    }
    return true;
  }
  return false;
}

// The corner at the first point when the outline closes from PL back to P0.
int ClosingCorner(int plx, int ply) {
  // Twice the signed area of the triangle P0, P1, PL, so it is near 0 when the three lie almost in
  // line. With only two points PL is P1 and the result is 0, which keeps a two-point outline from
  // closing.
  return Cross(PointX(0) - PointX(1), PointY(0) - PointY(1), plx - PointX(1), ply - PointY(1));
}

// Only the length shrinks; the next point overwrites the old numbers. Callers make sure that two
// points remain, because DrawStep stays 2.
void DropLastPoint() {
  DrawnOutlineLength = static_cast<int16_t>(DrawnOutlineLength - 2);
  RefreshEditCanvas(-1);
}

bool AskMakeSolid() {
  ShowGuide(kGuideMakeSolid);
  const int reply = platform::MsgBox(QStringLiteral("立体にしますか？"), platform::kYesNo);
  StatusCode = 99;
  ShowGuide(kGuideClear);
  return reply == platform::kYes;
}

void ClosingProcedure();

// Closes the outline on P0: the closing copy and the end mark, then a fresh picture of the
// closed outline, and the prism.
void CloseOutline() {
  // With 4 corners n is 8: the copy of P0 goes to 8 and 9, the end mark to 10, and the length
  // becomes 11.
  const int n = DrawnOutlineLength;
  DrawnOutline[n] = DrawnOutline[0];
  DrawnOutline[n + 1] = DrawnOutline[1];
  DrawnOutline[n + 2] = kListEnd;
  DrawnOutlineLength = static_cast<int16_t>(n + 3);
  ClearCanvas();
  DrawPendingOutline();
  // In state 2 CanvasMouseDown ignores clicks, until ClosingProcedure sets 3.
  EditState = 2;
  DrawStep = 3;
  ClosingProcedure();
}

// Builds the new order in copies, because it would otherwise overwrite points still to be read. A
// square A, B, C, D, A becomes B, A, D, C, B: the first edge stays first but runs the other way,
// and DrawnOutlineLength still fits.
void ReverseOutline() {
  // P0, P1, ..., Pn-1 becomes P1, P0, Pn-1, ..., P2 with the closing copy of P1.
  const int n = PointCount() - 1; // without the closing copy
  int16_t xs[kDrawnOutlineSize / 2], ys[kDrawnOutlineSize / 2];
  int k = 0;
  xs[k] = PointX(1), ys[k++] = PointY(1);
  xs[k] = PointX(0), ys[k++] = PointY(0);
  for (int i = n - 1; i >= 2; --i)
    xs[k] = PointX(i), ys[k++] = PointY(i);
  for (int i = 0; i < k; ++i)
    DrawnOutline[2 * i] = xs[i], DrawnOutline[2 * i + 1] = ys[i];
  DrawnOutline[2 * k] = xs[0];
  DrawnOutline[2 * k + 1] = ys[0];
  DrawnOutline[2 * k + 2] = kListEnd;
}

// Needs the closing copy and the end mark in place. The running direction is settled before the
// points are copied to Outline3D, so the prism is built from the corrected order.
void ClosingProcedure() {
  if (CheckOutlineClockwise() == -1)
    ReverseOutline();
  EditState = 3;
  PreviewAngleX = 20;
  PreviewAngleY = 20;
  PreviewAngleZ = 0;
  EndFineDeform();
  int j = 0;
  for (int i = 0; i + 1 < kDrawnOutlineSize && DrawnOutline[i] != kListEnd; i += 2) {
    // Canvas point (120, 120) becomes the origin and y turns upwards: (162, 62) gives (42, 58, 0).
    // The closing copy is carried over too.
    Outline3D[j++] = static_cast<int16_t>(DrawnOutline[i] - 120);
    Outline3D[j++] = static_cast<int16_t>(120 - DrawnOutline[i + 1]);
    Outline3D[j++] = 0;
  }
  Outline3D[j] = kListEnd;
  SolidDepth = 30;
  PointListPos = 0;
  CurrentSolid = 0;
  BuildDrawnSolid();
  ShowNameDialogForNewSolid();
  FineMoveMode = SavedFineMoveMode;
  ModalShown = 0;
  ShowModelWindowDrawn();
}

// Yes gives up the whole outline, No takes back only the last point as long as two remain, and
// Cancel leaves the points alone.
void AskStop() {
  ShowGuide(kGuideStopWork);
  const int reply =
      platform::MsgBox(QStringLiteral("作るのをやめますか？"), platform::kYesNoCancel);
  if (reply == platform::kYes) {
    EditState = 0;
    DrawStep = 0;
    ClearCanvas();
    ShowGuide(kGuideWorkStopped);
    EndFineDeform();
  } else if (reply == platform::kNo) {
    if (PointCount() >= 3)
      DropLastPoint();
    ShowGuide(kGuideGoOn);
  } else {
    ShowGuide(kGuideGoOn);
  }
}

// The closing checks of the edge from the last point back to P0: the guide text of the
// first check that fails, or 0 when the edge may close the outline.
int ClosingEdgeRefusal(int plx, int ply) {
  // The tests run in the same order as for a closing click in PlacePoint, so both ways of closing
  // report the same failure first.
  if (EdgeLength(plx, ply, PointX(0), PointY(0)) < kShortestEdge)
    return kGuideLineTooShort;
  if (NewEdgeCrosses(plx, ply, PointX(0), PointY(0)))
    return kGuideLinesCross;
  if (std::abs(ClosingCorner(plx, ply)) < kStraightClosing)
    return kGuideMoveThePoint;
  return 0;
}

// Expects coordinates that CanvasMouseDown has snapped and bounded. A click refused for its length
// or a crossing returns before anything is stored, so the next click starts again from the same
// last point.
void PlacePoint(int x, int y) {
  if (DrawStep == 0) {
    PreviewSelectedFace = -1;
    ShowGuide(kGuidePointPlaced);
    ApplyEditModePen();
    DrawnOutline[0] = static_cast<int16_t>(x);
    DrawnOutline[1] = static_cast<int16_t>(y);
    DrawnOutlineLength = 2;
    DrawStep = 1;
    return;
  }
  const int n = PointCount();
  const int plx = PointX(n - 1), ply = PointY(n - 1);
  if (DrawStep == 1) {
    ShowGuide(kGuideLineDrawn);
    if (EdgeLength(plx, ply, x, y) < kShortestEdge) {
      StatusCode = 99;
      ShowGuide(kGuideLineTooShort);
      return;
    }
    CanvasLine(plx, ply, x, y, OutlinePenColour);
    DrawnOutline[2 * n] = static_cast<int16_t>(x);
    DrawnOutline[2 * n + 1] = static_cast<int16_t>(y);
    DrawnOutlineLength = static_cast<int16_t>(DrawnOutlineLength + 2);
    DrawStep = 2;
    return;
  }
  if (DrawStep != 2)
    return;
  ShowGuide(kGuidePointsLeft);
  if (EdgeLength(plx, ply, x, y) < kShortestEdge) {
    ShowGuide(kGuideLineTooShort);
    return;
  }
  if (NewEdgeCrosses(plx, ply, x, y)) {
    ShowGuide(kGuideLinesCross);
    return;
  }
  // Up to 2 pixels off P0 still counts as closing, which matters when snapping is off.
  // CloseOutline stores P0 itself, not the clicked spot.
  if (std::abs(x - PointX(0)) < 3 && std::abs(y - PointY(0)) < 3) {
    if (std::abs(ClosingCorner(plx, ply)) < kStraightClosing) {
      ShowGuide(kGuideMoveThePoint);
      if (n >= 3)
        DropLastPoint();
      return;
    }
    if (!AskMakeSolid())
      return;
    CloseOutline();
    return;
  }
  // Only the third point is tested for lying in line; a later point may continue the edge before
  // it.
  if (n == 2) {
    const int c = Cross(PointX(1) - PointX(0), PointY(1) - PointY(0), x - PointX(0), y - PointY(0));
    if (std::abs(c) < kStraightThird) {
      ShowGuide(kGuideMoveThePoint);
      return;
    }
  }
  CanvasLine(plx, ply, x, y, OutlinePenColour);
  DrawnOutline[2 * n] = static_cast<int16_t>(x);
  DrawnOutline[2 * n + 1] = static_cast<int16_t>(y);
  DrawnOutlineLength = static_cast<int16_t>(DrawnOutlineLength + 2);
  if (n + 1 <= kMaxCorners)
    return;

  // A 13th point: too many corners. The outline may still close on the 12 points placed,
  // but only when the edge from the 12th point back to the first passes the same checks as
  // a closing click; otherwise drawing goes on with 12 points.
  ShowMessage(kMsgTooManyCorners);
  const bool yes = AskMakeSolid();
  // The 13th point comes off before any closing. plx, ply is the 12th point, since it was read
  // before the click was stored.
  DrawnOutlineLength = static_cast<int16_t>(DrawnOutlineLength - 2);
  if (yes) {
    const int refusal = ClosingEdgeRefusal(plx, ply);
    if (refusal == 0) {
      CloseOutline();
      return;
    }
    ShowGuide(refusal);
  }
  // The edge to the 13th point is already on the canvas, so the picture has to be refreshed.
  RefreshEditCanvas(-1);
}

void DrawRubberBand(int x, int y) {
  DrawPendingOutline();
  const int n = PointCount();
  const CanvasPoint last{PointX(n - 1), PointY(n - 1)};
  // The band of the previous move is drawn over in grey before the new one. While RubberBandFirst
  // is 1, both the old and the new band shrink to a single point.
  if (RubberBandDrawn == 1) {
    const CanvasPoint end = RubberBandFirst == 1 ? RubberBandStart : RubberBandEnd;
    CanvasLine(RubberBandStart.x, RubberBandStart.y, end.x, end.y, CanvasGrey);
  }
  if (RubberBandFirst == 1) {
    x = last.x;
    y = last.y;
    RubberBandFirst = 0;
  }
  CanvasLine(last.x, last.y, x, y, CanvasAxisColour);
  RubberBandDrawn = 1;
  RubberBandStart = last;
  RubberBandEnd = {x, y};
}

} // namespace

// floor also rounds negative values down: 47 gives 34, 16 gives 18, -1 gives -14. A snapped value
// stays where it is, 34 gives 34.
int SnapToGrid(int v) { return 16 * static_cast<int>(std::floor(v / 16.0)) + 2; }

bool InMoveArea(int x, int y) {
  return x >= 16 && y >= 16 && x + 1 <= CanvasScaleWidth() && x <= 220 &&
         y + 1 <= CanvasScaleHeight() && y <= 220;
}

void CanvasMouseDown(int button, int shift, double xf, double yf) {
  FineDeformEndedByPress = 0; // a new click: the one that ended fine deformation is over
  if (CanvasBusy())
    return;
  ShowGuide(kGuideClear);
  if (EditState == 0) {
    if (FineDeformMode == 1) {
      FineDeformMouseDown(button, xf, yf);
      return;
    }
    IdleMouseDown(button, shift, xf, yf);
    return;
  }
  int x = static_cast<int>(platform::RoundHalfEven(xf));
  int y = static_cast<int>(platform::RoundHalfEven(yf));
  if (FineMoveMode != 1) {
    x = SnapToGrid(x);
    y = SnapToGrid(y);
  }
  // With snapping on, this leaves the grid points from 18 (2 is below 10) to 210 (226 is above
  // 220), fewer on a smaller canvas.
  if (x < 10 || y < 10 || x + 10 > CanvasScaleWidth() || x > 220 || y + 10 > CanvasScaleHeight() ||
      y > 220)
    return;
  if (EditState == 3) {
    ReopenNameDialog();
    return;
  }
  if (EditState != 1)
    return;
  if (button == platform::kRightButton)
    AskStop();
  else if (button == platform::kLeftButton)
    PlacePoint(x, y);
}

void CanvasMouseMove(int button, int shift, double xf, double yf) {
  if (CanvasBusy())
    return;
  // The buttons held during a move come as a mask.
  if (((button & platform::kLeftButton) && FineDeformMode == 0) ||
      ((button & platform::kRightButton) && PreviewDragArmed == 1)) {
    // Comes before the snapping and the area test, so a drag passes on the raw position and
    // continues outside the area.
    DragTurnPreview(xf, yf);
    return;
  }
  (void)shift;
  int x = static_cast<int>(platform::RoundHalfEven(xf));
  int y = static_cast<int>(platform::RoundHalfEven(yf));
  if (FineMoveMode != 1) {
    x = SnapToGrid(x);
    y = SnapToGrid(y);
  }
  if (!InMoveArea(x, y))
    return;
  if (EditState == 0 && FineDeformMode == 1) {
    FineDeformMouseMove(xf, yf);
    return;
  }
  if (EditState != 1)
    return;
  // Before the first point there is no band; clearing the flag keeps the next band from drawing
  // grey over a line of an earlier outline.
  if (DrawStep == 1 || DrawStep == 2)
    DrawRubberBand(x, y);
  else
    RubberBandDrawn = 0;
}

void CanvasClick() {
  if (SolidList().ListIndex() >= 0 || CanvasBusy() || EditState != 0)
    return;
  if (SolidList().ListCount() >= MaxSolids) {
    ShowMessage(kMsgNoFreeSlot);
    return;
  }
  StartNewShape();
}

void StartNewShape() {
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(0, r) = 0;
  SolidList().SetListIndex(-1);
  ShowGuide(kGuideMakeAFace);
  EditState = 1;
  DrawStep = 0;
  for (int i = 0; i <= 63; ++i)
    DrawnOutline[i] = 0;
  DrawnOutlineLength = 0;
  ClearCanvas();
  CanvasSetBackColour(ThemeGrey);
  CanvasPrepareForOutline();
  DrawEditGrid(4);
  FineDeformMode = 0;
  RubberBandFirst = 1;
  // Saved before the 0 is written, or ClosingProcedure would put back 0 instead of the earlier
  // mode.
  SavedFineMoveMode = FineMoveMode;
  FineMoveMode = 0;
  HideShapeDialogs();
  HidePatternWindows();
}
