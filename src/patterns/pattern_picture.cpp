/*
 * Loads a face's pattern picture into a hidden picture box and paints it over the flattened face
 * in repeating cells. ApplyFacePattern drives this: it settles the solid, turns the face's pattern
 * number into a list slot, has ParsePatternEntry resolve the file, then loads and tiles in that
 * order, because the tiles are copied from the box the load fills. CheckPatternBitmap stands apart
 * and only inspects a file.
 */
#include "patterns/pattern_picture.h"

#include <QFile>

#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "patterns/face_template.h"
#include "patterns/face_tools.h"
#include "patterns/pattern_list.h"
#include "platform/files.h"
#include "platform/picture_box.h"
#include "view/model_window.h"

QImage PatternPicture;
int16_t PatternPictureSize[2] = {0, 0};
uint8_t PatternPictureLoaded = 0;
int32_t PatternLineColour = 0;
int32_t PatternLineColourCur = 0;
int16_t PatternEdgeFlag = 0;
int16_t CurrentPatternSlot = 0;
int16_t PreviewPatternNo = 0;
QString CurrentPatternFile;
int16_t PatternSolidOverride = 0, PatternSolidOverrideSlot = 0;
int16_t NetPatternPass = 0;
int16_t TilePatternMode = 0;

namespace {

constexpr int32_t kGreyLine = 96 | (96 << 8) | (96 << 16);
constexpr int32_t kPlainFaceColour = 190 | (205 << 8) | (205 << 16);
// The bits-per-pixel field of a Windows bitmap's information header.
constexpr int kBitCountOffset = 28;
constexpr int kHeaderBytes = 37;
constexpr int kDeepestFlatBitmap = 24;

// The hidden picture box that shows the loaded picture at its own size; the tiles come from it.
platform::PictureBox &TileSource() { return TheModel().Picture2; }

int16_t FaceAttr(int attr) { return GetFaceAttr(PreviewSelectedFace, attr); }

} // namespace

// Steps back by whole cells until the first column begins left of 0. With w = 32 a start of 70
// gives 38, then 38 % 32 - 32 = -26; a start of 20 gives -12 at once.
int32_t TileColumnStart(int32_t start, int32_t w) {
  int32_t x = start - w;
  if (x >= 0)
    x = x % w - w;
  return x;
}

// Works like the columns but returns the lower edge of the first row, since TilePattern steps y
// along cell bottoms: with h = 32 a start of 70 gives -26 + 32 = 6.
int32_t TileRowStart(int32_t start, int32_t h) {
  int32_t y = start - h;
  if (y >= 0)
    y = y % h - h;
  return y + h;
}

int16_t LoadPatternPicture(QString &path) {
  PatternPictureLoaded = 1;
  PatternLineColour = kGreyLine;
  PatternPicture = platform::LoadPicture(platform::RealPath(path));
  platform::PictureBox &box = TileSource();
  const int w = PatternPicture.isNull() ? 1 : PatternPicture.width();
  const int h = PatternPicture.isNull() ? 1 : PatternPicture.height();
  box.Move(box.Left(), box.Top(), platform::PixelsToTwips(w), platform::PixelsToTwips(h));
  // A file that gives no picture leaves one white pixel, which changes nothing under an AND, and
  // the 0 x 0 size below keeps ApplyFacePattern from tiling.
  if (PatternPicture.isNull())
    box.Image().fill(Qt::white);
  else
    box.Image() = PatternPicture;
  box.Changed();
  PatternPictureSize[0] = static_cast<int16_t>(PatternPicture.isNull() ? 0 : w);
  PatternPictureSize[1] = static_cast<int16_t>(PatternPicture.isNull() ? 0 : h);
  return 0;
}

// The start comes back with the face's offsets already in it, so it must be set anew before
// another call, or the offsets are added twice.
void TilePattern(int16_t &startX, int16_t &startY, int16_t &w16, int16_t &h16) {
  const int32_t w = w16, h = h16;
  // A zero size would divide by zero in the grid start and keep the loops from advancing.
  if (w <= 0 || h <= 0)
    return;
  platform::Surface &target = PatternTargetSurface(PatternTarget);
  // Offsets are taken as stored, whatever their size, so the sums are made in 32 bits.
  const int32_t dx = FaceAttr(kAttrPatternDX), dy = FaceAttr(kAttrPatternDY);
  const int16_t single = FaceAttr(kAttrSinglePicture);
  PatternEdgeFlag = single;

  int32_t sx = startX, sy = startY;
  if (sx <= 0)
    sx += w;
  if (sy <= 0)
    sy += h;
  sx += dx;
  sy += dy;
  // The single picture's cell lies a whole number of cells from the grid start, so the equality
  // test in the loop can find it.
  const int32_t singleLeft = sx - w, singleTop = sy - h;
  const int32_t x0 = TileColumnStart(sx, w), y0 = TileRowStart(sy, h);
  startX = static_cast<int16_t>(x0);
  startY = static_cast<int16_t>(y0);

  // Cells wholly left of or above the template draw nothing: the walk starts at the first one
  // that reaches it, so a large negative offset costs no time.
  const int32_t xFirst = x0 + w < 0 ? x0 + (-(x0 + w)) / w * w : x0;
  // Skipping whole cells keeps the grid in place: with h = 32 a y0 of -100 moves by 96 to -4.
  const int32_t yFirst = y0 < 0 ? y0 + (-y0) / h * h : y0;
  const bool onlyTablet = PatternTarget == kTargetTablet;
  // The swap stays in the shared variable after this call and gives the fill colour for the cells
  // around the single picture.
  if (single != 0 && PatternTarget != kTargetPreviewWindow && !onlyTablet &&
      PatternLineColourCur == kPlainFaceColour)
    PatternLineColourCur = PatternLineColour;
  for (int32_t y = yFirst;; y += h) {
    for (int32_t x = xFirst;; x += w) {
      const int32_t top = y - h;
      const bool isSingle = x == singleLeft && top == singleTop;
      if (onlyTablet || single == 0 || isSingle) {
        platform::BitBlt(target, x, top, w, h, TileSource(), 0, 0, platform::kSrcAnd);
      } else if (PatternTarget != kTargetPreviewWindow) {
        const int32_t colour = PatternLineColourCur == 0 ? platform::kBlack : PatternLineColourCur;
        target.Line(static_cast<float>(x), static_cast<float>(top), static_cast<float>(x + w),
                    static_cast<float>(y), colour, platform::LineKind::FilledBox);
      }
      if (x + w > FlatFaceBoxW)
        break;
    }
    if (y > FlatFaceBoxH)
      break;
  }
}

void ApplyFacePattern() {
  int solid = SelectedSolidSlot();
  if (PatternSolidOverride != 0)
    solid = PatternSolidOverrideSlot;
  else if (PatternSolid > 0)
    solid = PatternSolid;
  if (solid < 0 || solid >= kSolidSlots)
    return;
  CurrentSolid = static_cast<int16_t>(solid);
  // A face the solid does not have, or a number outside the list, carries no pattern.
  if (PreviewSelectedFace < 0 || PreviewSelectedFace >= SolidTable(solid, kRowFaceCount))
    return;
  const int16_t a = FaceAttr(kAttrPattern);
  CurrentPatternSlot = a;
  if (a < kFirstPatternNo || a > kLastPatternNo)
    return;
  PreviewPatternNo = a;
  int16_t slot = static_cast<int16_t>(a - 1);
  CurrentPatternSlot = slot;
  if (ParsePatternEntry(slot) != 0) {
    // This also empties an entry that merely lacks a picture field, which ParsePatternEntry leaves
    // alone.
    PatternList[slot].clear();
    PreviewPatternNo = 0;
    PatternPictureLoaded = 1;
    return;
  }
  if (!platform::FileExists(PatternFields[1]))
    return;
  QString picture = PatternFields[1];
  LoadPatternPicture(picture);
  int16_t w = PatternPictureSize[0], h = PatternPictureSize[1];
  CurrentPatternFile = picture;
  // With patterns switched off the picture is still loaded and its file recorded; only the tiling
  // is left out.
  if (NetPatternsOff != 1 && SkipPatterns != 1 && w > 0 && h > 0)
    TilePattern(TileStartX, TileStartY, w, h);
}

int32_t CheckPatternBitmap(QString &path) {
  QFile file(platform::RealPath(path));
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray head = file.read(kHeaderBytes);
  const qint64 length = file.size();
  file.close();
  if (head.size() <= kBitCountOffset)
    return -1;
  // Where char is signed, a byte of 128 or more would be negative without the cast and pass as
  // shallow.
  return static_cast<unsigned char>(head[kBitCountOffset]) <= kDeepestFlatBitmap
             ? static_cast<int32_t>(length)
             : 0;
}
