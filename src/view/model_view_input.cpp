/*
 * Turns mouse and key input on the model picture into face picks, part moves and turns of the
 * view. A press stores the pointer position and picks a face. Later moves are measured from that
 * position and either carry the selected part or turn the view, and the release ends the drag.
 * When a join waits, the press supplies the partner's face and runs the second step of JoinParts.
 * Each redraw works out OutOfFrame anew, and the next drag step depends on it.
 */
#include "view/model_view_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/package_open.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "platform/basic.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/animation.h"
#include "view/face_picking.h"
#include "view/join_parts.h"
#include "view/model_view.h"
#include "view/model_view_keys.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/part_alignment.h"
#include "view/part_moving.h"
#include "view/view_state.h"

// Solid number times 256 plus face index, or -1 for no pick: 515 is face 3 of solid 2.
int16_t PickCode = -1;
// 0 ignores moves, 1 follows a press, and 99 means a part has moved, which switches the dead zone
// off.
int16_t DragState = 0;
int16_t ViewDragX = 0, ViewDragY = 0;
uint8_t FirstDragMove = 0;
uint8_t EscapePressCount = 0;
// 1 makes the next click do nothing; 2 marks a click that has just drawn, so the next repaint note
// returns to 0 instead of 1.
int16_t ModelClickState = 0;
// Drag steps that may still leave a part outside the work frame before one is taken back.
uint8_t OutOfFrameAllowance = 0;

namespace {
constexpr int kDeadZone = 5;   // pixels a drag must pass before it acts
constexpr int kJumpLimit = 70; // a larger step in one move is a jump, not a drag

int16_t WholePixel(float v) { return platform::ToInt16Checked(v); }

// The base-part cursor of the view's right click, kept between clicks.
int16_t g_rightClickCursor = 0;

bool AnyPartUsed() {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) != 0)
      return true;
  return false;
}

void CancelJoinWait() {
  ShowGuide(kGuideCancelled);
  JoinState = 0;
  ResetJoinButton();
  PartMoving = 0;
  DrawModelView();
}

// A left click: picks the face under the pointer, selects its part, or completes the join.
void PickAt(float x, float y, int16_t pickedBefore, int16_t selectedBefore) {
  ShowGuide(kGuideClear);
  if (AnimationFlags.Playing != 0) {
    PlaybackStop = 1;
    return;
  }
  if (!AnyPartUsed())
    return;
  const int16_t px = platform::ToInt16Checked(std::floor(x));
  const int16_t py = platform::ToInt16Checked(std::floor(y));
  const int code = PickModelFace(px, py);
  const bool waiting = JoinState == kJoinWaiting;
  // A miss while a join waits changes nothing, so the user can try again; otherwise it drops the
  // selection.
  if (code < 0) {
    if (waiting)
      return;
    if (PickCode >= 0)
      PickCode = -1;
    SelectedPart = -1;
    JoinFace = -1;
    PartMoving = 0;
    DrawModelView();
    return;
  }
  SaveUndoSnapshot();
  PickedFace = static_cast<int16_t>(code % 256);
  // With JoinFace at -1 the next JoinParts call starts at its first step.
  if (!waiting)
    JoinFace = -1;
  SelectedPart = -1;
  // A result of kModelParts or more means that no part holds the solid, and SelectedPart stays -1.
  // Rows count from 0 but SelectedPart from 1, so row 4 is stored as 5.
  const int part = PartOfSolid(code / 256);
  if (part < kModelParts)
    SelectedPart = static_cast<int16_t>(part + 1);
  else
    ShowMessage(kMsgUnknownModelNumber);
  PickCode = static_cast<int16_t>(code);
  if (!waiting)
    return;
  JoinFace = static_cast<int16_t>(code % 256);
  JoinTargetSolid = static_cast<int16_t>(code / 256);
  // JoinParts reads PickedFace as the own face and SelectedPart as the part to join, so the values
  // from before this click must be put back first.
  PickedFace = pickedBefore;
  SelectedPart = selectedBefore;
  // JoinParts returns at once for the waiting value 99; -6 lets it through.
  JoinState = -6;
  JoinParts();
  // JoinParts can leave 1 or 2 here, which would block the next join. Clearing DragState as well
  // keeps later moves from dragging the part.
  JoinState = 0;
  DragState = 0;
  PartMoving = 0;
  ResetJoinButton();
}

// A drag step with a part selected: the part follows the pointer; a step that leaves the work
// frame with no leeway left is taken back.
void DragPart(Model &m, int dx, int dy) {
  const PartPlace before = SavePartPlace(SelectedPart - 1);
  int16_t sx = static_cast<int16_t>(dx), sy = static_cast<int16_t>(dy), mode = 1;
  MovePart(sx, sy, mode);
  // Set before the drawing, because DrawModel clears JoinFace when a moving part has a parent.
  PartMoving = 1;
  DragState = 99;
  DrawModelView();
  ShowGuide(kGuideClear);
  // Valid only after DrawModelView, which places the parts and sets OutOfFrame.
  if (OutOfFrame != 0 && OutOfFrameAllowance == 0) {
    RestorePartPlace(before);
    PartMoving = 1;
    DragState = 99;
    ShowGuide(kGuideOutOfFrame);
    platform::DoEvents();
    const int16_t keep = FrameLinesOff;
    FrameLinesOff = 0;
    m.medit.Refresh();
    FrameLinesOff = keep;
  }
  // An allowance of 3 lets three steps stay outside: they leave 2, 1 and 0, and the fourth is no
  // longer excused.
  if (OutOfFrameAllowance > 0) {
    --OutOfFrameAllowance;
    if (OutOfFrameAllowance == 0) {
      ShowGuide(kGuideClear);
      FrameLinesOff = ShowHorizon == 1 ? 1 : 0;
    }
  }
  ModelChanged = 1;
}

// A drag step without a part: the view turns by up to three steps of 10 degrees each way.
void DragView(int dx, int dy) {
  // A drag of 25 pixels gives 2.5, rounded to the even 2, so 20 degrees; 35 gives 4, cut to 3, so
  // 30 degrees.
  const int h = std::clamp<int>(static_cast<int>(platform::RoundHalfEven(dx / 10.0)), -3, 3);
  const int v = std::clamp<int>(static_cast<int>(platform::RoundHalfEven(dy / 10.0)), -3, 3);
  ViewAzimuth = WrapAngle(ViewAzimuth + 10 * h);
  ViewElevation = StepElevation(ViewElevation, -10 * v);
  DrawModelView();
}
} // namespace

PartPlace SavePartPlace(int part) {
  PartPlace p;
  if (part < 0 || part >= kModelParts)
    return p;
  p.part = part;
  p.x = PartsTable(part, kPartX);
  p.y = PartsTable(part, kPartY);
  p.z = PartsTable(part, kPartZ);
  p.offset13 = PartsTable(part, kPartJointOffset1);
  p.offset14 = PartsTable(part, kPartJointOffset2);
  p.pendingX = JoinOffsetX[part];
  p.pendingY = JoinOffsetY[part];
  return p;
}

// Writes only the stored values; the caller must repaint.
void RestorePartPlace(const PartPlace &p) {
  if (p.part < 0)
    return;
  PartsTable(p.part, kPartX) = p.x;
  PartsTable(p.part, kPartY) = p.y;
  PartsTable(p.part, kPartZ) = p.z;
  PartsTable(p.part, kPartJointOffset1) = p.offset13;
  PartsTable(p.part, kPartJointOffset2) = p.offset14;
  JoinOffsetX[p.part] = p.pendingX;
  JoinOffsetY[p.part] = p.pendingY;
}

void NoteModelWindowRepaint() {
  if (JobRunning == 1)
    return;
  ModelClickState = ModelClickState == 2 ? 0 : 1;
}

void Model::medit_MouseDown(int button, int, float x, float y) {
  NetViewCommand = 255;
  // Read before PickAt overwrites them, since a waiting join needs them back.
  const int16_t pickedBefore = PickedFace, selectedBefore = SelectedPart;
  ViewDragX = WholePixel(x);
  ViewDragY = WholePixel(y);
  DragState = 1;
  FirstDragMove = 1;
  if (button & platform::kRightButton) {
    if (JoinState == kJoinWaiting)
      CancelJoinWait();
    else
      SelectNextBasePartFrom(g_rightClickCursor);
    return;
  }
  PickAt(x, y, pickedBefore, selectedBefore);
}

void Model::medit_MouseMove(int button, int, float x, float y) {
  if (DragState == 0)
    return;
  if (FirstDragMove == 1) {
    FirstDragMove = 0;
    // A part already outside gets three steps to come back, with the frame lines switched on.
    if (OutOfFrame != 0) {
      ShowGuide(kGuideOutOfFrame);
      OutOfFrameAllowance = 3;
      FrameLinesOff = 0;
    }
  }
  if (OutOfFrame != 0 && OutOfFrameAllowance == 0) {
    DragState = 0;
    return;
  }
  // The stored position stays put inside the dead zone, so small moves add up: 3 pixels and 3 more
  // make 6, which acts.
  const double dx = x - ViewDragX, dy = y - ViewDragY;
  if (std::fabs(dx) <= kDeadZone && std::fabs(dy) <= kDeadZone && DragState != 99)
    return;
  // A jump ends the drag until the next press.
  if (std::fabs(dx) > kJumpLimit || std::fabs(dy) > kJumpLimit) {
    DragState = 0;
    ViewDragX = WholePixel(x);
    ViewDragY = WholePixel(y);
    return;
  }
  // While a join waits, the drag turns the view although a part is selected, so the partner's face
  // can be brought round.
  if (SelectedPart > 0 && SelectedPart <= kModelParts && JoinState != kJoinWaiting) {
    DragPart(*this, static_cast<int>(platform::RoundHalfEven(dx)),
             static_cast<int>(platform::RoundHalfEven(dy)));
    ViewDragX = WholePixel(x);
    ViewDragY = WholePixel(y);
    return;
  }
  if (button & (platform::kLeftButton | platform::kRightButton))
    DragView(static_cast<int>(platform::RoundHalfEven(dx)),
             static_cast<int>(platform::RoundHalfEven(dy)));
  ViewDragX = WholePixel(x);
  ViewDragY = WholePixel(y);
}

void Model::medit_MouseUp(int, int, float x, float y) {
  if ((std::fabs(x - ViewDragX) > kDeadZone || std::fabs(y - ViewDragY) > kDeadZone ||
       DragState == 99) &&
      SelectedPart > 0)
    PartMoving = 1;
  DragState = 0;
}

void Model::medit_Click() {
  if (JobRunning == 1)
    return;
  if (ModelClickState == 1) {
    ModelClickState = 0;
    return;
  }
  DrawModelView();
  ModelClickState = 2;
}

void Model::medit_DblClick() {
  if (MousePointer() == platform::kHourglass || PickCode < 0)
    return;
  CurrentSolid = static_cast<int16_t>(PickCode / 256);
  platform::ListEntries &list = SolidList();
  // The entry is found by its solid number, not its position in the list.
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.ItemData(i) != CurrentSolid)
      continue;
    list.SetListIndex(i);
    TheForm1().Show();
    return;
  }
}

void Model::medit_KeyDown(int &keyCode, int shift) {
  if (keyCode == platform::kKeyLeft && (shift & platform::kShiftMask)) {
    if (platform::IsLoaded<Form1>())
      TheForm1().SetFocus();
    return;
  }
  // Counted ahead of the CanvasBusy test, so Escape presses register while the canvas is busy;
  // another key starts the count again, except Shift+Left, which returned above.
  if (keyCode == platform::kKeyEscape)
    ++EscapePressCount;
  else
    EscapePressCount = 0;
  if (EscapePressCount >= 3) {
    OutOfFrameAllowance = 10;
    EscapePressCount = 0;
    ShowGuide(kGuideMoveIntoFrameNow);
  }
  if (CanvasBusy())
    return;
  switch (keyCode) {
  case platform::kKeyRight:
    ViewAzimuth = WrapAngle(ViewAzimuth + 5);
    break;
  case platform::kKeyLeft:
    ViewAzimuth = WrapAngle(ViewAzimuth - 5);
    break;
  case platform::kKeyUp:
    ViewElevation = StepElevation(ViewElevation, 5);
    break;
  case platform::kKeyDown:
    ViewElevation = StepElevation(ViewElevation, -5);
    break;
  default:
    // The keys that step through the faces and parts and click them.
    if (ModelViewKey(*this, keyCode, shift))
      keyCode = 0;
    return;
  }
  DrawModelView();
  TellModelView(ViewAnglesHeard());
}

void Model::medit_OLEDragDrop(const QStringList &files, int, int, float, float) {
  OpenDroppedFiles(files);
}
