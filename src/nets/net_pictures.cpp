#include "nets/net_pictures.h"

#include <QFile>

#include "app/app_state.h"
#include "app/file_names.h"
#include "app/message_catalogue.h"
#include "app/messages.h"
#include "editor/form1.h"
#include "nets/net_page.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/picture.h"

int16_t NetFileCounter = 1;

namespace {

constexpr int kLongestBaseName = 6;
constexpr int kLastFile = 99;
constexpr int kJpegQuality = 100;

// The bit count of a BMP file (the 16-bit value at byte 28); 0 when it cannot be read.
int BmpBitCount(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray head = file.read(30);
  if (head.size() < 30)
    return 0;
  return static_cast<uint8_t>(head[28]) | (static_cast<uint8_t>(head[29]) << 8);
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
  Form1 *main = platform::IsLoaded<Form1>() ? &TheForm1() : nullptr;
  const QString label = QStringLiteral("調整中:");
  const QString bar = QStringLiteral("■■■■■■■■■■");
  if (main)
    main->SetCaption(label);
  platform::DoEvents();
  auto nearest = [](double v) { return static_cast<int>(platform::RoundHalfEven(v)); };
  auto mix = [&](int a, int b, int c, int d) {
    const int t = nearest((a + c) / 2.0);
    const int u = nearest((a + b) / 2.0 + t);
    const int w = nearest((a + b + c + d) / 4.0 + u + a);
    return nearest(w / 4.0);
  };
  for (int y = y0; y <= y1; ++y) {
    // A box one row high has no progress to show; it counts as done.
    const int p = y1 > y0 ? static_cast<int>(platform::Int((y - y0) / double(y1 - y0) * 100)) : 100;
    if (main && p % 10 == 0)
      main->SetCaption(label + platform::NumText(p) + QStringLiteral("% ") + bar.left(p / 10));
    int a = picture.GetPixel(x0, y);
    int c = picture.GetPixel(x0, y + 1);
    for (int x = x0 + 1; x <= x1 + 1; ++x) {
      const int b = picture.GetPixel(x, y);
      const int d = picture.GetPixel(x, y + 1);
      if (!(x <= sx && y <= sy)) {
        const int r =
            mix(platform::RedOf(a), platform::RedOf(b), platform::RedOf(c), platform::RedOf(d));
        const int g = mix(platform::GreenOf(a), platform::GreenOf(b), platform::GreenOf(c),
                          platform::GreenOf(d));
        const int bl =
            mix(platform::BlueOf(a), platform::BlueOf(b), platform::BlueOf(c), platform::BlueOf(d));
        picture.SetPixel(x - 1, y, platform::RGB(r, g, bl));
      }
      a = b;
      c = d;
    }
  }
  picture.Changed();
}
