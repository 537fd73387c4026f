// The drawing a picture keeps beside its pixels, and the tiles its steps reached.
#include "platform/drawing_record.h"

#include <QImage>
#include <QPolygon>
#include <algorithm>

#include "platform/picture.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// ReachTiles

void ReachTiles::Start(int width, int height, int back, QRgb cleared) {
  known_ = true;
  clearedBack_ = back;
  clearedPixel_ = cleared;
  columns_ = (width + kTile - 1) / kTile;
  rows_ = (height + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
}

void ReachTiles::Reached(const QRect &r) {
  const QRect c = r & QRect(0, 0, columns_ * kTile, rows_ * kTile);
  if (c.isEmpty())
    return;
  const int x0 = c.left() / kTile, x1 = c.right() / kTile;
  for (int ty = c.top() / kTile; ty <= c.bottom() / kTile; ++ty)
    std::fill_n(tiles_.begin() + ty * columns_ + x0, x1 - x0 + 1, uint8_t{1});
}

bool ReachTiles::Clear(QImage &pixels) const {
  const int w = pixels.width(), h = pixels.height();
  if (columns_ * kTile < w || rows_ * kTile < h)
    return false;
  // The rows are found from the first one: scanLine itself would detach for every row.
  uchar *bits = pixels.bits();
  const qsizetype stride = pixels.bytesPerLine();
  const QRgb value = clearedPixel_;
  for (int ty = 0; ty < rows_; ++ty) {
    const uint8_t *tiles = tiles_.data() + ty * columns_;
    for (int tx = 0; tx < columns_;) {
      if (!tiles[tx]) {
        ++tx;
        continue;
      }
      const int from = tx;
      while (tx < columns_ && tiles[tx])
        ++tx;
      const int x0 = from * kTile, x1 = std::min(tx * kTile, w);
      for (int y = ty * kTile; y < std::min((ty + 1) * kTile, h); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(bits + y * stride) + x0, x1 - x0, value);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// DrawingRecord

namespace {
// The pixels a recorded step may have changed, worked out from the step; a null rectangle when
// it cannot tell.
QRect StepReach(const DrawnItem &item) {
  switch (item.kind) {
  case DrawnItem::Polygon:
  case DrawnItem::Line: {
    if (item.points.empty())
      return {};
    const int pad = std::max(item.penWidth, 1) + 2;
    return QPolygon(QList<QPoint>(item.points.begin(), item.points.end()))
        .boundingRect()
        .adjusted(-pad, -pad, pad, pad);
  }
  case DrawnItem::Pixels:
    return item.rect.adjusted(-1, -1, 1, 1);
  case DrawnItem::Picture:
    return item.rect.adjusted(-2, -2, 2, 2);
  default:
    // Text drawn without its reach, a mapped picture (which may reach past its clip) and a clip
    // made with pixels changed: anywhere.
    return {};
  }
}
} // namespace

void DrawingRecord::Keep(bool on, qint64 drawnKey) {
  on_ = on;
  drawing_ = on ? std::make_shared<Drawing>() : nullptr;
  held_.clear();
  drawnKey_ = drawnKey;
  reach_.Forget();
}

void DrawingRecord::Cleared(qint64 drawnKey) {
  held_.clear();
  if (on_) {
    drawing_ = std::make_shared<Drawing>();
    drawnKey_ = drawnKey;
  }
}

bool DrawingRecord::HoldsThePixels(const LazyImage &pixels) const {
  return on_ && drawnKey_ != 0 && pixels.Pixels().cacheKey() == drawnKey_;
}

Drawing &DrawingRecord::Own() {
  // A printer step may still hold the drawing as it was: it gets a copy of its own to change.
  if (drawing_.use_count() > 1)
    drawing_ = std::make_shared<Drawing>(*drawing_);
  return *drawing_;
}

void DrawingRecord::Record(const LazyImage &lazyPixels, DrawnItem item, qint64 keyBefore,
                           const QRect &reach) {
  if (!on_ || drawnKey_ == 0)
    return;
  if (keyBefore != drawnKey_) {
    drawnKey_ = 0; // something else drew on the pixels before this step
    return;
  }
  const QImage &pixels = lazyPixels.Pixels();
  // A step recorded after its pixels were taken (a joint mark's outline and labels) changed
  // none of them, unless it says where (the steps painted together, recorded one by one).
  if (reach_.Known() && !reach.isNull()) {
    reach_.Reached(reach);
  } else if (reach_.Known() && pixels.cacheKey() != keyBefore) {
    const QRect r = StepReach(item);
    if (r.isNull())
      reach_.Forget();
    else
      reach_.Reached(r);
  }
  if (holding_)
    held_.push_back(std::move(item));
  else
    Own().items.push_back(std::move(item));
  drawnKey_ = pixels.paintingActive() ? 0 : pixels.cacheKey();
}

void DrawingRecord::AcceptPixels(const LazyImage &lazyPixels, qint64 keyBefore,
                                 const QRect &reach) {
  if (!on_ || drawnKey_ == 0)
    return;
  if (reach.isNull())
    reach_.Forget();
  else
    reach_.Reached(reach);
  const QImage &pixels = lazyPixels.Pixels();
  drawnKey_ = keyBefore == drawnKey_ && !pixels.paintingActive() ? pixels.cacheKey() : 0;
}

void DrawingRecord::RecordHeldSteps() {
  holding_ = false;
  if (on_ && drawnKey_ != 0 && !held_.empty()) {
    Drawing &drawing = Own();
    for (DrawnItem &item : held_)
      drawing.items.push_back(std::move(item));
  }
  held_.clear();
}

bool DrawingRecord::ExtendRun(const LazyImage &lazyPixels, int x, int y, int32_t colour,
                              qint64 keyBefore) {
  // Pixels set one after the other along a row (a joint mark, row by row) make one run.
  DrawnItem *last = drawing_ && !drawing_->items.empty() && drawing_.use_count() == 1
                        ? &drawing_->items.back()
                        : nullptr;
  if (!last || last->kind != DrawnItem::Pixels || last->fill != colour || last->rect.top() != y ||
      last->rect.height() != 1 || last->rect.right() + 1 != x || keyBefore != drawnKey_)
    return false;
  last->rect.setRight(x);
  reach_.Reached(QRect(x, y, 1, 1));
  drawnKey_ = lazyPixels.Pixels().cacheKey();
  return true;
}

std::shared_ptr<const Drawing> DrawingRecord::Current(const LazyImage &lazyPixels) const {
  if (!on_ || drawnKey_ == 0)
    return nullptr;
  const QImage &pixels = lazyPixels.Pixels();
  if (pixels.paintingActive() || pixels.cacheKey() != drawnKey_)
    return nullptr;
  return drawing_;
}

} // namespace platform
