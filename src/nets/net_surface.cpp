#include "nets/net_surface.h"

#include <QPainter>
#include <QPolygon>
#include <iterator>

#include "nets/net_state.h"
#include "platform/forms.h"
#include "platform/picture.h"

namespace {
using platform::ToQColor;

NetSurface *g_netPicture = nullptr;
} // namespace

qint64 PageNetSurface::KeyBefore() const {
  return page_ && page_->KeepsDrawing() ? page_->PixelsKey() : 0;
}

void PageNetSurface::EndMappedPicture(const QImage &picture, const QTransform &placed,
                                      const std::vector<QPoint> &outline, int32_t outlinePen) {
  const qint64 before = mappedKey_;
  mappedKey_ = 0;
  if (before != 0 && !picture.isNull())
    page_->RecordMappedPicture(picture, placed, FillSolid() ? FillColor() : -1, outline, outlinePen,
                               before);
}

void PageNetSurface::HoldSteps(bool on) {
  if (page_)
    page_->HoldSteps(on);
}

void PageNetSurface::RecordHeldSteps() {
  if (page_)
    page_->RecordHeldSteps();
}

void NetImageSurface::Polygon(const std::vector<QPoint> &points) {
  if (!image_ || image_->isNull() || points.empty())
    return;
  const qint64 before = KeyBefore();
  {
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToQColor(fore_), 1, dotted_ ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(fillSolid_ ? QBrush(ToQColor(fill_)) : QBrush(Qt::NoBrush));
    p.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())));
  }
  if (before != 0) {
    platform::DrawnItem item;
    item.kind = platform::DrawnItem::Polygon;
    item.points = points;
    item.fill = fillSolid_ ? fill_ : -1;
    item.pen = fore_;
    item.dotted = dotted_;
    Page()->Record(std::move(item), before);
  }
}

void NetImageSurface::Refresh() {
  if (Page())
    Page()->Changed();
}

void NetImageSurface::Line(int x1, int y1, int x2, int y2, int32_t colour) {
  const ColourLine line{x1, y1, x2, y2, colour};
  Lines(&line, 1);
}

void NetImageSurface::Lines(const ColourLine *lines, int count) {
  if (!image_ || image_->isNull() || count <= 0)
    return;
  qint64 before = KeyBefore();
  {
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The lines of one colour one after the other are drawn in one call, with the pen set once
    // (a glue tab's lines come in runs of one colour): each line comes out as when drawn alone.
    QLine run[18];
    for (int i = 0; i < count;) {
      const int32_t colour = lines[i].colour;
      int n = 0;
      for (; i < count && lines[i].colour == colour && n < static_cast<int>(std::size(run));
           ++i, ++n)
        run[n] = QLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
      p.setPen(QPen(ToQColor(colour), 1));
      p.drawLines(run, n);
    }
  }
  if (before == 0)
    return;
  for (int i = 0; i < count; ++i) {
    platform::DrawnItem item;
    item.kind = platform::DrawnItem::Line;
    item.points = {QPoint(lines[i].x1, lines[i].y1), QPoint(lines[i].x2, lines[i].y2)};
    item.pen = lines[i].colour;
    // The lines were drawn at once: the drawing takes them one by one, each with the pixels it
    // reached.
    const QRect reach = QRect(item.points[0], item.points[1]).normalized().adjusted(-2, -2, 2, 2);
    Page()->Record(std::move(item), before, reach);
    before = Page()->PixelsKey();
  }
}

void NetImageSurface::SetPixel(int x, int y, int32_t colour) {
  if (image_ && image_->valid(x, y))
    image_->setPixel(x, y, ToQColor(colour).rgb());
}

QImage &BuiltInNetImage() {
  // The net window's first size: 3960 x 5745 twips less its frame, at 15 twips a pixel.
  static QImage image = [] {
    QImage im(264, 383, QImage::Format_RGB32);
    im.fill(Qt::white);
    return im;
  }();
  return image;
}

NetSurface &NetPicture() {
  if (g_netPicture)
    return *g_netPicture;
  static NetImageSurface builtIn(&BuiltInNetImage());
  return builtIn;
}

void SetNetPicture(NetSurface *surface) { g_netPicture = surface; }
