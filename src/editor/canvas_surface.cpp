// The canvas primitives over the main window's picture box.
#include "editor/canvas.h"
#include "editor/form1.h"
#include "ui/guide_line.h"

namespace {
// The primitives below all draw on this one picture box of the main window.
platform::PictureBox &Canvas() { return TheForm1().Picture4; }
} // namespace

void CanvasLine(int x1, int y1, int x2, int y2, int32_t colour) {
  Canvas().Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                static_cast<float>(y2), colour);
}

void CanvasFilledBox(int x1, int y1, int x2, int y2, int32_t colour) {
  Canvas().Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                static_cast<float>(y2), colour, platform::LineKind::FilledBox);
}

// An empty image takes the background picture away.
void CanvasRemovePicture() { Canvas().SetPicture(QImage()); }

void CanvasSetBackColour(int32_t colour) { Canvas().SetBackColor(colour); }
int32_t CanvasBackColour() { return Canvas().BackColor(); }
void CanvasSetDrawWidth(int width) { Canvas().SetDrawWidth(width); }

// Style and width stay set on the picture box, so they are put back here before outline edges are
// drawn.
void CanvasPrepareForOutline() {
  Canvas().SetDrawStyle(platform::kStyleSolid);
  Canvas().SetDrawWidth(1);
  Canvas().SetPicture(QImage());
}

// CanvasLine and CanvasFilledBox pass their own colour, so the fore colour set here is not the one
// they use.
void CanvasSetPen(int fillStyle, int32_t colour) {
  Canvas().SetFillStyle(fillStyle);
  Canvas().SetForeColor(colour);
}

// The hourglass set by SetCanvasBusy counts as busy too, and CanvasDblClick does nothing
// meanwhile.
bool CanvasBusy() { return IsBusy() || Canvas().MousePointer() == platform::kHourglass; }
void SetCanvasBusy(bool busy) {
  Canvas().SetMousePointer(busy ? platform::kHourglass : platform::kDefaultPointer);
}
int CanvasScaleWidth() { return Canvas().ScaleWidth(); }
int CanvasScaleHeight() { return Canvas().ScaleHeight(); }

void ClearCanvas() { Canvas().Cls(); }
