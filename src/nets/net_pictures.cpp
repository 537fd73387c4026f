#include "nets/net_pictures.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "nets/net_page.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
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

// n / 2 and n / 4 of a count that is not negative, rounded to the nearest with halves to even.
int HalfOf(int n) { return (n >> 1) + ((n & 1) & ((n >> 1) & 1)); }
int QuarterOf(int n) {
  const int q = n >> 2, r = n & 3;
  return r < 2 ? q : r > 2 ? q + 1 : q + (q & 1);
}

// One channel of a smoothed pixel from itself (a), its right (b), lower (c) and diagonal (d)
// neighbours: t = nearest((a + c) / 2), u = nearest((a + b) / 2 + t),
// w = nearest((a + b + c + d) / 4 + u + a), the result nearest(w / 4).
int SmoothChannel(int a, int b, int c, int d) {
  const int t = HalfOf(a + c);
  const int u = HalfOf(a + b) + t;
  const int w = QuarterOf(a + b + c + d) + u + a;
  return QuarterOf(w);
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
    const int slash =
        std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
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
  QImage &image = picture.Image();
  const int width = image.width(), height = image.height();
  // One row of pixels as the toolkit reads them: outside the picture every channel reads 255.
  std::vector<QRgb> upper, lower;
  auto readRow = [&](int y, std::vector<QRgb> &row) {
    row.assign(static_cast<size_t>(x1 - x0 + 2), 0xFFFFFFFFu);
    if (y < 0 || y >= height)
      return;
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = std::max(x0, 0); x <= std::min(x1 + 1, width - 1); ++x)
      row[static_cast<size_t>(x - x0)] = line[x];
  };
  for (int y = y0; y <= y1; ++y) {
    // A box one row high has no progress to show; it counts as done.
    const int p = y1 > y0 ? static_cast<int>(platform::Int((y - y0) / double(y1 - y0) * 100)) : 100;
    if (p % 10 == 0)
      ShowMainWindowProgress(label + platform::NumText(p) + QStringLiteral("% ") +
                             bar.left(p / 10));
    // Both rows are read before this row is rewritten, and the row below only later, so every
    // new pixel comes from the unsmoothed picture.
    readRow(y, upper);
    readRow(y + 1, lower);
    if (y < 0 || y >= height)
      continue;
    auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = x0 + 1; x <= x1 + 1; ++x) {
      const int target = x - 1;
      if ((x <= sx && y <= sy) || target < 0 || target >= width)
        continue;
      const QRgb a = upper[static_cast<size_t>(target - x0)];
      const QRgb b = upper[static_cast<size_t>(x - x0)];
      const QRgb c = lower[static_cast<size_t>(target - x0)];
      const QRgb d = lower[static_cast<size_t>(x - x0)];
      // Four pixels of one colour smooth to that colour, which the pixel has already: most of
      // a page is blank paper or a face of one colour.
      if (a == b && a == c && a == d && qAlpha(a) == 255)
        continue;
      out[target] = qRgb(SmoothChannel(qRed(a), qRed(b), qRed(c), qRed(d)),
                         SmoothChannel(qGreen(a), qGreen(b), qGreen(c), qGreen(d)),
                         SmoothChannel(qBlue(a), qBlue(b), qBlue(c), qBlue(d)));
    }
  }
  picture.Changed();
}
