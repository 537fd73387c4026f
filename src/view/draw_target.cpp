/*
 * Draws on an in-memory image through one QPainter that is opened on the first drawing call and
 * kept. Whatever reads, clears, replaces or hands out the image calls End first, and the next
 * drawing call opens a new painter. Colours and styles live in the target and are applied again by
 * each call.
 */
#include "view/draw_target.h"

ImageTarget::ImageTarget(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  image_.fill(ToQColor(BackColor()));
}

ImageTarget::~ImageTarget() { End(); }

void ImageTarget::Resize(int width, int height) {
  End();
  image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image_.fill(ToQColor(BackColor()));
}

const QImage &ImageTarget::Image() {
  End();
  return image_;
}

// Returns the colour without its alpha byte; a point outside the picture reads as 0, the same as
// black.
QRgb ImageTarget::Pixel(int x, int y) {
  End();
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
    return 0;
  return image_.pixel(x, y) & 0xFFFFFF;
}

QPainter &ImageTarget::Painter() {
  // One painter stays open across drawing calls: opening one per call costs more than most of the
  // polygons it would draw.
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
  }
  return *painter_;
}

void ImageTarget::End() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

// Built afresh for each call, so a changed colour, width or style shows at once; an unknown style
// draws solid.
QPen ImageTarget::CurrentPen() const {
  QPen pen(ToQColor(ForeColor()));
  pen.setWidth(DrawWidth());
  pen.setStyle(DrawStyle() == kDrawDot    ? Qt::DotLine
               : DrawStyle() == kDrawDash ? Qt::DashLine
                                          : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void ImageTarget::Cls() {
  End();
  image_.fill(ToQColor(BackColor()));
}

// The corners may come in any order: (5, 5) and (2, 3) fill 4 by 3 pixels.
void ImageTarget::FilledBox(int x1, int y1, int x2, int y2, int32_t colour) {
  QPainter &p = Painter();
  p.fillRect(
      QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
      ToQColor(colour));
}

void ImageTarget::Line(double x1, double y1, double x2, double y2) {
  QPainter &p = Painter();
  p.setPen(CurrentPen());
  p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// One or two corners have no interior and become a point or a line, so thin faces still show.
void ImageTarget::Polygon(const QPoint *corners, int count) {
  if (count <= 0)
    return;
  QPainter &p = Painter();
  p.setPen(CurrentPen());
  if (count == 1) {
    p.drawPoint(corners[0]);
    return;
  }
  if (count == 2) {
    p.drawLine(corners[0], corners[1]);
    return;
  }
  p.setBrush(FillStyle() == kFillTransparent ? QBrush(Qt::NoBrush) : QBrush(ToQColor(FillColor())));
  p.drawPolygon(corners, count, Qt::OddEvenFill);
}

void ImageTarget::Print(int x, int y, const QString &text) {
  QPainter &p = Painter();
  p.setPen(ToQColor(ForeColor()));
  const QFontMetrics fm(p.font());
  // drawText places the baseline, so the ascent moves the top of the text to y.
  p.drawText(QPoint(x, y + fm.ascent()), text);
}
