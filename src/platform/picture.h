// Drawing surfaces: off-screen bitmaps, and the surface of a picture box (platform/picture_box.h).
// Each keeps a persistent QImage (RGB32) that holds what is drawn until it is cleared; a picture
// box's widget only shows that image, and what was drawn is recorded as platform/drawing.h has it.
// Nothing is antialiased. Coordinates are pixels; writes outside the image are dropped and a
// read outside it returns kNoColour (which is not white).
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

#include "platform/colour.h"
#include "platform/drawing.h"
#include "platform/drawing_record.h"

namespace platform {

constexpr int kNoColour = -1; // what a pixel read outside the picture returns

// How lines and fills combine with the picture (the toolkit's DrawMode values).
enum DrawModeValue : int {
  kBlackness = 1,
  kNotMergePen = 2,
  kMaskNotPen = 3,
  kNotCopyPen = 4,
  kMaskPenNot = 5,
  kInvert = 6,
  kXorPen = 7,
  kNotMaskPen = 8,
  kMaskPen = 9,
  kNotXorPen = 10,
  kNop = 11,
  kMergeNotPen = 12,
  kCopyPen = 13,
  kMergePenNot = 14,
  kMergePen = 15,
  kWhiteness = 16,
};
enum FillStyleValue : int { kFillSolid = 0, kFillTransparent = 1 };
enum DrawStyleValue : int {
  kStyleSolid = 0,
  kStyleDash = 1,
  kStyleDot = 2,
  kStyleDashDot = 3,
  kStyleDashDotDot = 4,
  kStyleTransparent = 5,
  kStyleInsideSolid = 6,
};
enum class LineKind { Line, Box, FilledBox };
// Flood fill: to a border colour, or over the region of one colour.
enum class FloodMode { Border, Surface };
// Raster operations of the block transfers.
enum RasterOp : unsigned {
  kSrcCopy = 0x00CC0020,
  kSrcPaint = 0x00EE0086,
  kSrcAnd = 0x008800C6,
  kSrcInvert = 0x00660046,
  kSrcErase = 0x00440328,
  kNotSrcCopy = 0x00330008,
  kMergePaint = 0x00BB0226,
  kDstInvert = 0x00550009,
  kBlacknessOp = 0x00000042,
  kWhitenessOp = 0x00FF0062,
};
enum class StretchMode { ColorOnColor, Halftone };

// A surface's picture. A picture that is all one colour (as every picture starts, and as a
// clear leaves one that was never drawn on) keeps only its size and colour: the pixels are made
// when something first draws on it or reads it. The program makes many pictures at start that
// stay hidden or blank for a long time, and the pixels of a large picture cost time to make
// and fill. It is used like the QImage it holds; width() and height() never make the pixels.
class LazyImage {
public:
  // Forgets the pixels: the picture is width x height of `colour` (an RGB32 value).
  void SetBlank(int width, int height, QRgb colour) {
    image_ = QImage();
    blank_ = true;
    width_ = width;
    height_ = height;
    colour_ = colour;
  }
  // Whether the picture is still one colour without pixels, and that colour.
  bool IsBlank() const { return blank_; }
  QRgb BlankColour() const { return colour_; }

  int width() const { return blank_ ? width_ : image_.width(); }
  int height() const { return blank_ ? height_ : image_.height(); }
  QImage::Format format() const { return blank_ ? QImage::Format_RGB32 : image_.format(); }
  // The pixels, made first when the picture is still blank.
  QImage &Pixels() {
    if (blank_)
      Make();
    return image_;
  }
  const QImage &Pixels() const {
    if (blank_)
      Make();
    return image_;
  }
  uchar *scanLine(int y) { return Pixels().scanLine(y); }
  const uchar *constScanLine(int y) const { return Pixels().constScanLine(y); }
  uchar *bits() { return Pixels().bits(); }
  qsizetype bytesPerLine() const { return Pixels().bytesPerLine(); }
  QImage copy() const { return Pixels().copy(); }
  // Fills the whole picture: a blank one only changes its colour. Pixels shared with a copy
  // (a page the printer still holds) are not copied only to be overwritten: the picture gets
  // new pixels of its own.
  void fill(QRgb colour) {
    if (blank_) {
      colour_ = colour;
      return;
    }
    if (!image_.isDetached()) {
      QImage fresh(image_.width(), image_.height(), image_.format());
      fresh.setDotsPerMeterX(image_.dotsPerMeterX());
      fresh.setDotsPerMeterY(image_.dotsPerMeterY());
      fresh.setDevicePixelRatio(image_.devicePixelRatio());
      image_ = fresh;
    }
    image_.fill(colour);
  }
  LazyImage &operator=(const QImage &image) {
    image_ = image;
    blank_ = false;
    return *this;
  }

private:
  void Make() const {
    image_ = QImage(width_, height_, QImage::Format_RGB32);
    image_.fill(colour_);
    blank_ = false;
  }
  mutable QImage image_;
  mutable bool blank_ = true;
  int width_ = 1, height_ = 1;
  QRgb colour_ = 0xFFFFFFFFu;
};

// A drawing surface with the toolkit's drawing state and methods.
class Surface {
public:
  Surface(int width, int height, int backColour = 0xFFFFFF);
  virtual ~Surface() = default;

  // The persistent image (RGB32). Drawing through Image() directly skips the repaint; call
  // Refresh afterwards.
  QImage &Image() { return image_.Pixels(); }
  const QImage &Image() const { return image_.Pixels(); }
  // Whether the picture is still all one colour, never drawn on (its pixels not yet made).
  bool IsBlank() const { return image_.IsBlank(); }
  QRgb BlankColour() const { return image_.BlankColour(); }
  int ScaleWidth() const { return image_.width(); }
  int ScaleHeight() const { return image_.height(); }
  // Changes the size in pixels; what is drawn stays, new area gets the back colour.
  void ResizeImage(int width, int height);

  int SurfaceBackColor() const { return back_; }
  void SetSurfaceBackColor(int colour) { back_ = colour; }
  int DrawForeColor() const { return fore_; }
  void SetDrawForeColor(int colour) { fore_ = colour; }
  int FillColor() const { return fillColour_; }
  void SetFillColor(int colour) { fillColour_ = colour; }
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int style) { fillStyle_ = style; }
  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
  int DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(int s) { drawStyle_ = s; }
  int DrawMode() const { return drawMode_; }
  void SetDrawMode(int m) { drawMode_ = m; }
  QString FontName() const { return fontName_; }
  void SetFontName(const QString &name) { fontName_ = name; }
  double FontSize() const { return fontSize_; }
  void SetFontSize(double points) { fontSize_ = points; }
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool on) { fontBold_ = on; }
  float CurrentX() const { return curX_; }
  float CurrentY() const { return curY_; }
  void SetCurrentX(float x) { curX_ = x; }
  void SetCurrentY(float y) { curY_ = y; }

  // Clears to the back colour (and the background picture, when one is set); CurrentX/Y := 0.
  void Cls();
  // A line from (x1, y1) to (x2, y2) in colour (kNoColour = ForeColor). As the toolkit's line,
  // a one-pixel line leaves out its end point; CurrentX/Y become the end point. Box draws the
  // rectangle with both corners inside it (filled with FillColor when FillStyle is solid);
  // FilledBox fills it with the line colour.
  void Line(float x1, float y1, float x2, float y2, int colour = kNoColour,
            LineKind kind = LineKind::Line);
  // A line from CurrentX/Y.
  void LineTo(float x2, float y2, int colour = kNoColour, LineKind kind = LineKind::Line);
  void PSet(float x, float y, int colour = kNoColour);
  int Point(float x, float y) const;
  void Circle(float x, float y, float radius, int colour = kNoColour);
  // A closed polygon: filled with FillColor when FillStyle is solid (alternate rule: a point is
  // inside when a ray crosses the outline an odd number of times; or winding), then outlined
  // with the pen (ForeColor, DrawWidth, DrawStyle; none with the transparent style).
  void Polygon(const std::vector<QPoint> &points, bool winding = false);
  void Polygon(const QPoint *points, int count, bool winding = false);
  void Polyline(const std::vector<QPoint> &points);
  // Single pixels, unaffected by DrawMode. GetPixel outside returns kNoColour.
  void SetPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;
  // Fills from (x, y) with the fill colour (FillStyle solid; transparent fills nothing): Border
  // fills every 4-connected pixel that is not `colour`; Surface fills the 4-connected region
  // of pixels that are `colour`. Returns false when nothing could be filled.
  bool FloodFill(int x, int y, int colour, FloodMode mode = FloodMode::Border);
  // Text at CurrentX/Y in the current font and ForeColor, transparent background. Print moves
  // to the start of the next line (CurrentX := 0); PrintOn leaves CurrentX after the text.
  void Print(const QString &text);
  void PrintOn(const QString &text);
  int TextWidth(const QString &text) const;
  // The font Print draws in now.
  QFont TextFont() const { return MakeFont(); }
  int TextHeight(const QString &text = QStringLiteral("Ag")) const;

  // The background picture: drawn at (0, 0) now and by every Cls; a null image removes it.
  void SetPicture(const QImage &picture);
  const QImage &Picture() const { return picture_; }

  // A picture that keeps a drawing keeps, beside its pixels, what was drawn on it (cleared
  // with the picture): its own text and single pixels, and what others draw on its Image() and
  // add with Record. Anything else that writes its pixels leaves the drawing behind, and
  // CurrentDrawing then has none, so that a printer paints the pixels as they are.
  void KeepDrawing(bool on);
  bool KeepsDrawing() const { return record_.On(); }
  // The pixels' cache key, to be taken before a step is drawn on Image() and handed to Record:
  // every write to the pixels changes it.
  qint64 PixelsKey();
  // Adds a step drawn on Image() just now (no painter left open on it), when nothing else
  // drew on the pixels since the drawing's last step (the key before this step is the key
  // after that one). `reach` holds every pixel the step changed; without it, a step that left
  // the key as it was changed none, and the others' reach is worked out from the step (the
  // whole picture for a text or a mapped picture).
  void Record(DrawnItem item, qint64 keyBefore, const QRect &reach = QRect());
  // Takes the pixels as they are now for what the drawing shows: a change of their look only
  // (the smoothing of a net), which a printer of the drawing leaves out. The pixels changed lie
  // in `reach` (an empty one: anywhere).
  void AcceptPixels(qint64 keyBefore, const QRect &reach = QRect());
  // Adds a picture mapped onto Image() just now pixel by pixel (a face's pattern): the picture
  // placed by `placed` (as a DrawnItem::MappedPicture) over the colour `under`, clipped to the
  // inside of the polygon `outline` within what a one-pixel pen of `outlinePen` draws along it.
  void RecordMappedPicture(const QImage &picture, const QTransform &placed, int32_t under,
                           const std::vector<QPoint> &outline, int32_t outlinePen,
                           qint64 keyBefore);
  // While steps are held, what Record adds waits, and joins the drawing at RecordHeldSteps
  // after the steps added since (the pixels are the drawing's meanwhile). RecordHeldSteps ends
  // the holding; a clear drops what is held.
  void HoldSteps(bool on) { record_.HoldSteps(on); }
  void RecordHeldSteps() { record_.RecordHeldSteps(); }
  // What is drawn on the picture, while that is all that changed its pixels since the clear;
  // else none.
  std::shared_ptr<const Drawing> CurrentDrawing() const;

  // Called after every change of the image (a picture box repaints its widget).
  virtual void Changed() {}
  // Every drawing call ends here: it runs Changed, or while repaints are held only notes
  // that the image changed.
  void MarkChanged() {
    if (holdRepaints_ > 0)
      repaintPending_ = true;
    else
      Changed();
  }
  // A long drawing holds the repaints of its many calls and releases them once at its end,
  // which then runs Changed once if anything was drawn.
  void HoldRepaints() { ++holdRepaints_; }
  void ReleaseRepaints() {
    if (holdRepaints_ > 0 && --holdRepaints_ == 0 && repaintPending_) {
      repaintPending_ = false;
      Changed();
    }
  }

protected:
  // Line and Polygon on the pixels alone.
  void LinePixels(float x1, float y1, float x2, float y2, int colour, LineKind kind);
  void PolygonPixels(const QPoint *points, int count, bool winding);
  void Plot(int x, int y, unsigned colour); // with DrawMode
  void PlotSpan(int x0, int x1, int y, unsigned colour);
  void PenLine(int x1, int y1, int x2, int y2, unsigned colour, bool lastPoint);
  void FillRect(int x1, int y1, int x2, int y2, unsigned colour);
  void ApplyMask(const QImage &mask, int ox, int oy, unsigned colour);
  QFont MakeFont() const;
  // Whether a painter is open on the pixels: it draws without a new key, so while one is open
  // the key proves nothing.
  bool PainterOpen() const;
  // Whether nothing has drawn on the picture since it was cleared to the back colour.
  bool StillClear() const;
  // Whether every change since the last clear is a step of the drawing, within the tiles it
  // reached, on pixels of the picture's own: outside those tiles the picture is still clear.
  bool ClearOutsideReach() const;

  LazyImage image_;
  QImage picture_;
  // The picture's cache key right after the last clear (0: none since). Every write to a
  // QImage's pixels gives it a new key, so an unchanged key means nothing was drawn since.
  qint64 clearedKey_ = 0;
  int back_ = 0xFFFFFF, fore_ = 0, fillColour_ = 0, fillStyle_ = kFillTransparent;
  int drawWidth_ = 1, drawStyle_ = kStyleSolid, drawMode_ = kCopyPen;
  QString fontName_ = QStringLiteral("IPAGothic");
  double fontSize_ = 9;
  bool fontBold_ = false;
  float curX_ = 0, curY_ = 0;
  int stylePhase_ = 0;
  // The drawing kept beside the pixels, with the tiles its steps reached since the clear: a page
  // is cleared for every sheet and every net measured, and most of it is never drawn on, so the
  // next clear paints those tiles alone.
  DrawingRecord record_;

  int holdRepaints_ = 0;
  bool repaintPending_ = false;
};

// An off-screen bitmap (a memory device context with its bitmap).
class Bitmap : public Surface {
public:
  Bitmap(int width, int height, int backColour = 0xFFFFFF) : Surface(width, height, backColour) {}
  explicit Bitmap(const QImage &image);
};

// Block transfers between surfaces: the rectangle (sx, sy, w, h) of src onto (x, y) of dst,
// combined by the raster operation on red, green and blue; clipped to both surfaces.
void BitBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy,
            unsigned rop = kSrcCopy);
// Stretching: (sx, sy, sw, sh) of src onto (x, y, w, h) of dst. Halftone averages the source
// pixels each target pixel covers; ColorOnColor picks the nearest. Negative sizes mirror.
void StretchBlt(Surface &dst, int x, int y, int w, int h, const Surface &src, int sx, int sy,
                int sw, int sh, unsigned rop = kSrcCopy, StretchMode mode = StretchMode::Halftone);
// Draws an image onto a surface, stretched to (x, y, w, h) (w or h 0 = the image's own size).
void PaintPicture(Surface &dst, const QImage &picture, int x, int y, int w = 0, int h = 0,
                  unsigned rop = kSrcCopy);

// Loading and saving pictures. LoadPicture returns a null image when the file is missing or
// not a picture. The writers write beside the target and rename, and return false on failure.
// SavePictureBmp writes the screen's depth, kPictureBitsPerPixel.
inline constexpr int kPictureBitsPerPixel = 32;
QImage LoadPicture(const QString &path);
bool SavePictureBmp(const QImage &image, const QString &path);
bool SavePictureJpeg(const QImage &image, const QString &path, int quality);

// The font family used for a font name of the program (the Windows Japanese font names map to
// the IPA fonts).
QString FontFamilyFor(const QString &name);

} // namespace platform
