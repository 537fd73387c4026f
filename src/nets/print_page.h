// Printing the drawn net page: on one sheet scaled to fit, or enlarged over 2 x 2 or 4 x 4 sheets,
// with the finished-model picture stamped into a blank square at the bottom of packed sheets; or
// saving it as picture files.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

namespace platform {
class Surface;
}

// Whether pixels of the page's picture are white (outside the picture they are not), read
// straight from the picture: the job reads many thousands of pixels of every sheet. A reader
// points into the picture's pixels as they are when it is made, so each search makes its own,
// after the drawing it looks at; a drawing on the picture may leave an older reader behind.
class PageReader {
public:
  explicit PageReader(const QImage &page)
      : bits_(page.constBits()), stride_(page.bytesPerLine()), w_(page.width()), h_(page.height()) {
  }
  bool White(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ &&
           (reinterpret_cast<const QRgb *>(bits_ + y * stride_)[x] & 0xFFFFFFu) == 0xFFFFFFu;
  }

private:
  const uchar *bits_;
  qsizetype stride_;
  int w_, h_;
};

// A blank square at the bottom of the page for the finished-model picture: its left edge and side
// (side 0 = none).
struct StampSquare {
  int x0 = 0;
  int side = 0;
};
StampSquare FindStampSquare(const platform::Surface &page);

// Prints (or saves) the net page. 0 = done; -1 = not done, and the open printer document is
// cancelled: either it failed and the user has been told (message 4000, or guide 12 when saving
// to files), or the user declined the PDF printer's file (platform::PrintOutputCancelled), which
// the job ends as a cancel.
int16_t PrintNetPage();

// The name of a print job and of its PDF: "KIREVO - " and the model's name (its title, else the
// name it was saved under), or "KIREVO" alone for a model without a name.
QString PrintJobTitle();

// Drops the printer's document after it could not be ended and tells the user (message 4000),
// unless the user declined the PDF printer's file, which is a cancel and no fault.
void DropFailedDocument();
