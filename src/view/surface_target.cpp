/*
 * Passes drawing calls on to the wrapped surface with coordinates cast to float, and turns colours
 * read back into Qt's byte order.
 */
#include "view/surface_target.h"

#include <vector>

#include "platform/picture_box.h"

QRgb SurfaceTarget::Pixel(int x, int y) const {
  const int c = s_.GetPixel(x, y);
  if (c == platform::kNoColour)
    return 0;
  // The surface keeps red in the low byte, so 0x0000FF becomes 0xFF0000. The mask drops the alpha
  // qRgb sets, so black reads as 0, just like no colour.
  return qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255) & 0xFFFFFF;
}

void SurfaceTarget::FilledBox(int x1, int y1, int x2, int y2, int32_t colour) {
  s_.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
          static_cast<float>(y2), colour, platform::LineKind::FilledBox);
}

void SurfaceTarget::Line(double x1, double y1, double x2, double y2) {
  s_.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
          static_cast<float>(y2));
}

void SurfaceTarget::Polygon(const QPoint *corners, int count) {
  if (count <= 0)
    return;
  s_.Polygon(corners, count);
}

void SurfaceTarget::Print(int x, int y, const QString &text) {
  s_.SetCurrentX(static_cast<float>(x));
  s_.SetCurrentY(static_cast<float>(y));
  s_.PrintOn(text);
}

void SurfaceTarget::Refresh() {
  if (auto *box = dynamic_cast<platform::PictureBox *>(&s_))
    box->Refresh();
}
