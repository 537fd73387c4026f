#include "editor/ready_made_shapes.h"

#include <QThread>
#include <cmath>
#include <optional>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/outline_editor.h"
#include "editor/tool_windows.h"
#include "patterns/pattern_windows.h"
#include "platform/basic.h"
#include "platform/input.h"
#include "ui/guide_speech.h"
#include "ui/messages.h"
#include "view/animation.h"

int MouseHookHandle = 0;

namespace {

constexpr int kCentre = 112;
constexpr int kArcStepDegrees = 30;

QPoint OnCircle(int radius, int degrees) {
  const double a = degrees * platform::kDegreeFactor;
  return {kCentre + static_cast<int>(platform::RoundHalfEven(radius * std::cos(a))),
          kCentre + static_cast<int>(platform::RoundHalfEven(radius * std::sin(a)))};
}

// Removes the hook and puts the grid snapping back however the clicks end.
class ClickRun {
public:
  ClickRun() : savedFineMove_(FineMoveMode) { FineMoveMode = 1; }
  ~ClickRun() {
    RemoveMouseHook();
    FineMoveMode = savedFineMove_;
  }
  ClickRun(const ClickRun &) = delete;
  ClickRun &operator=(const ClickRun &) = delete;

private:
  int16_t savedFineMove_;
};

} // namespace

void InstallMouseHook() {
  if (MouseHookHandle == 0)
    MouseHookHandle = platform::HookMouseMoves();
}

void RemoveMouseHook() {
  if (MouseHookHandle == 0)
    return;
  platform::UnhookMouseMoves(MouseHookHandle);
  MouseHookHandle = 0;
}

std::vector<QPoint> HelperShapePoints(int16_t code) {
  std::vector<QPoint> pts;
  if (code > 10) {
    for (int j = 0; j <= 12; ++j)
      pts.push_back(OnCircle(code, kArcStepDegrees * j));
  } else if (code == kHelperSquare) {
    pts = {{162, 62}, {62, 62}, {62, 162}, {162, 162}, {162, 62}};
  } else if (code == kHelperBearing || code == kHelperSmallBearing) {
    const int r = code == kHelperBearing ? 78 : 28;
    const int w = code == kHelperBearing ? 96 : 52;
    for (int i = 0; i <= 6; ++i)
      pts.push_back(OnCircle(r, kArcStepDegrees * i));
    pts.push_back({kCentre - w, pts[6].y()});
    pts.push_back({kCentre - w, kCentre + w});
    pts.push_back({kCentre + w, kCentre + w});
    pts.push_back({kCentre + w, pts[0].y()});
    pts.push_back(pts[0]);
  }
  return pts;
}

void DrawHelperShape(int16_t code) {
  Form1 &form = TheForm1();
  if (CanvasBusy())
    return;
  StopAnimation();
  if (form.olist.ListCount() >= MaxSolids) {
    ShowMessage(kMsgNoFreeSlot);
    return;
  }
  if (EditState != 0)
    return;
  EndFineDeform();
  StartNewShape();
  ModelChanged = 1;
  HidePatternWindows();

  // The points land where they are computed: no grid snapping while they are clicked.
  ClickRun run;
  const std::vector<QPoint> pts = HelperShapePoints(code);
  InstallMouseHook();
  const int last = static_cast<int>(pts.size()) - 1;
  // The clicks are the program's own: what each of them has the guide line say is not the
  // user's to hear. Only what the last click brings (the closing question) is heard.
  std::optional<GuideSpeechHold> quiet(std::in_place, true);
  for (int i = 0; i <= last; ++i) {
    if (i == last)
      quiet.reset();
    const QPoint p = pts[static_cast<size_t>(i)];
    platform::PlacePointer(form.Picture4, p);
    platform::DoEvents();
    // The last clicks open the closing question and the name dialog: the mouse is the user's
    // again for those.
    if (i >= last - 1)
      RemoveMouseHook();
    platform::SendLeftDown(form.Picture4, p.x(), p.y());
    platform::SendLeftUp(form.Picture4, p.x(), p.y());
    platform::DoEvents();
    QThread::msleep(2);
  }
}
