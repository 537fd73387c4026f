#include "nets/print_page.h"

#include <algorithm>

#include "core/message_catalogue.h"
#include "core/model_file_image.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/net_pictures.h"
#include "nets/ten1.h"
#include "platform/basic.h"
#include "platform/picture_box.h"
#include "platform/print/printer.h"
#include "ui/messages.h"
#include "view/section_window.h"

namespace {

constexpr int kLargestStamp = 200, kSmallestStamp = 50, kStampStep = 10;

// The largest side q (200, 190, ... 50; 0 none) of a blank square with its bottom-left corner at
// (x0, hb): every second column and every row of it white. The squares share their corner, so
// the columns are read once, from the bottom up and only as high as the lowest column read so
// far: a square of side q is blank when the lowest of its columns x0, x0 + 2, ... x0 + q holds
// q + 1 white pixels. Once that lowest height is no more than a column's offset, no square
// reaching that column can be blank.
int LargestBlankSquare(const platform::Surface &page, int x0, int hb) {
  const PageReader pixels(page.Image());
  int lowest = kLargestStamp + 1; // the white pixels counted up from hb, at most one side + 1
  int lowestUpTo[kLargestStamp / 2 + 1]; // the lowest column height over the offsets 0..2i
  int columns = 0;
  for (int k = 0; k <= kLargestStamp; k += 2) {
    int height = 0;
    while (height < lowest && pixels.White(x0 + k, hb - height))
      ++height;
    lowest = std::min(lowest, height);
    lowestUpTo[columns++] = lowest;
    if (lowest <= k)
      break;
  }
  for (int q = kLargestStamp; q >= kSmallestStamp; q -= kStampStep)
    if (q / 2 < columns && lowestUpTo[q / 2] >= q + 1)
      return q;
  return 0;
}

// A tile of the 4 x 4 enlargement is blank when its pixels read white (the last column leaves
// out the page's right edge).
bool TileBlank(const platform::Surface &page, int r, int c, int px, int py) {
  const int lastX = c == 3 ? c * px + px - 5 : c * px + px;
  const PageReader pixels(page.Image());
  for (int y = r * py; y <= r * py + py - 1; ++y)
    for (int x = c * px; x <= lastX; ++x)
      if (!pixels.White(x, y))
        return false;
  return true;
}

void PrintOnPaper(platform::Surface &page) {
  platform::PrinterObject &printer = platform::Printer();
  const int tppX = platform::ScreenTwipsPerPixelX();
  const int tppY = platform::ScreenTwipsPerPixelY();
  const double pw = static_cast<double>(page.ScaleWidth()) * tppX;
  const double ph = static_cast<double>(page.ScaleHeight()) * tppY;
  const float byWidth = static_cast<float>(printer.ScaleWidth() / pw);
  const float byHeight = static_cast<float>(printer.ScaleHeight() / ph);
  float f = byWidth < byHeight ? byWidth : byHeight;
  f = f * (PrintQualityWidth >= 12500 ? 0.95f : 0.93f);
  const double dw = pw * f, dh = ph * f;
  const QImage &image = page.Image();
  // The printers that draw vectors draw what was drawn on the page, when that is all that is
  // on it; the others (and those, for a page with steps that have no drawing) its pixels.
  const std::shared_ptr<const platform::Drawing> drawing = page.CurrentDrawing();
  printer.Print(QString());
  if (GiantPrintFactor == 4) {
    const double hw = pw / 2, hh = ph / 2;
    const double quarters[4][2] = {{0, 0}, {hw, 0}, {0, hh}, {hw, hh}};
    for (int i = 0; i < 4; ++i) {
      if (i > 0)
        printer.NewPage();
      printer.PaintPicture(image, 0, 0, dw, dh, quarters[i][0], quarters[i][1], hw, hh, drawing);
    }
  } else if (GiantPrintFactor == 16) {
    const int px = platform::RoundToInt(platform::RoundToInt(pw / tppX) / 4.0);
    const int py = platform::RoundToInt(platform::RoundToInt(ph / tppY) / 4.0);
    const double tw = pw / 4, th = ph / 4;
    page.Changed();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        if (TileBlank(page, r, c, px, py))
          continue;
        printer.PaintPicture(image, 0, 0, dw, dh, tw * c, th * r, tw, th, drawing);
        if (!(r == 3 && c == 3))
          printer.NewPage();
      }
  } else {
    printer.PaintPicture(image, 0, 0, dw, dh, 0, 0, pw, ph, drawing);
  }
}

} // namespace

StampSquare FindStampSquare(const platform::Surface &page) {
  const int hb = platform::RoundToInt(page.ScaleHeight() - 8.0);
  const int middle = platform::RoundToInt(page.ScaleWidth() / 2.0);
  const int left = LargestBlankSquare(page, 0, hb);
  const int mid = LargestBlankSquare(page, middle, hb);
  if (left >= mid)
    return {0, left};
  return {middle, mid};
}

int16_t PrintNetPage() {
  platform::Surface &page = NetPage();
  const StampSquare stamp = FindStampSquare(page);
  if (stamp.side != 0 && PaperSavingOff == 0 && PrintFinishedPicture != 0 &&
      GiantPrintFactor == 0) {
    const platform::PictureBox &finished = TheCT().Picture;
    const int hb = platform::RoundToInt(page.ScaleHeight() - 8.0);
    const qint64 before = page.KeepsDrawing() ? page.PixelsKey() : 0;
    platform::StretchBlt(page, stamp.x0, hb - stamp.side, stamp.side, stamp.side, finished, 0, 0,
                         finished.ScaleWidth(), finished.ScaleHeight(), platform::kSrcCopy);
    // On paper the stamp is the finished picture at the size it was made in.
    platform::DrawnItem picture;
    picture.kind = platform::DrawnItem::Picture;
    picture.picture = finished.Image();
    picture.rect = QRect(stamp.x0, hb - stamp.side, stamp.side, stamp.side);
    page.Record(std::move(picture), before);
    page.Changed();
  }
  if (SaveNetsToFile == 1) {
    if (SaveNetImages() != 0) {
      ShowGuide(kGuideCancelled);
      return -1;
    }
    return 0;
  }
  platform::PrinterObject &printer = platform::Printer();
  bool ok = printer.ScaleWidth() > 0 && printer.ScaleHeight() > 0 && page.ScaleWidth() > 0 &&
            page.ScaleHeight() > 0;
  if (ok) {
    PrintOnPaper(page);
    if (PaperSavingOff != 0)
      ok = printer.EndDoc();
  }
  if (!ok) {
    DropFailedDocument();
    return -1;
  }
  return 0;
}

QString PrintJobTitle() {
  const QString name = !ModelText1.isEmpty() ? ModelText1 : ModelName;
  return name.isEmpty() ? QStringLiteral("KIREVO") : QStringLiteral("KIREVO - ") + name;
}

void DropFailedDocument() {
  // A failed page leaves no half document behind: the next job starts a fresh one.
  platform::Printer().KillDoc();
  if (!platform::PrintOutputCancelled())
    ShowMessage(kMsgPrinterProblem);
}
