#include "view/join_window.h"

#include <QString>

#include "platform/basic.h"
#include "platform/colour.h"

namespace {

// The sheet keeps to the sixteen colours of the classic palette.
constexpr int kSilver = platform::RGB(192, 192, 192);
constexpr int kYellow = platform::RGB(255, 255, 0);
constexpr int kAqua = platform::RGB(0, 255, 255);
constexpr int kLime = platform::RGB(0, 255, 0);
constexpr int kFuchsia = platform::RGB(255, 0, 255);
constexpr int kRed = platform::RGB(255, 0, 0);

// The sets lie in a grid of two columns and three rows of cells.
constexpr int kColumns = 2, kRows = 3;
constexpr int kCellWidth = kJointSheetWidth / kColumns;
constexpr int kCellHeight = kJointSheetHeight / kRows;
constexpr int kCellInset = 6;

// One piece of a set: its number, where its centre lies in the cell, its outer radius, the
// radius of its hole (0 for a disc) and its colour. All in pixels of the larger set.
struct Piece {
  int number;
  int x, y;
  int outer, hole;
  int colour;
};
// The larger set fills its cell: the three big pieces in a row, the two small discs below.
constexpr Piece kSet[] = {
    {1, 66, 86, 56, 0, kYellow},    // large disc
    {2, 184, 86, 56, 48, kAqua},    // thin ring
    {3, 302, 86, 56, 30, kLime},    // thick ring
    {4, 110, 222, 24, 0, kFuchsia}, // small disc
    {5, 236, 222, 40, 0, kRed},     // medium disc
};
// The smaller set is the larger one drawn at this size about the cell's centre.
constexpr double kSmallerSet = 0.7;

void DrawDisc(platform::Surface &sheet, int x, int y, int radius, int colour) {
  sheet.SetFillStyle(platform::kFillSolid);
  sheet.SetFillColor(colour);
  sheet.SetDrawWidth(2);
  sheet.Circle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(radius),
               platform::kBlack);
}

void DrawNumber(platform::Surface &sheet, int x, int y, int number, double size) {
  const QString text = QString::number(number);
  sheet.SetFontSize(size);
  sheet.SetFontBold(true);
  sheet.SetDrawForeColor(platform::kBlack);
  sheet.SetCurrentX(static_cast<float>(x - sheet.TextWidth(text) / 2));
  sheet.SetCurrentY(static_cast<float>(y - sheet.TextHeight(text) / 2));
  sheet.PrintOn(text);
}

int Px(double v) { return static_cast<int>(platform::RoundHalfEven(v)); }

// One set in the cell whose top-left corner is (left, top), at `scale` of the larger set.
void DrawSet(platform::Surface &sheet, int left, int top, double scale) {
  const double cx = kCellWidth / 2.0, cy = kCellHeight / 2.0;
  for (const Piece &p : kSet) {
    const int x = left + Px(cx + (p.x - cx) * scale);
    const int y = top + Px(cy + (p.y - cy) * scale);
    const int outer = Px(p.outer * scale), hole = Px(p.hole * scale);
    DrawDisc(sheet, x, y, outer, p.colour);
    if (hole > 0)
      DrawDisc(sheet, x, y, hole, platform::kWhite);
    // A thick ring carries its number on the ring above its hole; a thin ring, too narrow for
    // it, in its hole; a disc in its middle.
    const bool thick = p.hole > 0 && p.outer - p.hole >= 16;
    const int numberY = thick ? y - (outer + hole) / 2 : y;
    DrawNumber(sheet, x, numberY, p.number, thick ? 11 * scale + 1 : 14 * scale + 2);
  }
}

} // namespace

void DrawJointSheet(platform::Surface &sheet) {
  sheet.SetSurfaceBackColor(platform::kWhite);
  sheet.Cls();
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const int left = column * kCellWidth, top = row * kCellHeight;
      // A light frame round each set, to cut along.
      sheet.SetFillStyle(platform::kFillTransparent);
      sheet.SetDrawWidth(1);
      sheet.Line(static_cast<float>(left + kCellInset), static_cast<float>(top + kCellInset),
                 static_cast<float>(left + kCellWidth - kCellInset),
                 static_cast<float>(top + kCellHeight - kCellInset), kSilver,
                 platform::LineKind::Box);
      DrawSet(sheet, left, top, column == 0 ? 1.0 : kSmallerSet);
    }
}

join::join() {
  SetCaption(QStringLiteral("join"));
  SetBorderStyle(1);
  // The window's inside is exactly the printed area; the picture box holds the whole sheet.
  const int outsideW = kJoinInsideWidth + 2 * kBorderPixels;
  const int outsideH = kJoinInsideHeight + 2 * kBorderPixels + kCaptionPixels;
  Move(0, 0, platform::PixelsToTwips(outsideW), platform::PixelsToTwips(outsideH));
  Picture.SetBorderStyle(0);
  Picture.Move(0, 0, platform::PixelsToTwips(kJointSheetWidth),
               platform::PixelsToTwips(kJointSheetHeight));
}

void join::Form_Load() { DrawJointSheet(Picture); }

join &Thejoin() { return platform::The<join>(); }
