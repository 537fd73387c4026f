// The drawing surface the face engine paints on: a picture box's drawing state (fore and fill
// colour, fill style, draw width and style) and the few drawing calls the views use. The engine
// draws only through this interface, so it runs the same on a window's picture, on an off-screen
// image and in tests.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/colour.h"
#include "platform/forms.h"

using platform::ToQColor;

// Fill styles and draw styles of a picture box.
inline constexpr int kFillSolid = 0;
inline constexpr int kFillTransparent = 1;
inline constexpr int kDrawSolid = 0;
inline constexpr int kDrawDash = 1;
inline constexpr int kDrawDot = 2;

class DrawTarget {
public:
  virtual ~DrawTarget() = default;
  virtual int ScaleWidth() const = 0;
  virtual int ScaleHeight() const = 0;
  // Clears the whole picture to BackColor.
  virtual void Cls() = 0;
  // A filled box from (x1, y1) to (x2, y2), both corners included, in `colour`.
  virtual void FilledBox(int x1, int y1, int x2, int y2, int32_t colour) = 0;
  // A line in ForeColor with DrawWidth and DrawStyle.
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // A polygon: interior in FillColor unless the fill style is transparent, border in ForeColor with
  // DrawWidth and DrawStyle. Zero corners draw nothing.
  virtual void Polygon(const QPoint *corners, int count) = 0;
  // Text in ForeColor with its top-left corner at (x, y).
  virtual void Print(int x, int y, const QString &text) = 0;
  virtual void Refresh() {}
  // A drawing of many calls holds the picture's repaints and releases them at its end, so
  // the window repaints once per drawing.
  virtual void HoldRepaints() {}
  virtual void ReleaseRepaints() {}
  // Direct access to the pixels (RGB32) for the per-pixel pattern mappers, or null when the
  // target has none; EndPixels after the writes.
  virtual QImage *BeginPixels() { return nullptr; }
  virtual void EndPixels() {}

  // The drawing state, as a picture box keeps it.
  virtual int32_t ForeColor() const = 0;
  virtual void SetForeColor(int32_t c) = 0;
  virtual int32_t FillColor() const = 0;
  virtual void SetFillColor(int32_t c) = 0;
  virtual int32_t BackColor() const = 0;
  virtual void SetBackColor(int32_t c) = 0; // the colour Cls clears to
  virtual int FillStyle() const = 0;
  virtual void SetFillStyle(int s) = 0;
  virtual int DrawWidth() const = 0;
  virtual void SetDrawWidth(int w) = 0;
  virtual int DrawStyle() const = 0;
  virtual void SetDrawStyle(int s) = 0;
};

// Holds a target's repaints for the life of a drawing.
class RepaintHold {
public:
  explicit RepaintHold(DrawTarget &t) : t_(t) { t_.HoldRepaints(); }
  ~RepaintHold() { t_.ReleaseRepaints(); }
  RepaintHold(const RepaintHold &) = delete;
  RepaintHold &operator=(const RepaintHold &) = delete;

private:
  DrawTarget &t_;
};

// A drawing target over a persistent RGB32 image, drawn with QPainter without antialiasing.
class ImageTarget : public DrawTarget {
public:
  ImageTarget(int width = 1, int height = 1);
  ~ImageTarget() override;
  // Gives the picture a new size; the content is cleared to BackColor.
  void Resize(int width, int height);
  // The picture as drawn so far.
  const QImage &Image();
  QRgb Pixel(int x, int y);

  int ScaleWidth() const override { return image_.width(); }
  int ScaleHeight() const override { return image_.height(); }
  void Cls() override;
  void FilledBox(int x1, int y1, int x2, int y2, int32_t colour) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Polygon(const QPoint *corners, int count) override;
  void Print(int x, int y, const QString &text) override;
  void Refresh() override { End(); }
  QImage *BeginPixels() override {
    End();
    return &image_;
  }

  int32_t ForeColor() const override { return fore_; }
  void SetForeColor(int32_t c) override { fore_ = c; }
  int32_t FillColor() const override { return fill_; }
  void SetFillColor(int32_t c) override { fill_ = c; }
  int32_t BackColor() const override { return back_; }
  void SetBackColor(int32_t c) override { back_ = c; }
  int FillStyle() const override { return fillStyle_; }
  void SetFillStyle(int s) override { fillStyle_ = s; }
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(int w) override { drawWidth_ = w < 1 ? 1 : w; }
  int DrawStyle() const override { return drawStyle_; }
  void SetDrawStyle(int s) override { drawStyle_ = s; }

private:
  int32_t fore_ = 0, fill_ = 0, back_ = platform::RGB(255, 255, 255);
  int fillStyle_ = kFillTransparent, drawWidth_ = 1, drawStyle_ = kDrawSolid;
  QPainter &Painter();
  void End();
  QPen CurrentPen() const;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};
