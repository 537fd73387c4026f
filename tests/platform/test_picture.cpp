// Picture boxes and bitmaps: the image persists, pixels read back exactly, fills stay inside
// their outlines, blits combine RGB exactly, pictures load and save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <functional>
#include <utility>

#include "platform/picture_box.h"
#include "support/grab.h"

using namespace platform;

namespace {

// Red, green and blue are all 255, so the value reads the same in either byte order.
constexpr int kWhite = 0xFFFFFF;

// Minimal form shared by the tests that need a real widget. The tests on drawing alone use a bare
// Bitmap and open no window.
class CanvasForm : public Form {
public:
  // Built with the form as its parent before the constructor body runs, so the body can already
  // move it.
  PictureBox Picture4{this};
  CanvasForm() {
    Move(0, 0, 6000, 6000);
    // Positions are in twips, 15 to a pixel: 3375 / 15 = 225 pixels wide and 3390 / 15 = 226 high,
    // border included.
    Picture4.Move(150, 150, 3375, 3390);
  }
};

// The default border takes 2 pixels on each side, so 4 come off both the width and the height of
// the drawing area. Without the border the scale width is the full 225, and the new size can be
// read at once, before the form is ever shown.
TEST(Picture, SizeFollowsTwipsLessTheBorder) {
  CanvasForm f;
  EXPECT_EQ(f.Picture4.ScaleWidth(), 225 - 4);
  EXPECT_EQ(f.Picture4.ScaleHeight(), 226 - 4);
  f.Picture4.SetBorderStyle(0);
  EXPECT_EQ(f.Picture4.ScaleWidth(), 225);
}

// Takes the same pixel through a refresh, a hide and a show, then reads it from the image and from
// the widget. The back colour is not white, so the last check shows that Cls fills with the back
// colour and not with a fixed white.
TEST(Picture, DrawingSurvivesARepaintAndStaysUntilCls) {
  CanvasForm f;
  f.Picture4.SetBackColor(RGB(242, 255, 255));
  f.Picture4.Line(10, 10, 100, 10, RGB(0, 200, 0));
  f.Show();
  f.Picture4.Refresh();
  // Hiding and showing makes the widget paint itself again. The line is not drawn a second time,
  // so it can only come back from the stored image.
  f.Window()->hide();
  f.Window()->show();
  f.Picture4.Refresh();
  DoEvents();
  EXPECT_EQ(f.Picture4.Point(50, 10), RGB(0, 200, 0));
  const QImage shown = f.Picture4.Widget()->grab().toImage();
  // The grab includes the border, so image pixel (50, 10) sits at (52, 12) in it. The mask drops
  // the alpha byte that QImage::pixel returns, and 200 is 0xC8.
  EXPECT_EQ(shown.pixel(2 + 50, 2 + 10) & 0xFFFFFF, 0x00C800u) << "the widget shows the image";
  testsupport::GrabToPng(f.Window(), QStringLiteral("picture_canvas"));
  f.Picture4.Cls();
  EXPECT_EQ(f.Picture4.Point(50, 10), RGB(242, 255, 255));
  f.Unload();
}

// Pins the edges of a 20 by 10 surface, whose valid pixels run from (0, 0) to (19, 9).
TEST(Picture, ReadsOutsideAreNotWhiteAndWritesOutsideAreDropped) {
  Bitmap b(20, 10, kWhite);
  // The points (20, 0) and (0, 10) are the first ones past the right and bottom edges, so an
  // off-by-one in the range check shows here. Only the first pair names its type; the others take
  // it from that one.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {20, 0}, {0, 10}, {1000, 1000}}) {
    EXPECT_EQ(b.GetPixel(x, y), kNoColour) << x << "," << y;
    // A caller that looks for paper by comparing with white must not take a place outside the
    // picture for paper.
    EXPECT_NE(b.GetPixel(x, y), kWhite);
    b.SetPixel(x, y, 0); // no effect, no crash
  }
  // Both ends lie outside, yet the part that crosses the surface is drawn whole, from x = 0 to x =
  // 19. Dropping a line because its ends are out of range would fail here.
  b.Line(-50, 5, 70, 5, 0);
  EXPECT_EQ(b.GetPixel(0, 5), 0);
  EXPECT_EQ(b.GetPixel(19, 5), 0);
}

// The two shapes treat their last coordinate differently: a line from x = 2 to 8 paints 2 to 7,
// while a box from (2, 5) to (6, 9) paints both of those corners.
TEST(Picture, LineLeavesOutItsEndPointAndBoxesIncludeTheirCorners) {
  Bitmap b(20, 20, kWhite);
  b.Line(2, 2, 8, 2, 0);
  EXPECT_EQ(b.GetPixel(2, 2), 0);
  EXPECT_EQ(b.GetPixel(7, 2), 0);
  EXPECT_EQ(b.GetPixel(8, 2), kWhite);
  // The current point moves to the end that was left unpainted, so a line continued from there
  // starts on that pixel and leaves no gap.
  EXPECT_EQ(b.CurrentX(), 8);
  b.Line(2, 5, 6, 9, RGB(255, 0, 0), LineKind::Box);
  EXPECT_EQ(b.GetPixel(6, 9), RGB(255, 0, 0));
  EXPECT_EQ(b.GetPixel(4, 7), kWhite) << "transparent fill style leaves the inside";
  // A filled box takes its inside from the line colour. No fill style or fill colour is set in
  // this test, so neither is needed for it.
  b.Line(10, 10, 12, 12, RGB(0, 0, 255), LineKind::FilledBox);
  EXPECT_EQ(b.GetPixel(11, 11), RGB(0, 0, 255));
  EXPECT_EQ(b.GetPixel(12, 12), RGB(0, 0, 255));
}

// Each mode combines the pen with the pixel already there, bit by bit. A fresh 4 by 4 surface in
// the colour under the pen is made for each case, so no result feeds the next.
TEST(Picture, DrawModesCombineThePen) {
  struct Case {
    int mode, pen, under, expected;
  };
  // Merge is an OR, so 0x0000FF over 0x00FF00 gives 0x00FFFF. Mask is an AND, so 0x0F0F0F over
  // 0xFF00FF gives 0x0F000F. Xor with an equal colour gives 0. Invert ignores the pen: 0xFFFFFF -
  // 0x123456 = 0xEDCBA9.
  const Case cases[] = {
      {kCopyPen, 0x0000FF, 0x00FF00, 0x0000FF}, {kMergePen, 0x0000FF, 0x00FF00, 0x00FFFF},
      {kXorPen, 0x0000FF, 0x0000FF, 0x000000},  {kInvert, 0x000000, 0x123456, 0xEDCBA9},
      {kMaskPen, 0x0F0F0F, 0xFF00FF, 0x0F000F},
  };
  for (const Case &c : cases) {
    Bitmap b(4, 4, c.under);
    b.SetDrawMode(c.mode);
    b.PSet(1, 1, c.pen);
    EXPECT_EQ(b.GetPixel(1, 1), c.expected) << "mode " << c.mode;
  }
}

// Outline and fill have separate colours, black and red here, so a pixel's colour tells which of
// the two painted it. The outline lies on the corner coordinates themselves, (30, 30) included,
// and x = 31 is the first column outside.
TEST(Picture, PolygonFillsInsideWithoutAntialiasing) {
  Bitmap b(40, 40, kWhite);
  b.SetFillStyle(kFillSolid);
  b.SetFillColor(RGB(255, 0, 0));
  b.SetDrawForeColor(0);
  b.Polygon({{5, 5}, {30, 5}, {30, 30}, {5, 30}});
  EXPECT_EQ(b.GetPixel(17, 17), RGB(255, 0, 0));
  EXPECT_EQ(b.GetPixel(5, 17), 0) << "outline";
  EXPECT_EQ(b.GetPixel(30, 30), 0);
  EXPECT_EQ(b.GetPixel(31, 17), kWhite);
  // Only the three colours exist: no blended edge pixels.
  b.Polygon({{2, 35}, {38, 33}, {20, 10}});
  // Scans the whole surface after both polygons. The slanted edges of the triangle are where
  // smoothing would leave in-between colours.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int c = b.GetPixel(x, y);
      ASSERT_TRUE(c == kWhite || c == 0 || c == RGB(255, 0, 0)) << x << "," << y;
    }
}

// Fills a polygon in blue with the outline switched off. An outline would paint over the edge
// pixels and hide what the fill rule decided there. The settings stay on the bitmap, so callers
// pass a fresh one for each fill.
void FillBlueWithoutOutline(Bitmap &b, const std::vector<QPoint> &corners, bool winding) {
  b.SetFillStyle(kFillSolid);
  b.SetFillColor(RGB(0, 0, 255));
  b.SetDrawStyle(kStyleTransparent);
  b.Polygon(corners, winding);
}

TEST(Picture, FillRulesDecideTheInsideOfACrossingOutline) {
  // A pentagram: its centre is crossed twice (outside by the alternate rule), wound twice
  // (inside by the winding rule); a point of a tip is inside by both.
  const std::vector<QPoint> star{{50, 5}, {76, 85}, {8, 35}, {92, 35}, {24, 85}};
  // Going left from (50, 50), the row meets two edges, near x = 35 and x = 28, both running
  // upwards. Two crossings are even, so the alternate rule says outside; the same direction twice
  // winds to 2, so the winding rule says inside. From (50, 20) there is one crossing, near x = 45,
  // which is inside by both.
  for (bool winding : {false, true}) {
    Bitmap b(100, 100, kWhite);
    FillBlueWithoutOutline(b, star, winding);
    EXPECT_EQ(b.GetPixel(50, 50), winding ? RGB(0, 0, 255) : kWhite) << winding;
    EXPECT_EQ(b.GetPixel(50, 20), RGB(0, 0, 255)) << winding;
    // Left of and below the star, so a fill that leaks past the outline is caught under both
    // rules.
    EXPECT_EQ(b.GetPixel(5, 90), kWhite) << winding;
  }
}

// Checks every pixel against a formula instead of a few samples, since one wrong pairing of the 80
// edges on a row would fill a gap or miss a tooth.
TEST(Picture, PolygonOfManyCornersFillsEveryTooth) {
  // A comb of 40 teeth: 160 corners, and 80 edges crossing each row of the teeth. Its edges lie
  // on whole coordinates, so the fill covers from each left edge up to its right edge and from
  // the top down to the bottom, both excluded.
  constexpr int kTeeth = 40, kWidth = 4 * kTeeth - 2;
  // Starts at the bottom left corner and runs along the teeth from left to right; the closing edge
  // is the bottom of the comb.
  std::vector<QPoint> comb{{0, 40}};
  // Each step adds the top of a tooth and, while another tooth follows, the bottom of the gap
  // after it. For i = 0 these are (0, 5), (2, 5), (2, 20) and (4, 20). The count is 1 + 40 * 2 +
  // 39 * 2 + 1 = 160 corners.
  for (int i = 0; i < kTeeth; ++i) {
    comb.insert(comb.end(), {{4 * i, 5}, {4 * i + 2, 5}});
    // The last tooth has no gap after it: its right side runs from (158, 5) straight down to the
    // bottom right corner.
    if (i + 1 < kTeeth)
      comb.insert(comb.end(), {{4 * i + 2, 20}, {4 * i + 4, 20}});
  }
  comb.push_back({kWidth, 40});
  // This outline never crosses itself, so both rules must give the same picture.
  for (bool winding : {false, true}) {
    Bitmap b(170, 50, kWhite);
    FillBlueWithoutOutline(b, comb, winding);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 170; ++x) {
        // Rows 20 to 39 are the solid back of the comb. In rows 5 to 19 each tooth covers the
        // first two of four columns: x = 156 and 157 are the last tooth, as 157 % 4 = 1, and x =
        // 158 is already outside.
        const bool inside = x < kWidth && ((y >= 20 && y < 40) || (y >= 5 && y < 20 && x % 4 < 2));
        ASSERT_EQ(b.GetPixel(x, y), inside ? RGB(0, 0, 255) : kWhite)
            << x << "," << y << " winding " << winding;
      }
  }
}

// The radius is measured to the outline's pixels: centre 15 and radius 8 put it at x = 15 + 8 = 23
// and y = 15 - 8 = 7. The same circle is drawn twice to show that its inside changes only once a
// solid fill style is set.
TEST(Picture, CircleOutlineAndFill) {
  Bitmap b(30, 30, kWhite);
  b.Circle(15, 15, 8, 0);
  EXPECT_EQ(b.GetPixel(23, 15), 0);
  EXPECT_EQ(b.GetPixel(15, 7), 0);
  EXPECT_EQ(b.GetPixel(15, 15), kWhite);
  b.SetFillStyle(kFillSolid);
  b.SetFillColor(RGB(0, 255, 0));
  b.Circle(15, 15, 8, 0);
  EXPECT_EQ(b.GetPixel(15, 15), RGB(0, 255, 0));
  EXPECT_EQ(b.GetPixel(2, 2), kWhite);
}

// Covers both ways to bound a fill: up to a border colour, and across a region of one colour.
TEST(Picture, FloodFillStaysInsideAClosedOutline) {
  Bitmap b(60, 60, kWhite);
  const std::vector<QPoint> diamond{{30, 5}, {55, 30}, {30, 55}, {5, 30}};
  // Drawn before the fill style is set, so the inside stays white. The diagonal edges touch only
  // at pixel corners in places, so a fill that also spread diagonally would slip through them.
  b.Polygon(diamond); // outline only, diagonal edges
  b.SetFillStyle(kFillSolid);
  b.SetFillColor(RGB(0, 0, 255));
  // The third argument is the colour that stops the fill, and it must match the outline just
  // drawn. With another colour there would be nothing to stop at.
  EXPECT_TRUE(b.FloodFill(30, 30, 0, FloodMode::Border));
  EXPECT_EQ(b.GetPixel(30, 30), RGB(0, 0, 255));
  // Directly under the top corner at (30, 5), where the inside is narrowest, so the fill has to
  // reach right into the tip.
  EXPECT_EQ(b.GetPixel(30, 6), RGB(0, 0, 255));
  for (auto [x, y] : {std::pair{1, 1}, {58, 58}, {6, 6}, {54, 54}, {30, 2}})
    EXPECT_EQ(b.GetPixel(x, y), kWhite) << x << "," << y;
  // Surface fill replaces the region of one colour; a start on another colour fills nothing.
  b.SetFillColor(RGB(0, 255, 0));
  // The start pixel is blue by now, not white, so nothing is filled and the result is false. The
  // next call names blue, replaces that region and stops at the black outline, which is another
  // colour.
  EXPECT_FALSE(b.FloodFill(30, 30, kWhite, FloodMode::Surface));
  EXPECT_TRUE(b.FloodFill(30, 30, RGB(0, 0, 255), FloodMode::Surface));
  EXPECT_EQ(b.GetPixel(30, 30), RGB(0, 255, 0));
  EXPECT_EQ(b.GetPixel(1, 1), kWhite);
  // A start outside the picture is refused in the same way, with false and no pixel changed.
  EXPECT_FALSE(b.FloodFill(-1, 3, 0));
}

// Each operation works on the bits of source and destination, so the expected values are exact,
// with no rounding allowed.
TEST(Picture, BlitsCombineRgbExactly) {
  struct Case {
    unsigned rop;
    int src, dst, expected;
  };
  // The AND of 0x7F80FE and 0xC3C3C3 goes byte by byte: 7F gives 43, 80 stays 80 and FE gives C2.
  // A white source leaves the destination as it was under AND, which is what makes white work as a
  // mask.
  const Case cases[] = {
      {kSrcCopy, 0x123456, 0xABCDEF, 0x123456}, {kSrcPaint, 0x0F0F00, 0x30F0F0, 0x3FFFF0},
      {kSrcAnd, 0x0F0F00, 0x30F0F0, 0x000000},  {kSrcAnd, 0xFFFFFF, 0x30F0F1, 0x30F0F1},
      {kSrcAnd, 0x7F80FE, 0xC3C3C3, 0x4380C2},  {kSrcInvert, 0xFF00FF, 0x0F0F0F, 0xF00FF0},
  };
  for (const Case &c : cases) {
    Bitmap src(4, 4, c.src), dst(6, 6, c.dst);
    // The target covers 1 to 4 in both directions, so (2, 2) lies inside it and (0, 0) just
    // outside.
    BitBlt(dst, 1, 1, 4, 4, src, 0, 0, c.rop);
    EXPECT_EQ(dst.GetPixel(2, 2), c.expected) << std::hex << c.rop;
    EXPECT_EQ(dst.GetPixel(0, 0), c.dst) << "outside the target rectangle";
  }
  // Clipping at every side.
  Bitmap src(4, 4, 0), dst(5, 5, kWhite);
  // The target spans x from -2 to 1 and y from 3 to 6. Cut to the 5 by 5 surface, that leaves x 0
  // to 1 and y 3 to 4, so (1, 4) is its last pixel and (2, 4) stays white.
  BitBlt(dst, -2, 3, 4, 4, src, 0, 0);
  EXPECT_EQ(dst.GetPixel(1, 4), 0);
  EXPECT_EQ(dst.GetPixel(2, 4), kWhite);
}

// Shrinks and enlarges the same pair of pixels, one black and one white, so that blending and
// plain copying give clearly different results.
TEST(Picture, StretchAveragesWithHalftone) {
  Bitmap src(2, 1, 0);
  src.SetPixel(1, 0, kWhite);
  Bitmap half(1, 1, 0), near(4, 1, 0);
  StretchBlt(half, 0, 0, 1, 1, src, 0, 0, 2, 1, kSrcCopy, StretchMode::Halftone);
  // The mean of 0 and 255 is about 127. The bounds leave room for how the average is rounded or
  // weighted, but rule out picking just one of the two pixels.
  const int g = RedOf(half.GetPixel(0, 0));
  EXPECT_GT(g, 100);
  EXPECT_LT(g, 160);
  // From two pixels to four, each source pixel is repeated: 0 and 1 are black, 2 and 3 are white,
  // with no grey at the join.
  StretchBlt(near, 0, 0, 4, 1, src, 0, 0, 2, 1, kSrcCopy, StretchMode::ColorOnColor);
  EXPECT_EQ(near.GetPixel(1, 0), 0);
  EXPECT_EQ(near.GetPixel(2, 0), kWhite);
}

// Text must be drawn without smoothing, so only the paper and the text colour may occur.
TEST(Picture, TextIsDrawnInTheForeColourOnly) {
  Bitmap b(120, 40, kWhite);
  b.SetFontName(QStringLiteral("ＭＳ ゴシック"));
  b.SetFontSize(12);
  b.SetDrawForeColor(RGB(255, 0, 0));
  b.SetCurrentX(2);
  b.SetCurrentY(2);
  b.Print(QStringLiteral("展開図 1"));
  // Print ends its line: the next text starts at x = 0, not at the 2 where this one began, and one
  // text height further down.
  EXPECT_EQ(b.CurrentX(), 0);
  EXPECT_EQ(b.CurrentY(), 2 + b.TextHeight());
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const int c = b.GetPixel(x, y);
      ASSERT_TRUE(c == kWhite || c == RGB(255, 0, 0)) << "no antialiased pixels";
      red += c != kWhite;
    }
  // An empty surface would pass the colour check too, so this makes sure that glyphs were really
  // drawn.
  EXPECT_GT(red, 20);
  EXPECT_EQ(FontFamilyFor(QStringLiteral("MS Gothic")), QStringLiteral("IPAGothic"));
}

// Bitmap files are compared by exact colour because the format loses nothing. JPEG files are
// compared only by dimensions and file size, since their colours may shift.
TEST(Picture, SavesAndLoadsBmpAndJpeg) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("picture_files"));
  Bitmap b(30, 20, RGB(10, 200, 30));
  b.SetPixel(3, 4, RGB(255, 0, 0));
  ASSERT_TRUE(SavePictureBmp(b.Image(), dir + "/a.bmp"));
  const QImage back = LoadPicture(dir + "/a.bmp");
  ASSERT_EQ(back.size(), QSize(30, 20));
  EXPECT_EQ(FromQRgb(back.pixel(3, 4)), RGB(255, 0, 0));
  EXPECT_EQ(FromQRgb(back.pixel(0, 0)), RGB(10, 200, 30));
  ASSERT_TRUE(SavePictureJpeg(b.Image(), dir + "/low.jpg", 10));
  ASSERT_TRUE(SavePictureJpeg(b.Image(), dir + "/high.jpg", 95));
  EXPECT_LT(QFile(dir + "/low.jpg").size(), QFile(dir + "/high.jpg").size()) << "quality passed on";
  // Failures come back as values: a null image from loading, false from saving. A missing folder
  // is not made on the way.
  EXPECT_TRUE(LoadPicture(dir + "/missing.bmp").isNull());
  EXPECT_FALSE(SavePictureBmp(b.Image(), dir + "/no/such/folder/x.bmp"));
  // A picture is read by what it holds, not by its name.
  ASSERT_TRUE(QFile::copy(dir + "/a.bmp", dir + "/bitmap.jpg"));
  // QFile::copy does not overwrite, so both copies need a folder that holds none from an earlier
  // run.
  ASSERT_TRUE(QFile::copy(dir + "/high.jpg", dir + "/photo.bmp"));
  EXPECT_EQ(FromQRgb(LoadPicture(dir + "/bitmap.jpg").pixel(3, 4)), RGB(255, 0, 0));
  EXPECT_EQ(LoadPicture(dir + "/photo.bmp").size(), QSize(30, 20));
}

// A picture keeps only its size and colour until something draws on it or reads it; every way
// of using it must see the same pixels as if they had been made at once.
TEST(Picture, ABlankPictureLooksAsIfItsPixelsWereMade) {
  // One way of using a new 10 by 8 bitmap, with the pixels expected afterwards. The function is a
  // plain pointer, so the lambdas in the table cannot capture anything.
  struct Case {
    const char *name;
    void (*use)(Bitmap &);
    std::vector<std::pair<QPoint, int>> pixels; // expected afterwards
    bool blankAfter;
  };
  const Case cases[] = {
      {"NewIsTheBackColour", [](Bitmap &) {}, {{{0, 0}, kWhite}, {{9, 7}, kWhite}}, true},
      {"ResizeInItsOwnColourStaysBlank",
       [](Bitmap &b) { b.ResizeImage(20, 12); },
       {{{19, 11}, kWhite}},
       true},
      {"ResizeAfterTheBackColourChangedKeepsTheOldArea",
       [](Bitmap &b) {
         // The old area stays white and the new strip takes the new colour. Two colours cannot be
         // held as one size and one colour, so the pixels have to be made.
         b.SetSurfaceBackColor(RGB(1, 2, 3));
         b.ResizeImage(20, 12);
       },
       {{{9, 7}, kWhite}, {{10, 7}, RGB(1, 2, 3)}, {{0, 8}, RGB(1, 2, 3)}},
       false},
      {"ClsTakesTheNewBackColour",
       [](Bitmap &b) {
         // Here the clear makes the new colour the colour of the whole picture, so the larger size
         // still needs only that one colour and no pixels.
         b.SetSurfaceBackColor(RGB(9, 8, 7));
         b.Cls();
         b.ResizeImage(12, 9);
       },
       {{{0, 0}, RGB(9, 8, 7)}, {{11, 8}, RGB(9, 8, 7)}},
       true},
      {"DrawingMakesThePixels",
       [](Bitmap &b) { b.PSet(2, 3, RGB(200, 0, 0)); },
       {{{2, 3}, RGB(200, 0, 0)}, {{3, 3}, kWhite}},
       false},
      {"ShrinkingThenGrowingRefills",
       [](Bitmap &b) {
         // The blue pixel at (8, 6) is cut off by the shrink to 5 by 5. Growing again must give
         // the back colour there, not the old pixel. The picture is all white again but no longer
         // counts as blank.
         b.PSet(8, 6, RGB(0, 0, 255));
         b.ResizeImage(5, 5);
         b.ResizeImage(10, 8);
       },
       {{{8, 6}, kWhite}, {{4, 4}, kWhite}},
       false},
      {"AssignedImageSetsTheSize",
       [](Bitmap &b) {
         // Assigning through the reference replaces the pixels behind the bitmap's back, so its
         // size must follow the image: x = 4 is now outside.
         QImage other(4, 3, QImage::Format_RGB32);
         other.fill(ToQRgb(RGB(5, 5, 5)));
         b.Image() = other;
       },
       {{{3, 2}, RGB(5, 5, 5)}, {{4, 2}, kNoColour}},
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(10, 8);
    c.use(b);
    // Has to come before the checks below, because reading pixels may end the blank state.
    EXPECT_EQ(b.IsBlank(), c.blankAfter);
    // Sizes are read without making the pixels.
    EXPECT_EQ(b.ScaleWidth(), b.Image().width());
    EXPECT_EQ(b.ScaleHeight(), b.Image().height());
    for (const auto &[at, colour] : c.pixels)
      EXPECT_EQ(b.GetPixel(at.x(), at.y()), colour) << at.x() << "," << at.y();
  }
}

// The background picture is laid at the top left in its own size: (5, 5) belongs to the 10 by 10
// stamp and (50, 50) to the back colour. Cls removes the drawn point but draws the stamp again.
TEST(Picture, BackgroundPictureCopiesAndComesBackAfterCls) {
  CanvasForm f;
  Bitmap stamp(10, 10, RGB(1, 2, 3));
  f.Picture4.SetBackColor(kWhite);
  f.Picture4.SetPicture(stamp.Image());
  f.Picture4.PSet(5, 5, 0);
  f.Picture4.Cls();
  EXPECT_EQ(f.Picture4.Point(5, 5), RGB(1, 2, 3));
  EXPECT_EQ(f.Picture4.Point(50, 50), kWhite);
  // A null image takes the background picture away, so the next clear leaves plain back colour
  // where the stamp was.
  f.Picture4.SetPicture(QImage());
  f.Picture4.Cls();
  EXPECT_EQ(f.Picture4.Point(5, 5), kWhite);
}

// The handlers write to locals by reference, so those locals have to last as long as events can
// arrive.
TEST(Picture, MouseEventsCarryPixelsAndClickFollowsUp) {
  CanvasForm f;
  std::vector<std::string> seen;
  f.Picture4.MouseDown = [&](int b, int, float x, float y) {
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                   std::to_string(int(y)));
  };
  f.Picture4.MouseUp = [&](int, int, float, float) { seen.push_back("up"); };
  f.Picture4.Click = [&] { seen.push_back("click"); };
  f.Show();
  // Widget coordinates include the 2 pixel border, so a click at (42, 32) is reported as (40, 30).
  // The right button arrives as 2, and Click follows MouseUp for it as well.
  QTest::mouseClick(f.Picture4.Widget(), Qt::RightButton, {}, QPoint(2 + 40, 2 + 30));
  EXPECT_EQ(seen, (std::vector<std::string>{"down 2 40,30", "up", "click"}));
  QStringList dropped;
  f.Picture4.OLEDragDrop = [&](const QStringList &files, int, int, float, float) {
    dropped = files;
  };
  // Hands the drop over directly, without a real drag. The same call is made before and after
  // enabling, so only the setting can explain the difference.
  f.Picture4.DeliverDrop({QStringLiteral("/tmp/a.tmo")}, 1, 0, 3, 3);
  EXPECT_TRUE(dropped.isEmpty()) << "drops are refused until enabled";
  f.Picture4.SetOLEDropEnabled(true);
  f.Picture4.DeliverDrop({QStringLiteral("/tmp/a.tmo")}, 1, 0, 3, 3);
  EXPECT_EQ(dropped, QStringList{QStringLiteral("/tmp/a.tmo")});
  f.Unload();
}

// With the tab stop set, a click gives the picture the focus, and the key then reaches its handler
// as a key code of this platform layer, not as the Qt one.
TEST(Picture, KeysReachAPictureWithTabStopOnceClicked) {
  CanvasForm f;
  std::vector<int> keys;
  f.Picture4.KeyDown = [&](int &k, int) { keys.push_back(k); };
  f.Picture4.SetTabStop(true);
  f.Show();
  // Qt reports a focus widget only in the active window, so clicking before the window is active
  // would make the focus check fail by chance.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  QTest::mouseClick(f.Picture4.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(QApplication::focusWidget(), f.Picture4.Widget());
  QTest::keyClick(f.Picture4.Widget(), Qt::Key_Right);
  EXPECT_EQ(keys, std::vector<int>{kKeyRight});
  f.Unload();
}

} // namespace

namespace {

// A clear after a clear leaves the picture as it is, but a clear after any drawing, by the
// surface's own calls or straight on its image, clears it.
TEST(PictureClear, EveryWayOfDrawingIsClearedAgain) {
  const struct {
    const char *name;
    // Null marks the one case that cannot be a single call, because its painter has to be opened
    // before a clear and used after it.
    void (*draw)(Bitmap &);
  } cases[] = {
      {"a line", [](Bitmap &b) { b.Line(1, 1, 8, 8, RGB(0, 0, 0)); }},
      {"a pixel", [](Bitmap &b) { b.SetPixel(3, 3, RGB(0, 0, 0)); }},
      {"a painter on the image",
       [](Bitmap &b) {
         QPainter p(&b.Image());
         p.fillRect(2, 2, 4, 4, Qt::black);
       }},
      {"the image's pixel", [](Bitmap &b) { b.Image().setPixel(3, 3, qRgb(0, 0, 0)); }},
      {"the image's row",
       [](Bitmap &b) { reinterpret_cast<QRgb *>(b.Image().scanLine(3))[3] = qRgb(0, 0, 0); }},
      {"a painter kept from before the clear", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(10, 10);
    b.Line(0, 0, 9, 9, RGB(0, 0, 0));
    // The first clear removes the line. The second finds nothing to do, which sets up the state
    // where a later clear could wrongly be skipped.
    b.Cls();
    b.Cls();
    QPainter kept;
    if (c.draw) {
      c.draw(b);
    } else {
      // The image is asked for before the clear and written after it, so the clear cannot learn of
      // the write from a new call to Image().
      kept.begin(&b.Image());
      b.Cls();
      kept.fillRect(2, 2, 4, 4, Qt::black);
    }
    bool drawn = false;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        drawn = drawn || b.GetPixel(x, y) != RGB(255, 255, 255);
    // Without a visible change first, the white check at the end would prove nothing.
    ASSERT_TRUE(drawn);
    b.Cls();
    if (kept.isActive())
      kept.end();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(b.GetPixel(x, y), RGB(255, 255, 255)) << x << ", " << y;
  }
}

// A picture that keeps its drawing is cleared again only where its steps since the last clear
// reached: every way of drawing, the steps' own and the others, is gone after the clear.
TEST(PictureClear, AKeptDrawingIsClearedWhereverItDrew) {
  const struct {
    const char *name;
    std::function<void(Bitmap &)> draw;
  } cases[] = {
      {"a wide line",
       [](Bitmap &b) {
         // A pen 7 wide reaches about 3 pixels past the line on each side. The width is back at 1
         // before the clear, so the area to clear has to come from the width in force when the
         // step was drawn.
         b.SetDrawWidth(7);
         b.Line(10, 10, 80, 30, RGB(0, 0, 0));
         b.SetDrawWidth(1);
       }},
      {"a filled polygon with a wide outline",
       [](Bitmap &b) {
         b.SetFillStyle(kFillSolid);
         b.SetDrawWidth(5);
         b.Polygon(std::vector<QPoint>{{5, 5}, {95, 20}, {40, 94}});
         b.SetDrawWidth(1);
       }},
      {"text near the corner",
       [](Bitmap &b) {
         b.SetFontSize(20);
         b.SetCurrentX(60);
         b.SetCurrentY(70);
         // The area must cover the full glyphs, with the wide first character and the tail of the
         // g below the baseline, not just the point where the text starts.
         b.PrintOn(QStringLiteral("あAg"));
       }},
      {"pixels along a row",
       [](Bitmap &b) {
         for (int x = 20; x < 90; ++x)
           b.SetPixel(x, 97, RGB(0, 0, 0));
       }},
      {"a change of look taken over within its reach",
       [](Bitmap &b) {
         // The key is read before the write and handed back after it, to say that the change is
         // known. The rectangle covers 45 to 54 both ways and so holds (50, 50); the clear relies
         // on it.
         const qint64 key = b.PixelsKey();
         b.Image().setPixel(50, 50, qRgb(0, 0, 0));
         b.AcceptPixels(key, QRect(45, 45, 10, 10));
       }},
      {"a change of look taken over anywhere",
       [](Bitmap &b) {
         const qint64 key = b.PixelsKey();
         b.Image().setPixel(98, 1, qRgb(0, 0, 0));
         // Given no rectangle, the change may be anywhere, so the clear has to reach (98, 1) too,
         // far from all the recorded steps.
         b.AcceptPixels(key);
       }},
      {"a write to the image between two steps",
       [](Bitmap &b) {
         b.Line(1, 1, 5, 5, RGB(0, 0, 0));
         // Falls between two short lines near the top left. The second line must not make the
         // picture look as if its steps were all that changed, or this pixel would survive the
         // clear.
         b.Image().setPixel(90, 90, qRgb(0, 0, 0));
         b.Line(1, 5, 5, 1, RGB(0, 0, 0));
       }},
      {"a block transfer",
       [](Bitmap &b) {
         const Bitmap src(10, 10, 0);
         BitBlt(b, 85, 3, 10, 10, src, 0, 0, kSrcCopy);
       }},
      {"pixels a printer step still shares",
       [](Bitmap &b) {
         // Static, so the shared copy outlives the lambda and is still held during the clear and
         // the check. QImage shares its data until a write, so the line goes into a new buffer of
         // the picture's own.
         static QImage held;
         held = b.Image();
         b.Line(30, 60, 70, 60, RGB(0, 0, 0));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(100, 100);
    b.KeepDrawing(true);
    // Keeping was only just switched on, and this clear is where the drawing starts. The lines
    // around the second clear give it a small area near the corner before the case draws
    // elsewhere.
    b.Cls();
    b.Line(0, 0, 3, 3, RGB(0, 0, 255));
    b.Cls();
    b.Line(3, 0, 0, 3, RGB(0, 0, 255));
    c.draw(b);
    b.Cls();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_EQ(b.GetPixel(x, y), RGB(255, 255, 255)) << x << ", " << y;
  }

  // A new back colour is the whole picture's.
  Bitmap b(40, 40);
  b.KeepDrawing(true);
  b.Cls();
  // Touches only the top left quarter at most, while the new colour has to reach (39, 39), so
  // clearing just the drawn area is not enough here.
  b.Line(0, 0, 10, 10, RGB(0, 0, 0));
  b.SetSurfaceBackColor(RGB(10, 20, 30));
  b.Cls();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(b.GetPixel(x, y), RGB(10, 20, 30)) << x << ", " << y;
}

} // namespace

namespace {

// A picture that keeps its drawing has one while every write to its pixels since the clear was
// a step of the drawing (or the change of look that the smoothing makes); any other write, and
// the steps after it, leave the picture to be printed as its pixels until it is cleared.
TEST(PictureDrawing, KeptWhileEveryWriteIsAStepOfIt) {
  struct Case {
    const char *name;
    std::function<void(Bitmap &)> draw;
    size_t steps; // of the drawing; npos = none
  };
  // The largest size_t, which no drawing can reach as a count. It keeps "no drawing" apart from 0,
  // a drawing without steps.
  constexpr size_t kNone = static_cast<size_t>(-1);
  const auto text = [](Bitmap &b) {
    b.SetCurrentX(5);
    b.SetCurrentY(5);
    b.PrintOn(QStringLiteral("あA"));
  };
  const auto polygon = [](Bitmap &b) {
    b.SetFillStyle(kFillSolid);
    b.Polygon(std::vector<QPoint>{{10, 10}, {40, 12}, {20, 40}});
  };
  const auto flood = [](Bitmap &b) {
    b.SetFillStyle(kFillSolid);
    // Starts outside the polygon and spreads until it meets black. What it covers depends on the
    // pixels already there, so it is not recorded as a step.
    b.FloodFill(50, 50, 0);
  };
  const auto touched = [](Bitmap &b) { b.Image().setPixel(1, 1, qRgb(0, 0, 0)); };
  const Case cases[] = {
      {"cleared", [](Bitmap &) {}, 0},
      {"text and a polygon", [&](Bitmap &b) { text(b), polygon(b); }, 2},
      {"a line and pixels along a row, one run",
       [](Bitmap &b) {
         b.Line(0, 0, 30, 20, 0xFF);
         // Six neighbouring pixels of one colour, x = 3 to 8, join into a single step; with the
         // line that makes two.
         for (int x = 3; x < 9; ++x)
           b.SetPixel(x, 60, 0xFF00);
       },
       2},
      {"a flood fill has no step", [&](Bitmap &b) { polygon(b), flood(b); }, kNone},
      {"nor a write to the image, and a step after it does not bring the drawing back",
       [&](Bitmap &b) { touched(b), text(b); }, kNone},
      {"nor a block transfer",
       [](Bitmap &b) {
         const Bitmap src(10, 10, 0);
         BitBlt(b, 0, 0, 10, 10, src, 0, 0, kSrcCopy);
       },
       kNone},
      {"a change of look taken over",
       [&](Bitmap &b) {
         polygon(b);
         // Taking the change over keeps the drawing but adds no step: only the polygon and the
         // text count, so 2.
         const qint64 key = b.PixelsKey();
         touched(b);
         b.AcceptPixels(key);
         text(b);
       },
       2},
      {"cleared after a write without a step", [&](Bitmap &b) { touched(b), b.Cls(), text(b); }, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(100, 100);
    b.KeepDrawing(true);
    b.Cls();
    c.draw(b);
    const std::shared_ptr<const Drawing> drawing = b.CurrentDrawing();
    if (c.steps == kNone) {
      EXPECT_FALSE(drawing);
      continue;
    }
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->items.size(), c.steps);
  }

  // A picture drawn on before it kept its drawing has none until it is cleared.
  Bitmap drawn(50, 50);
  // This line was never recorded, so switching to keeping cannot give a complete drawing. The
  // clear removes the pixels it lacks, and an empty drawing can begin.
  drawn.Line(0, 0, 20, 20, 0);
  drawn.KeepDrawing(true);
  EXPECT_FALSE(drawn.CurrentDrawing());
  drawn.Cls();
  EXPECT_TRUE(drawn.CurrentDrawing());
  // A drawing handed on stays as it was while the picture is drawn on again.
  const std::shared_ptr<const Drawing> handed = drawn.CurrentDrawing();
  // Drawing goes on in a drawing of the picture's own: the one handed out still has 0 steps, while
  // the current one has 1.
  drawn.Line(0, 0, 20, 20, 0);
  EXPECT_TRUE(handed->items.empty());
  EXPECT_EQ(drawn.CurrentDrawing()->items.size(), 1u);
}

// Every way of drawing on a picture that keeps its drawing, and what each leaves: the steps it adds
// to the drawing, or none when the drawing is lost (the page then prints as its pixels), and
// whether it moved the pixels' key. The key after the step must be the drawing's, or the next step
// loses a drawing that should stay; a write the drawing does not hold must lose it, or the page
// prints without that write. A step after it, and a clear, tell which.
TEST(PictureDrawing, EachWayOfDrawingLeavesItsStepsAndTheKey) {
  using K = DrawnItem::Kind;
  // What one way of drawing must leave behind. The steps exclude the line drawn before each case,
  // and where the drawing is lost the list is empty.
  struct Case {
    const char *name;
    std::function<void(Bitmap &)> draw;
    bool kept;            // the drawing is still the picture's
    std::vector<K> steps; // the steps it added
    bool keyMoves;        // the pixels' key changed
    bool clears = false;  // the drawing starts again, empty
  };
  // Drawn ahead of each case, so that a lost or restarted drawing differs from one that was kept
  // without new steps.
  const auto some = [](Bitmap &b) { b.Line(0, 99, 20, 80, 0xFF); };
  // Captured by reference in the table, so it must stay alive until the loop below is done.
  const Bitmap source(10, 10, 0);
  const Case cases[] = {
      {"a clear", [](Bitmap &b) { b.Cls(); }, true, {}, true, true},
      {"a line", [](Bitmap &b) { b.Line(10, 10, 50, 30, 0); }, true, {K::Line}, true},
      {"a line from the current point",
       [](Bitmap &b) {
         b.SetCurrentX(5);
         b.SetCurrentY(50);
         b.LineTo(40, 60);
       },
       true,
       {K::Line},
       true},
      {"a wide dotted line",
       [](Bitmap &b) {
         // Width and style are left set, so the line that follows the case is drawn with them too.
         // The dots still make one step, not one for each dot.
         b.SetDrawWidth(3);
         b.SetDrawStyle(kStyleDot);
         b.Line(10, 10, 50, 30, 0);
       },
       true,
       {K::Line},
       true},
      {"a line wholly outside",
       [](Bitmap &b) { b.Line(200, 200, 300, 250, 0); },
       true,
       {K::Line},
       true},
      {"a box", [](Bitmap &b) { b.Line(10, 10, 50, 30, 0, LineKind::Box); }, false, {}, true},
      {"a filled box",
       [](Bitmap &b) { b.Line(10, 10, 50, 30, 0, LineKind::FilledBox); },
       false,
       {},
       true},
      {"a filled polygon",
       [](Bitmap &b) {
         b.SetFillStyle(kFillSolid);
         b.Polygon(std::vector<QPoint>{{10, 10}, {40, 12}, {20, 40}});
       },
       true,
       {K::Polygon},
       true},
      {"a polygon of corners and a count",
       [](Bitmap &b) {
         const QPoint corners[] = {{10, 10}, {40, 12}, {20, 40}, {5, 30}};
         b.Polygon(corners, 4, true);
       },
       true,
       {K::Polygon},
       true},
      {"a polygon of two corners",
       [](Bitmap &b) {
         // Two corners still make a step. One corner, in the next case, draws nothing and leaves
         // the key alone.
         b.Polygon(std::vector<QPoint>{{10, 10}, {40, 12}});
       },
       true,
       {K::Polygon},
       true},
      {"a polygon of one corner",
       [](Bitmap &b) {
         b.Polygon(std::vector<QPoint>{{10, 10}});
       },
       true,
       {},
       false},
      {"a polygon wholly outside",
       [](Bitmap &b) {
         // A polygon that misses the picture leaves neither a step nor a new key, unlike the line
         // wholly outside above, which is recorded and moves the key.
         b.Polygon(std::vector<QPoint>{{200, 200}, {240, 212}, {220, 240}});
       },
       true,
       {},
       false},
      {"a polyline",
       [](Bitmap &b) {
         b.Polyline({{10, 10}, {40, 12}, {20, 40}});
       },
       false,
       {},
       true},
      {"a point", [](Bitmap &b) { b.PSet(30, 30, 0); }, false, {}, true},
      {"a circle", [](Bitmap &b) { b.Circle(50, 50, 20, 0); }, false, {}, true},
      {"pixels along a row, one run",
       [](Bitmap &b) {
         for (int x = 3; x < 9; ++x)
           b.SetPixel(x, 60, 0xFF00);
       },
       true,
       {K::Pixels},
       true},
      {"pixels of two colours",
       [](Bitmap &b) { b.SetPixel(3, 60, 0xFF00), b.SetPixel(4, 60, 0xFF); },
       true,
       {K::Pixels, K::Pixels},
       true},
      {"a pixel outside", [](Bitmap &b) { b.SetPixel(100, 3, 0); }, true, {}, false},
      {"a flood fill",
       [](Bitmap &b) {
         b.SetFillStyle(kFillSolid);
         b.FloodFill(50, 50, 0);
       },
       false,
       {},
       true},
      {"a flood fill without a fill", [](Bitmap &b) { b.FloodFill(50, 50, 0); }, true, {}, false},
      {"text on its line",
       [](Bitmap &b) {
         b.SetCurrentX(5);
         b.SetCurrentY(5);
         b.Print(QStringLiteral("あA"));
       },
       true,
       {K::Text},
       true},
      {"text after text",
       [](Bitmap &b) { b.PrintOn(QStringLiteral("A")), b.PrintOn(QStringLiteral("g")); },
       true,
       {K::Text, K::Text},
       true},
      {"no text", [](Bitmap &b) { b.PrintOn(QString()); }, true, {}, false},
      {"reading it",
       [](Bitmap &b) {
         (void)b.GetPixel(3, 3), (void)b.Point(4, 4), (void)b.TextWidth(QStringLiteral("A"));
         (void)b.TextHeight(), (void)b.CurrentDrawing(), (void)std::as_const(b).Image().pixel(0, 0);
       },
       true,
       {},
       false},
      {"a block transfer from it",
       [](Bitmap &b) {
         // Here the picture is only the source. Reading it must not move the key, or copying from
         // a picture would cost it its drawing.
         Bitmap other(10, 10);
         BitBlt(other, 0, 0, 10, 10, b, 0, 0);
       },
       true,
       {},
       false},
      {"a block transfer onto it",
       [&](Bitmap &b) { BitBlt(b, 85, 3, 10, 10, source, 0, 0, kSrcCopy); },
       false,
       {},
       true},
      {"a stretch onto it",
       [&](Bitmap &b) { StretchBlt(b, 5, 5, 20, 20, source, 0, 0, 10, 10); },
       false,
       {},
       true},
      {"a picture painted on it",
       [&](Bitmap &b) { PaintPicture(b, source.Image(), 5, 5); },
       false,
       {},
       true},
      {"a background picture", [&](Bitmap &b) { b.SetPicture(source.Image()); }, false, {}, true},
      {"a new size", [](Bitmap &b) { b.ResizeImage(120, 100); }, false, {}, true},
      {"a write to the image",
       [](Bitmap &b) { b.Image().setPixel(1, 1, qRgb(0, 0, 0)); },
       false,
       {},
       true},
      {"a step drawn on the image and recorded",
       [](Bitmap &b) {
         // The order matters: read the key, draw, then record with that key. The key shows that
         // nothing else was written between the last step and this one.
         const qint64 key = b.PixelsKey();
         // The painter is a temporary that closes at the end of the statement, so none is open on
         // the image when the step is recorded.
         QPainter(&b.Image()).drawLine(1, 1, 30, 1);
         DrawnItem item;
         item.kind = DrawnItem::Line;
         item.points = {{1, 1}, {30, 1}};
         b.Record(std::move(item), key);
       },
       true,
       {K::Line},
       true},
      {"a step recorded after a write that is none",
       [](Bitmap &b) {
         // This write comes before the key is read, so the key no longer matches the drawing.
         // Recording the second pixel must not bring the drawing back, as (1, 1) would be missing
         // from it.
         b.Image().setPixel(1, 1, qRgb(0, 0, 0));
         const qint64 key = b.PixelsKey();
         b.Image().setPixel(2, 1, qRgb(0, 0, 0));
         DrawnItem item;
         item.kind = DrawnItem::Pixels;
         item.rect = QRect(2, 1, 1, 1);
         b.Record(std::move(item), key);
       },
       false,
       {},
       true},
      {"a step recorded while a painter is open on the image",
       [](Bitmap &b) {
         // An open painter can go on writing with no step to show for it. The line reaches the
         // pixels, but the drawing is given up.
         QPainter open(&b.Image());
         b.Line(10, 10, 50, 30, 0);
       },
       false,
       {},
       true},
      {"a change of look taken over",
       [](Bitmap &b) {
         const qint64 key = b.PixelsKey();
         b.Image().setPixel(1, 1, qRgb(0, 0, 0));
         b.AcceptPixels(key, QRect(0, 0, 3, 3));
       },
       true,
       {},
       true},
      {"a mapped picture",
       [&](Bitmap &b) {
         const qint64 key = b.PixelsKey();
         b.Image().setPixel(20, 20, qRgb(0, 0, 0));
         // One call records three steps: the clip to the given corners, the picture moved by 15
         // both ways, and the end of the clip, so that later steps are not clipped.
         b.RecordMappedPicture(source.Image(), QTransform::fromTranslate(15, 15), 0xFF,
                               {{15, 15}, {26, 15}, {26, 26}}, 0, key);
       },
       true,
       {K::Clip, K::MappedPicture, K::EndClip},
       true},
      {"held steps after the steps drawn meanwhile",
       [&](Bitmap &b) {
         // Steps made while holding are set aside and join only at RecordHeldSteps. The line is
         // drawn first but recorded last, which gives Pixels, then Line.
         b.HoldSteps(true);
         b.Line(10, 10, 50, 30, 0);
         b.HoldSteps(false);
         b.SetPixel(3, 3, 0);
         b.RecordHeldSteps();
       },
       true,
       {K::Pixels, K::Line},
       true},
      {"held steps a clear drops",
       [&](Bitmap &b) {
         b.HoldSteps(true);
         b.Line(10, 10, 50, 30, 0);
         // Held steps belong to what was cleared away, so the later RecordHeldSteps adds nothing
         // and the drawing stays empty.
         b.Cls();
         b.RecordHeldSteps();
       },
       true,
       {},
       true,
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(100, 100);
    b.KeepDrawing(true);
    b.Cls();
    some(b);
    // Read after the first line, so a changed key can only come from the case itself.
    const qint64 before = b.PixelsKey();
    c.draw(b);
    EXPECT_EQ(b.PixelsKey() != before, c.keyMoves);
    const std::shared_ptr<const Drawing> drawing = b.CurrentDrawing();
    ASSERT_EQ(drawing != nullptr, c.kept);
    if (drawing) {
      // What the step added after the line drawn before it.
      std::vector<K> added;
      for (const DrawnItem &item : drawing->items)
        added.push_back(item.kind);
      // The first line's step is missing only if the case cleared the picture. Otherwise it is
      // taken off the front before the steps are compared.
      ASSERT_EQ(added.empty(), c.clears);
      if (!c.clears)
        added.erase(added.begin());
      EXPECT_EQ(added, c.steps);
    }
    // The next step joins the drawing that was kept, and brings none back.
    const size_t had = drawing ? drawing->items.size() : 0;
    // Shows whether the key was left right: a stale key would lose the drawing at this step, and a
    // lost drawing must stay lost until a clear.
    b.Line(60, 60, 90, 70, 0xFF0000);
    const std::shared_ptr<const Drawing> next = b.CurrentDrawing();
    ASSERT_EQ(next != nullptr, c.kept);
    if (next) {
      EXPECT_EQ(next->items.size(), had + 1);
      EXPECT_EQ(next->items.back().kind, K::Line);
    }
    // Wherever it drew, the clear after it clears (with no background picture to draw again).
    b.SetPicture(QImage());
    b.Cls();
    // Uses the current size, since one case has made the picture 120 wide.
    for (int y = 0; y < b.ScaleHeight(); ++y)
      for (int x = 0; x < b.ScaleWidth(); ++x)
        ASSERT_EQ(b.GetPixel(x, y), RGB(255, 255, 255)) << x << ", " << y;
  }
}

} // namespace
