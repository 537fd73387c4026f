// The face engine's drawing target over a picture box or off-screen bitmap of the window
// toolkit: the drawing state is the surface's own, so what other code sets on the picture (its
// fill style for the display mode, its back colour) is what the engine draws with.
#pragma once

#include "platform/picture.h"
#include "view/draw_target.h"

class SurfaceTarget : public DrawTarget {
public:
  explicit SurfaceTarget(platform::Surface &surface) : s_(surface) {}

  platform::Surface &Surface() { return s_; }
  const QImage &Image() const { return s_.Image(); }
  QRgb Pixel(int x, int y) const;

  int ScaleWidth() const override { return s_.ScaleWidth(); }
  int ScaleHeight() const override { return s_.ScaleHeight(); }
  void Cls() override { s_.Cls(); }
  void FilledBox(int x1, int y1, int x2, int y2, int32_t colour) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Polygon(const QPoint *corners, int count) override;
  void Print(int x, int y, const QString &text) override;
  void Refresh() override;
  void HoldRepaints() override { s_.HoldRepaints(); }
  void ReleaseRepaints() override { s_.ReleaseRepaints(); }
  QImage *BeginPixels() override { return &s_.Image(); }
  void EndPixels() override { s_.MarkChanged(); }

  int32_t ForeColor() const override { return s_.DrawForeColor(); }
  void SetForeColor(int32_t c) override { s_.SetDrawForeColor(c); }
  int32_t FillColor() const override { return s_.FillColor(); }
  void SetFillColor(int32_t c) override { s_.SetFillColor(c); }
  int32_t BackColor() const override { return s_.SurfaceBackColor(); }
  void SetBackColor(int32_t c) override { s_.SetSurfaceBackColor(c); }
  int FillStyle() const override { return s_.FillStyle(); }
  void SetFillStyle(int s) override { s_.SetFillStyle(s); }
  int DrawWidth() const override { return s_.DrawWidth(); }
  void SetDrawWidth(int w) override { s_.SetDrawWidth(w); }
  int DrawStyle() const override { return s_.DrawStyle(); }
  void SetDrawStyle(int s) override { s_.SetDrawStyle(s); }

private:
  platform::Surface &s_;
};
