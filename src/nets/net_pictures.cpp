#include "nets/net_pictures.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "nets/net_page.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/jpeg.h"
#include "platform/picture.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

namespace {

constexpr int kLongestBaseName = 6;
constexpr int kLastFile = 99;
constexpr int kJpegQuality = 100;

// The bit count of a BMP file (the 16-bit value at byte 28); 0 when it cannot be read.
int BmpBitCount(const QString &path) {
  QFile file(platform::RealPath(path));
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray head = file.read(30);
  if (head.size() < 30)
    return 0;
  return static_cast<uint8_t>(head[28]) | (static_cast<uint8_t>(head[29]) << 8);
}

// n / 2 and n / 4 of a count that is not negative, rounded to the nearest with halves to even,
// in each 16-bit lane of a word at once (every lane below 2^14, so no carry crosses a lane).
constexpr uint64_t kLaneOnes = 0x0001000100010001ull;
uint64_t HalfOf(uint64_t n) { return ((n + ((n >> 1) & kLaneOnes)) >> 1) & (kLaneOnes * 0x7FFF); }
uint64_t QuarterOf(uint64_t n) {
  return ((n + kLaneOnes + ((n >> 2) & kLaneOnes)) >> 2) & (kLaneOnes * 0x3FFF);
}
// A pixel's red, green and blue, each in a 16-bit lane.
uint64_t Lanes(QRgb p) {
  return (uint64_t(p & 0xFF0000u) << 16) | (uint64_t(p & 0xFF00u) << 8) | (p & 0xFFu);
}

// A smoothed pixel from itself (a), its right (b), lower (c) and diagonal (d) neighbours, for
// each channel: t = nearest((a + c) / 2), u = nearest((a + b) / 2 + t),
// w = nearest((a + b + c + d) / 4 + u + a), the result nearest(w / 4).
[[gnu::always_inline]] inline QRgb SmoothPixel(QRgb pa, QRgb pb, QRgb pc, QRgb pd) {
  const uint64_t a = Lanes(pa), b = Lanes(pb), c = Lanes(pc), d = Lanes(pd);
  const uint64_t t = HalfOf(a + c);
  const uint64_t u = HalfOf(a + b) + t;
  const uint64_t w = QuarterOf(a + b + c + d) + u + a;
  const uint64_t v = QuarterOf(w);
  return 0xFF000000u | static_cast<QRgb>((v >> 16) & 0xFF0000u) |
         static_cast<QRgb>((v >> 8) & 0xFF00u) | static_cast<QRgb>(v & 0xFFu);
}

// How many pixels from `first` on, up to `last` (excluded), smooth to themselves: those where
// the pixel, its right, lower and diagonal neighbours all hold v (the pixel at `first` does).
// That is the run where the row and the row below both hold v from `first` on, less its last
// pixel, whose right neighbours differ; the run is looked for up to `last` itself. Eight pixels
// at a time where the processor has SSE2, else two a word.
int SameRun(const QRgb *row, const QRgb *below, int first, int last, QRgb v) {
  int x = first;
#ifdef __SSE2__
  const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
  auto both = [&](int at) {
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(below + at));
    return _mm_and_si128(_mm_cmpeq_epi32(r, vv), _mm_cmpeq_epi32(b, vv));
  };
  for (; x + 8 <= last + 1; x += 8)
    if (_mm_movemask_epi8(_mm_and_si128(both(x), both(x + 4))) != 0xFFFF)
      break;
  for (; x + 4 <= last + 1; x += 4)
    if (_mm_movemask_epi8(both(x)) != 0xFFFF)
      break;
#endif
  const uint64_t v2 = uint64_t(v) << 32 | v;
  for (; x + 2 <= last + 1; x += 2) {
    uint64_t r, b;
    std::memcpy(&r, row + x, 8);
    std::memcpy(&b, below + x, 8);
    if (r != v2 || b != v2)
      break;
  }
  while (x <= last && row[x] == v && below[x] == v)
    ++x;
  // Pixels first..x - 1 hold v in both rows; all but the last of them smooth to v.
  return std::min(x - first - 1, last - first);
}

int Fail() {
  ShowGuide(kGuideCancelled);
  return -1;
}

// The save dialog until a name of at most six characters is chosen; empty when cancelled.
QString AskForName() {
  const QString folder = platform::WorkingFolder();
  QString chosen;
  for (;;) {
    chosen = platform::ShowSaveDialog(
        QStringLiteral("展開図のＢＭＰ保存"),
        QStringLiteral("ＢＭＰ画像ファイル (*.bmp)|*.bmp|すべてのファイル (*.*)|*.*"), folder);
    if (chosen.isEmpty())
      break;
    // A name typed without an extension gets the picture's own, as the dialog's filter offers.
    const qsizetype slash = platform::LastSeparator(chosen);
    if (chosen.indexOf(QLatin1Char('.'), slash + 1) < 0)
      chosen += QStringLiteral(".bmp");
    if (GetBaseName(chosen).size() <= kLongestBaseName)
      break;
    ShowMessage(kMsgNameTooLong);
  }
  platform::SetWorkingFolder(folder);
  return chosen;
}

} // namespace

QString NetPictureName(const QString &chosen, int counter, const char *extension) {
  if (chosen.size() < 4)
    return {};
  return chosen.left(chosen.size() - 4) + QString::number(counter) + QLatin1String(extension);
}

int16_t SaveNetImages() {
  if (NetOutputPath.isEmpty()) {
    const QString chosen = AskForName();
    if (chosen.isEmpty())
      return static_cast<int16_t>(Fail());
    NetFileCounter = 1;
    const QString first = NetPictureName(chosen, NetFileCounter, ".bmp");
    if (first.isEmpty())
      return static_cast<int16_t>(Fail());
    if (CheckFileExists(first) == 0) {
      const int keep = ConfirmOverwrite();
      ShowGuide(kGuideClear);
      if (keep != 0)
        return static_cast<int16_t>(Fail());
    }
    NetOutputPath = chosen;
  }
  const QString bmp = NetPictureName(NetOutputPath, NetFileCounter, ".bmp");
  const QString jpg = NetPictureName(NetOutputPath, NetFileCounter, ".jpg");
  if (bmp.isEmpty())
    return static_cast<int16_t>(Fail());
  const platform::Surface &page = NetPage();
  if (!platform::SavePictureBmp(page.Image(), bmp))
    return static_cast<int16_t>(Fail());
  if (BmpBitCount(bmp) >= 25 &&
      !platform::SaveJpeg(page.Image(), jpg, kJpegQuality, page.ScaleWidth(), page.ScaleHeight()))
    return static_cast<int16_t>(Fail());
  ++NetFileCounter;
  if (NetFileCounter > kLastFile) {
    ShowMessage(kMsgTooManyNetFiles);
    return -1;
  }
  return 0;
}

void SmoothPicture(platform::Surface &picture, int x0, int y0, int x1, int y1, int sx, int sy) {
  // The progress shows in the main window's caption when the window is there.
  const QString label = QStringLiteral("調整中:");
  const QString bar = QStringLiteral("■■■■■■■■■■");
  ShowMainWindowProgress(label);
  platform::DoEvents();
  // The smoothing changes how the net looks on the screen and in the saved pictures, not what
  // is drawn: the page's drawing stays as it was.
  const qint64 drawnKey = picture.KeepsDrawing() ? picture.PixelsKey() : 0;
  QImage &image = picture.Image();
  const int width = image.width(), height = image.height();
  // Outside the picture every channel reads 255: the row below the last one is white.
  const std::vector<QRgb> white(static_cast<size_t>(std::max(width, 0)) + 2, 0xFFFFFFFFu);
  int shown = -1; // the progress in the caption; the rows of one step show it once
  for (int y = y0; y <= y1; ++y) {
    // A box one row high has no progress to show; it counts as done.
    const int p = y1 > y0 ? static_cast<int>(platform::Int((y - y0) / double(y1 - y0) * 100)) : 100;
    if (p % 10 == 0 && p != std::exchange(shown, p))
      ShowMainWindowProgress(label + platform::NumText(p) + QStringLiteral("% ") +
                             bar.left(p / 10));
    if (y < 0 || y >= height)
      continue;
    // The row is rewritten from left to right, each pixel from itself and its right neighbour
    // before that is rewritten, and the row below is rewritten only later, so every new pixel
    // comes from the unsmoothed picture.
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    const QRgb *below =
        y + 1 < height ? reinterpret_cast<const QRgb *>(image.constScanLine(y + 1)) : white.data();
    // The pixels x0..x1 except those left of sx in the rows down to sy (the caption's corner).
    const int first = std::max({x0, 0, y <= sy ? sx : x0});
    const int last = std::min(x1, width - 1); // included
    // The last column of the picture has white to its right.
    const int inner = std::min(last, width - 2);
    // The row after the one below is read next: it is fetched ahead, as the rows of a large
    // picture do not follow each other in memory closely enough for the processor to see it.
    if (y + 2 < height && first <= last) {
      const char *ahead = reinterpret_cast<const char *>(image.constScanLine(y + 2));
      for (int b = first * 4; b <= last * 4 + 4; b += 64)
        __builtin_prefetch(ahead + b);
    }
    int x = first;
    while (x <= inner) {
      const QRgb a = row[x];
      // Four pixels of one colour smooth to that colour, which the pixel has already: most of
      // a page is blank paper or a face of one colour.
      if (qAlpha(a) == 255 && row[x + 1] == a && below[x] == a && below[x + 1] == a) {
        const int same = SameRun(row, below, x, inner + 1, a);
        if (same > 0) {
          x += same;
          continue;
        }
      }
      row[x] = SmoothPixel(a, row[x + 1], below[x], below[x + 1]);
      ++x;
    }
    if (x <= last && x == width - 1) {
      const QRgb a = row[x], c = below[x];
      if (!(a == 0xFFFFFFFFu && c == 0xFFFFFFFFu))
        row[x] = SmoothPixel(a, 0xFFFFFFFFu, c, 0xFFFFFFFFu);
    }
  }
  if (drawnKey != 0)
    picture.AcceptPixels(drawnKey, QRect(QPoint(x0, y0), QPoint(x1, y1)));
  picture.Changed();
}
