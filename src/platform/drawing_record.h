// What a picture keeps beside its pixels for a printer that draws a page as lines and text: the
// drawing, step by step, guarded by the pixels' cache key so that any write it does not hold
// leaves the page to be printed as its pixels; and the tiles its steps reached since the clear,
// so that the next clear paints those alone.
#pragma once

#include <QRect>
#include <QRgb>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/drawing.h"

class QImage;

namespace platform {

class LazyImage;

// The tiles of a picture that steps reached since it was cleared: kTile pixels square, row by
// row. While they are known, the pixels outside them are still the cleared pixel.
class ReachTiles {
public:
  // Starts afresh after a clear to `cleared`, the pixel value of the back colour `back`, of a
  // picture of that size: no tile reached.
  void Start(int width, int height, int back, QRgb cleared);
  // Where a step reached is no longer known: anywhere.
  void Forget() { known_ = false; }
  bool Known() const { return known_; }
  // The back colour of the clear they start from.
  int ClearedBack() const { return clearedBack_; }
  void Reached(const QRect &r);
  // Paints the reached tiles of `pixels` with the cleared pixel, a run of tiles along a row at a
  // time. False when the tiles do not cover the picture (it was resized since), which is then
  // left as it is.
  bool Clear(QImage &pixels) const;

private:
  static constexpr int kTile = 32;
  bool known_ = false;
  std::vector<uint8_t> tiles_; // 1 where a step reached
  int columns_ = 0, rows_ = 0;
  int clearedBack_ = 0;
  QRgb clearedPixel_ = 0;
};

// The drawing a picture keeps beside its pixels while it is asked to. The drawing holds every
// change of the pixels since the clear while the pixels' key is the one its last step left
// (DrawnKey); a write that is no step of it moves the key on, and the drawing is then none until
// the next clear.
class DrawingRecord {
public:
  // The steps that look at the pixels are given the surface's pixels, so that the record moves
  // and copies with its surface.

  bool On() const { return on_; }
  // Starts (an empty drawing) or stops keeping the drawing; what the pixels hold now is the
  // drawing's when `drawnKey` is their key (0: it is not).
  void Keep(bool on, qint64 drawnKey);
  // After a clear: an empty drawing, the held steps dropped; the cleared pixels are the drawing's
  // when `drawnKey` is their key (0: they are not).
  void Cleared(qint64 drawnKey);
  // The pixels' key after the drawing's last step (0: the drawing no longer holds the pixels).
  qint64 DrawnKey() const { return drawnKey_; }
  // Whether the drawing holds every change of the pixels since the clear.
  bool HoldsThePixels(const LazyImage &pixels) const;
  ReachTiles &Reach() { return reach_; }
  const ReachTiles &Reach() const { return reach_; }

  // The steps as the surface's Record, AcceptPixels, HoldSteps and RecordHeldSteps describe them.
  void Record(const LazyImage &pixels, DrawnItem item, qint64 keyBefore, const QRect &reach);
  void AcceptPixels(const LazyImage &pixels, qint64 keyBefore, const QRect &reach);
  void HoldSteps(bool on) { holding_ = on; }
  void RecordHeldSteps();
  // A pixel set at (x, y) in `colour` just after a pixel of that colour on its left, by a step
  // that found the key `keyBefore`: the last run of pixels grows by it. False when the last step
  // is no such run, or it is held by a printer step, or the pixels changed since.
  bool ExtendRun(const LazyImage &pixels, int x, int y, int32_t colour, qint64 keyBefore);
  std::shared_ptr<const Drawing> Current(const LazyImage &pixels) const;

private:
  // The drawing, to be changed: a copy when a printer step shares it.
  Drawing &Own();
  bool on_ = false;
  std::shared_ptr<Drawing> drawing_; // shared with the printer steps that painted it
  qint64 drawnKey_ = 0;
  ReachTiles reach_;
  bool holding_ = false;
  std::vector<DrawnItem> held_; // steps recorded while held, not yet in the drawing
};

} // namespace platform
