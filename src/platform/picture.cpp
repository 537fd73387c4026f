// Drawing on persistent images: pen lines, boxes, polygons, circles, text, pixels and flood
// fill, all without antialiasing and combined with the picture by the draw mode.
#include "platform/picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int RoundPx(float v) { return static_cast<int>(std::nearbyint(v)); }

// A pen combination of the draw mode: its number - 1 is the truth table over (pen, picture).
unsigned Rop2(int mode, unsigned p, unsigned d) {
  const unsigned code = static_cast<unsigned>(mode - 1) & 15u;
  unsigned r = 0;
  if (code & 1)
    r |= ~p & ~d;
  if (code & 2)
    r |= ~p & d;
  if (code & 4)
    r |= p & ~d;
  if (code & 8)
    r |= p & d;
  return 0xFF000000u | (r & 0xFFFFFFu);
}

// The dash patterns of the one-pixel styled pens (on, off, on, off ...).
const std::vector<int> &StylePattern(int style) {
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
      dashDotDot{9, 3, 3, 3, 3, 3}, solid{};
  switch (style) {
  case kStyleDash:
    return dash;
  case kStyleDot:
    return dot;
  case kStyleDashDot:
    return dashDot;
  case kStyleDashDotDot:
    return dashDotDot;
  default:
    return solid;
  }
}

bool StyleOn(int style, int phase) {
  const auto &pat = StylePattern(style);
  if (pat.empty())
    return true;
  int total = 0;
  for (int n : pat)
    total += n;
  int p = phase % total;
  for (size_t i = 0; i < pat.size(); ++i) {
    if (p < pat[i])
      return i % 2 == 0;
    p -= pat[i];
  }
  return true;
}

QImage MaskImage(int w, int h) {
  QImage m(std::max(1, w), std::max(1, h), QImage::Format_ARGB32);
  m.fill(Qt::transparent);
  return m;
}

} // namespace

QString FontFamilyFor(const QString &name) {
  const QString n = name.trimmed();
  if (n.contains(QStringLiteral("明朝")) ||
      n.contains(QLatin1String("Mincho"), Qt::CaseInsensitive))
    return n.contains(QStringLiteral("Ｐ")) ||
                   n.contains(QLatin1String("PMincho"), Qt::CaseInsensitive)
               ? QStringLiteral("IPAPMincho")
               : QStringLiteral("IPAMincho");
  if (n.contains(QStringLiteral("Ｐゴシック")) ||
      n.contains(QLatin1String("PGothic"), Qt::CaseInsensitive))
    return QStringLiteral("IPAPGothic");
  // Every other name, the Gothic fonts among them, is shown in the Gothic font: the program's
  // texts are Japanese and need its glyphs.
  return QStringLiteral("IPAGothic");
}

// ---------------------------------------------------------------------------------------------
// Surface

Surface::Surface(int width, int height, int backColour) : back_(backColour) {
  image_.SetBlank(std::max(1, width), std::max(1, height), ToQRgb(back_));
}

void Surface::ResizeImage(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == image_.width() && height == image_.height())
    return;
  // A blank picture whose new area gets its own colour stays blank.
  if (image_.IsBlank() && image_.BlankColour() == ToQRgb(back_)) {
    image_.SetBlank(width, height, ToQRgb(back_));
    MarkChanged();
    return;
  }
  // What is drawn stays, the rest is the back colour. The rows of an RGB32 picture (as the
  // surface keeps it) are copied over straight.
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(ToQRgb(back_));
  if (image_.format() == QImage::Format_RGB32) {
    const int keepW = std::min(width, image_.width()), keepH = std::min(height, image_.height());
    for (int y = 0; y < keepH; ++y)
      std::copy_n(reinterpret_cast<const QRgb *>(image_.constScanLine(y)), keepW,
                  reinterpret_cast<QRgb *>(next.scanLine(y)));
  } else {
    QPainter p(&next);
    p.drawImage(0, 0, image_.Pixels());
  }
  image_ = next;
  MarkChanged();
}

bool Surface::PainterOpen() const { return !image_.IsBlank() && image_.Pixels().paintingActive(); }

bool Surface::StillClear() const {
  return !image_.IsBlank() && picture_.isNull() && !PainterOpen() && clearedKey_ != 0 &&
         image_.Pixels().cacheKey() == clearedKey_ && image_.Pixels().pixel(0, 0) == ToQRgb(back_);
}

bool Surface::ClearOutsideReach() const {
  // Pixels a printer step still shares get pixels of their own, whole.
  return record_.Reach().Known() && record_.On() && !image_.IsBlank() && picture_.isNull() &&
         !PainterOpen() && back_ == record_.Reach().ClearedBack() &&
         record_.HoldsThePixels(image_) && image_.Pixels().isDetached();
}

void Surface::Cls() {
  // A picture nothing has drawn on since it was cleared to the same colour is clear already:
  // filling a page picture again costs as much as drawing a net on it. Else, when the drawing
  // holds every change since the last clear, only the tiles its steps reached are cleared.
  const bool painting = PainterOpen();
  if (!StillClear() && !(ClearOutsideReach() && record_.Reach().Clear(image_.Pixels()))) {
    image_.fill(ToQRgb(back_));
    if (!picture_.isNull()) {
      QPainter p(&image_.Pixels());
      p.drawImage(0, 0, picture_);
    }
  }
  const LazyImage &image = image_;
  clearedKey_ = image.IsBlank() || !picture_.isNull() || painting ? 0 : image.Pixels().cacheKey();
  if (clearedKey_ != 0)
    record_.Reach().Start(image.width(), image.height(), back_,
                          reinterpret_cast<const QRgb *>(image.Pixels().constScanLine(0))[0]);
  else
    record_.Reach().Forget();
  curX_ = curY_ = 0;
  // A background picture has no drawing: the page is painted as its pixels.
  record_.Cleared(record_.On() && picture_.isNull() && !painting ? PixelsKey() : 0);
  MarkChanged();
}

qint64 Surface::PixelsKey() { return image_.Pixels().cacheKey(); }

void Surface::KeepDrawing(bool on) {
  // What is on the picture now was drawn before the drawing was kept: only a blank picture
  // has its drawing, the empty one.
  record_.Keep(on, on && image_.IsBlank() && picture_.isNull() ? PixelsKey() : 0);
}

void Surface::Record(DrawnItem item, qint64 keyBefore, const QRect &reach) {
  record_.Record(image_, std::move(item), keyBefore, reach);
}

void Surface::RecordMappedPicture(const QImage &picture, const QTransform &placed, int32_t under,
                                  const std::vector<QPoint> &outline, int32_t outlinePen,
                                  qint64 keyBefore) {
  DrawnItem clip;
  clip.kind = DrawnItem::Clip;
  clip.points = outline;
  clip.pen = outlinePen;
  Record(std::move(clip), keyBefore);
  DrawnItem mapped;
  mapped.kind = DrawnItem::MappedPicture;
  mapped.picture = picture;
  mapped.placed = placed;
  mapped.fill = under;
  Record(std::move(mapped), PixelsKey());
  DrawnItem end;
  end.kind = DrawnItem::EndClip;
  Record(std::move(end), PixelsKey());
}

void Surface::AcceptPixels(qint64 keyBefore, const QRect &reach) {
  record_.AcceptPixels(image_, keyBefore, reach);
}

std::shared_ptr<const Drawing> Surface::CurrentDrawing() const { return record_.Current(image_); }

void Surface::SetPicture(const QImage &picture) {
  picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  if (!picture_.isNull()) {
    QPainter p(&image_.Pixels());
    p.drawImage(0, 0, picture_);
  }
  MarkChanged();
}

void Surface::Plot(int x, int y, unsigned colour) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
    return;
  auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
  line[x] = drawMode_ == kCopyPen ? (0xFF000000u | colour) : Rop2(drawMode_, colour, line[x]);
}

// A row of pixels from x0 to x1 (both included), clipped once and written through one scan
// line; the plain copy pen is a straight fill.
void Surface::PlotSpan(int x0, int x1, int y, unsigned colour) {
  if (y < 0 || y >= image_.height())
    return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image_.width() - 1);
  if (x1 < x0)
    return;
  auto *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
  if (drawMode_ == kCopyPen) {
    std::fill_n(line + x0, x1 - x0 + 1, 0xFF000000u | colour);
  } else {
    for (int x = x0; x <= x1; ++x)
      line[x] = Rop2(drawMode_, colour, line[x]);
  }
}

void Surface::FillRect(int x1, int y1, int x2, int y2, unsigned colour) {
  const int ya = std::max(std::min(y1, y2), 0),
            yb = std::min(std::max(y1, y2), image_.height() - 1);
  for (int y = ya; y <= yb; ++y)
    PlotSpan(std::min(x1, x2), std::max(x1, x2), y, colour);
}

void Surface::ApplyMask(const QImage &mask, int ox, int oy, unsigned colour) {
  for (int y = 0; y < mask.height(); ++y) {
    const auto *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x)
      if (qAlpha(m[x]) >= 128)
        Plot(ox + x, oy + y, colour);
  }
}

// A pen line. One pixel wide: the line's pixels from the start point, the end point left out
// unless lastPoint, styled by DrawStyle. Wider: a round-ended stroke.
void Surface::PenLine(int x1, int y1, int x2, int y2, unsigned colour, bool lastPoint) {
  if (drawStyle_ == kStyleTransparent)
    return;
  if (drawWidth_ <= 1) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    // The pixels are written straight into the image: its size and rows are looked up once.
    const int w = image_.width(), h = image_.height();
    auto *bits = reinterpret_cast<QRgb *>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    const bool solid = drawStyle_ == kStyleSolid, copy = drawMode_ == kCopyPen;
    for (;;) {
      const bool end = x == x2 && y == y2;
      if (end && !lastPoint)
        break;
      if (solid || StyleOn(drawStyle_, stylePhase_)) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
          QRgb &px = bits[y * stride + x];
          px = copy ? (0xFF000000u | colour) : Rop2(drawMode_, colour, px);
        }
      }
      ++stylePhase_;
      if (end)
        break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  const int w = drawWidth_;
  const int left = std::min(x1, x2) - w, top = std::min(y1, y2) - w;
  QImage mask = MaskImage(std::abs(x2 - x1) + 2 * w + 1, std::abs(y2 - y1) + 2 * w + 1);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (x1 == x2 && y1 == y2)
    p.drawPoint(QPointF(x1 - left + 0.5, y1 - top + 0.5));
  else
    p.drawLine(QPointF(x1 - left + 0.5, y1 - top + 0.5), QPointF(x2 - left + 0.5, y2 - top + 0.5));
  p.end();
  ApplyMask(mask, left, top, colour);
}

void Surface::Line(float fx1, float fy1, float fx2, float fy2, int colour, LineKind kind) {
  if (!record_.On() || kind != LineKind::Line) {
    LinePixels(fx1, fy1, fx2, fy2, colour, kind);
    return;
  }
  const qint64 before = PixelsKey();
  LinePixels(fx1, fy1, fx2, fy2, colour, kind);
  DrawnItem item;
  item.kind = DrawnItem::Line;
  item.points = {QPoint(RoundPx(fx1), RoundPx(fy1)), QPoint(RoundPx(fx2), RoundPx(fy2))};
  item.pen = colour == kNoColour ? fore_ : colour;
  item.penWidth = drawWidth_;
  item.dotted = drawStyle_ == kStyleDot;
  if (PixelsKey() != before)
    Record(std::move(item), before);
}

void Surface::LinePixels(float fx1, float fy1, float fx2, float fy2, int colour, LineKind kind) {
  const unsigned c = ToQRgb(colour == kNoColour ? fore_ : colour) & 0xFFFFFFu;
  const int x1 = RoundPx(fx1), y1 = RoundPx(fy1), x2 = RoundPx(fx2), y2 = RoundPx(fy2);
  curX_ = fx2;
  curY_ = fy2;
  stylePhase_ = 0;
  if (kind == LineKind::Line) {
    PenLine(x1, y1, x2, y2, c, false);
  } else if (kind == LineKind::FilledBox) {
    FillRect(x1, y1, x2, y2, c);
  } else {
    const int xa = std::min(x1, x2), xb = std::max(x1, x2);
    const int ya = std::min(y1, y2), yb = std::max(y1, y2);
    if (fillStyle_ == kFillSolid && xb - xa > 1 && yb - ya > 1)
      FillRect(xa + 1, ya + 1, xb - 1, yb - 1, ToQRgb(fillColour_) & 0xFFFFFFu);
    if (drawStyle_ == kStyleTransparent) {
    } else if (drawWidth_ <= 1 && drawStyle_ == kStyleSolid) {
      // Every pixel of the frame once, so that an inverting draw mode toggles it once.
      PlotSpan(xa, xb, ya, c);
      if (yb > ya)
        PlotSpan(xa, xb, yb, c);
      for (int y = ya + 1; y < yb; ++y) {
        Plot(xa, y, c);
        if (xb > xa)
          Plot(xb, y, c);
      }
    } else {
      PenLine(xa, ya, xb, ya, c, false);
      PenLine(xb, ya, xb, yb, c, false);
      PenLine(xb, yb, xa, yb, c, false);
      PenLine(xa, yb, xa, ya, c, false);
    }
  }
  MarkChanged();
}

void Surface::LineTo(float x2, float y2, int colour, LineKind kind) {
  Line(curX_, curY_, x2, y2, colour, kind);
}

void Surface::PSet(float x, float y, int colour) {
  const unsigned c = ToQRgb(colour == kNoColour ? fore_ : colour) & 0xFFFFFFu;
  const int px = RoundPx(x), py = RoundPx(y);
  if (drawWidth_ <= 1) {
    Plot(px, py, c);
  } else {
    const int w = drawWidth_;
    QImage mask = MaskImage(2 * w + 1, 2 * w + 1);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(w + 0.5, w + 0.5), w / 2.0, w / 2.0);
    p.end();
    ApplyMask(mask, px - w, py - w, c);
  }
  curX_ = x;
  curY_ = y;
  MarkChanged();
}

int Surface::Point(float x, float y) const { return GetPixel(RoundPx(x), RoundPx(y)); }

void Surface::SetPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
    return;
  const qint64 before = record_.On() ? PixelsKey() : 0;
  reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = ToQRgb(colour);
  // Pixels set one after the other along a row (a joint mark, row by row) make one run.
  if (record_.On() && !record_.ExtendRun(image_, x, y, colour, before)) {
    DrawnItem run;
    run.kind = DrawnItem::Pixels;
    run.fill = colour;
    run.rect = QRect(x, y, 1, 1);
    Record(std::move(run), before);
  }
  MarkChanged();
}

int Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
    return kNoColour;
  return FromQRgb(reinterpret_cast<const QRgb *>(image_.constScanLine(y))[x]);
}

void Surface::Circle(float x, float y, float radius, int colour) {
  const unsigned c = ToQRgb(colour == kNoColour ? fore_ : colour) & 0xFFFFFFu;
  const int r = std::max(0, RoundPx(radius)), w = drawWidth_;
  const int cx = RoundPx(x), cy = RoundPx(y), pad = r + w + 1;
  if (fillStyle_ == kFillSolid) {
    QImage fill = MaskImage(2 * pad + 1, 2 * pad + 1);
    QPainter p(&fill);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(pad + 0.5, pad + 0.5), r, r);
    p.end();
    ApplyMask(fill, cx - pad, cy - pad, ToQRgb(fillColour_) & 0xFFFFFFu);
  }
  if (drawStyle_ != kStyleTransparent) {
    QImage ring = MaskImage(2 * pad + 1, 2 * pad + 1);
    QPainter p(&ring);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, w <= 1 ? 0 : w));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(pad + 0.5, pad + 0.5), r, r);
    p.end();
    ApplyMask(ring, cx - pad, cy - pad, c);
  }
  curX_ = x;
  curY_ = y;
  MarkChanged();
}

void Surface::Polygon(const std::vector<QPoint> &points, bool winding) {
  Polygon(points.data(), static_cast<int>(points.size()), winding);
}

void Surface::Polygon(const QPoint *pts, int n, bool winding) {
  if (!record_.On() || n < 2) {
    PolygonPixels(pts, n, winding);
    return;
  }
  const qint64 before = PixelsKey();
  PolygonPixels(pts, n, winding);
  DrawnItem item;
  item.kind = DrawnItem::Polygon;
  item.points.assign(pts, pts + n);
  item.fill = fillStyle_ == kFillSolid && n >= 3 ? fillColour_ : -1;
  item.pen = drawStyle_ == kStyleTransparent ? -1 : fore_;
  item.penWidth = drawWidth_;
  item.dotted = drawStyle_ == kStyleDot;
  // Drawn outside the picture, a polygon changes nothing: nor does its step.
  if (PixelsKey() != before)
    Record(std::move(item), before);
}

void Surface::PolygonPixels(const QPoint *pts, int n, bool winding) {
  if (n < 2)
    return;
  {
    // A polygon wholly outside the picture changes nothing (its pen starts afresh with the
    // next shape), so it is left out at once.
    int xmin = pts[0].x(), xmax = xmin, ymin = pts[0].y(), ymax = ymin;
    for (int i = 1; i < n; ++i) {
      xmin = std::min(xmin, pts[i].x());
      xmax = std::max(xmax, pts[i].x());
      ymin = std::min(ymin, pts[i].y());
      ymax = std::max(ymax, pts[i].y());
    }
    const int reach = drawWidth_ + 1; // a wide pen reaches past the corners
    if (xmax + reach < 0 || ymax + reach < 0 || xmin - reach >= image_.width() ||
        ymin - reach >= image_.height()) {
      stylePhase_ = 0;
      return;
    }
  }
  if (fillStyle_ == kFillSolid && n >= 3) {
    // Pixel centres inside the outline are filled: a scan line at y + 0.5 meets each edge
    // that spans it (the edge's lower end excluded), and the pixels from the crossing pairs
    // are filled, the right-hand crossing excluded, as the toolkit's fill leaves out the
    // right and bottom edges.
    const unsigned fc = ToQRgb(fillColour_) & 0xFFFFFFu;
    int ymin = pts[0].y(), ymax = pts[0].y();
    for (int i = 1; i < n; ++i) {
      ymin = std::min(ymin, pts[i].y());
      ymax = std::max(ymax, pts[i].y());
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, image_.height());
    // The slanted edges once, top end first; a scan line at y + 0.5 meets an edge when
    // top <= y < bottom.
    struct Edge {
      int top, bottom;
      double x, dx, dy;
      int dir;
    };
    struct Cross {
      double x;
      int dir;
    };
    constexpr int kHeld = 64; // corners a polygon's scratch rows hold without allocating
    Edge heldEdges[kHeld];
    Cross heldCrosses[kHeld];
    std::vector<Edge> manyEdges;
    std::vector<Cross> manyCrosses;
    Edge *edges = heldEdges;
    Cross *xs = heldCrosses;
    if (n > kHeld) {
      manyEdges.resize(n);
      manyCrosses.resize(n);
      edges = manyEdges.data();
      xs = manyCrosses.data();
    }
    int edgeCount = 0;
    for (int i = 0; i < n; ++i) {
      const QPoint a = pts[i], b = pts[i + 1 < n ? i + 1 : 0];
      if (a.y() == b.y())
        continue;
      const bool down = a.y() < b.y();
      const QPoint lo = down ? a : b, hi = down ? b : a;
      edges[edgeCount++] = {
          lo.y(),       hi.y(), double(lo.x()), double(hi.x() - lo.x()), double(hi.y() - lo.y()),
          down ? 1 : -1};
    }
    for (int y = ymin; y < ymax; ++y) {
      const double sy = y + 0.5;
      int count = 0;
      for (int i = 0; i < edgeCount; ++i) {
        const Edge &e = edges[i];
        if (y < e.top || y >= e.bottom)
          continue;
        const double t = (sy - e.top) / e.dy;
        xs[count++] = {e.x + t * e.dx, e.dir};
      }
      // Crossings in x order; which of two equal ones comes first changes no pixel, as the
      // span between them is empty.
      if (count > 16) {
        std::sort(xs, xs + count, [](const Cross &l, const Cross &r) { return l.x < r.x; });
      } else {
        for (int k = 1; k < count; ++k) {
          const Cross c = xs[k];
          int j = k;
          for (; j > 0 && c.x < xs[j - 1].x; --j)
            xs[j] = xs[j - 1];
          xs[j] = c;
        }
      }
      int wind = 0;
      for (int k = 0; k + 1 < count; ++k) {
        bool inside;
        if (winding) {
          wind += xs[k].dir;
          inside = wind != 0;
        } else {
          inside = k % 2 == 0;
        }
        if (!inside)
          continue;
        const int xa = static_cast<int>(std::ceil(xs[k].x - 0.5));
        const int xb = static_cast<int>(std::ceil(xs[k + 1].x - 0.5)) - 1;
        if (xb >= xa)
          PlotSpan(xa, xb, y, fc);
      }
    }
  }
  const unsigned c = ToQRgb(fore_) & 0xFFFFFFu;
  stylePhase_ = 0;
  for (int i = 0; i < n; ++i) {
    const QPoint a = pts[i], b = pts[(i + 1) % n];
    PenLine(a.x(), a.y(), b.x(), b.y(), c, false);
  }
  MarkChanged();
}

void Surface::Polyline(const std::vector<QPoint> &pts) {
  const unsigned c = ToQRgb(fore_) & 0xFFFFFFu;
  stylePhase_ = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    PenLine(pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y(), c, false);
  MarkChanged();
}

bool Surface::FloodFill(int x, int y, int colour, FloodMode mode) {
  const int w = image_.width(), h = image_.height();
  if (x < 0 || y < 0 || x >= w || y >= h)
    return false;
  if (fillStyle_ != kFillSolid)
    return false;
  const QRgb key = ToQRgb(colour);
  auto px = [&](int xx, int yy) {
    return reinterpret_cast<const QRgb *>(image_.constScanLine(yy))[xx];
  };
  auto inRegion = [&](int xx, int yy) {
    return mode == FloodMode::Border ? px(xx, yy) != key : px(xx, yy) == key;
  };
  if (!inRegion(x, y))
    return false;
  // Collect the region first (4-connected), then paint it, so the draw mode meets every pixel
  // once and the painted colour cannot leak the region.
  std::vector<uint8_t> seen(size_t(w) * h, 0);
  std::vector<QPoint> stack{{x, y}};
  seen[size_t(y) * w + x] = 1;
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    const QPoint next[4] = {
        {p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
    for (const QPoint &q : next) {
      if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
        continue;
      uint8_t &s = seen[size_t(q.y()) * w + q.x()];
      if (s || !inRegion(q.x(), q.y()))
        continue;
      s = 1;
      stack.push_back(q);
    }
  }
  const unsigned fc = ToQRgb(fillColour_) & 0xFFFFFFu;
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (seen[size_t(yy) * w + xx])
        Plot(xx, yy, fc);
  MarkChanged();
  return true;
}

QFont Surface::MakeFont() const {
  QFont f(FontFamilyFor(fontName_));
  f.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(fontSize_ * 96.0 / 72.0))));
  f.setBold(fontBold_);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

int Surface::TextWidth(const QString &text) const {
  return QFontMetrics(MakeFont()).horizontalAdvance(text);
}

int Surface::TextHeight(const QString &text) const {
  const QFontMetrics m(MakeFont());
  return m.height() * std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
}

void Surface::PrintOn(const QString &text) {
  const qint64 before = record_.On() ? PixelsKey() : 0;
  const QFont f = MakeFont();
  const QFontMetrics m(f);
  // Measuring lays the text out, which costs as much as drawing it: it is measured once.
  const int advance = m.horizontalAdvance(text);
  const int w = advance + m.maxWidth(), h = m.height();
  QImage mask = MaskImage(w, h);
  QPainter p(&mask);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(0, m.ascent(), text);
  p.end();
  ApplyMask(mask, RoundPx(curX_), RoundPx(curY_), ToQRgb(fore_) & 0xFFFFFFu);
  if (record_.On() && !text.isEmpty()) {
    DrawnItem item;
    item.kind = DrawnItem::Text;
    item.points = {QPoint(RoundPx(curX_), RoundPx(curY_) + m.ascent())};
    item.fill = FromQRgb(ToQRgb(fore_) & 0xFFFFFFu);
    item.text = text;
    item.font = f;
    Record(std::move(item), before, QRect(RoundPx(curX_), RoundPx(curY_), w, h));
  }
  curX_ += advance;
  MarkChanged();
}

void Surface::Print(const QString &text) {
  PrintOn(text);
  curX_ = 0;
  curY_ += TextHeight(QStringLiteral("Ag"));
}

// ---------------------------------------------------------------------------------------------
// Bitmap

Bitmap::Bitmap(const QImage &image) : Surface(image.width(), image.height()) {
  if (!image.isNull())
    image_ = image.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------------------------
// Block transfers

void BitBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy,
            unsigned rop) {
  // Clip to the source and to the target.
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  if (x < 0) {
    sx -= x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    sy -= y;
    h += y;
    y = 0;
  }
  w = std::min({w, src.ScaleWidth() - sx, dst.ScaleWidth() - x});
  h = std::min({h, src.ScaleHeight() - sy, dst.ScaleHeight() - y});
  if (w <= 0 || h <= 0)
    return;
  const unsigned code = (rop >> 16) & 0xFF;
  // The brush of the operation counts as white: the operations the program uses take none.
  const unsigned b4 = code & 0x10 ? ~0u : 0, b5 = code & 0x20 ? ~0u : 0;
  const unsigned b6 = code & 0x40 ? ~0u : 0, b7 = code & 0x80 ? ~0u : 0;
  const QImage source = &dst == &src ? src.Image().copy() : QImage();
  const QImage &s = &dst == &src ? source : src.Image();
  QImage &d = dst.Image();
  for (int row = 0; row < h; ++row) {
    const auto *sl = reinterpret_cast<const QRgb *>(s.constScanLine(sy + row)) + sx;
    auto *dl = reinterpret_cast<QRgb *>(d.scanLine(y + row)) + x;
    for (int col = 0; col < w; ++col) {
      const unsigned S = sl[col], D = dl[col];
      unsigned r;
      if (code == 0xCC)
        r = S;
      else
        r = (b7 & S & D) | (b6 & S & ~D) | (b5 & ~S & D) | (b4 & ~S & ~D);
      dl[col] = 0xFF000000u | (r & 0xFFFFFFu);
    }
  }
  dst.MarkChanged();
}

void StretchBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy,
                int sw, int sh, unsigned rop, StretchMode mode) {
  if (w == 0 || h == 0 || sw == 0 || sh == 0)
    return;
  const QRect from = QRect(sx, sy, sw, sh).normalized();
  QImage part = src.Image().copy(from);
  const bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  const int tw = std::abs(w), th = std::abs(h);
  part = part.scaled(tw, th, Qt::IgnoreAspectRatio,
                     mode == StretchMode::Halftone ? Qt::SmoothTransformation
                                                   : Qt::FastTransformation);
  if (flipX || flipY)
    part = part.mirrored(flipX, flipY);
  const Bitmap scaled(part.convertToFormat(QImage::Format_RGB32));
  BitBlt(dst, w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, tw, th, scaled, 0, 0, rop);
}

void PaintPicture(Surface &dst, const QImage &picture, int x, int y, int w, int h, unsigned rop) {
  if (picture.isNull())
    return;
  const Bitmap src(picture);
  if (w == 0)
    w = picture.width();
  if (h == 0)
    h = picture.height();
  if (w == picture.width() && h == picture.height())
    BitBlt(dst, x, y, w, h, src, 0, 0, rop);
  else
    StretchBlt(dst, x, y, w, h, src, 0, 0, picture.width(), picture.height(), rop,
               StretchMode::ColorOnColor);
}

} // namespace platform
