// What the unfolder draws on: the net picture, a surface that the net window's page or a picture
// of its own stands behind.
#pragma once

#include <QImage>
#include <QPoint>
#include <QTransform>
#include <cstdint>
#include <vector>

namespace platform {
class Surface;
}

// The drawing surface a net is built on (the net window's page picture). Colours are kept as
// red + 256 green + 65536 blue.
class NetSurface {
public:
  virtual ~NetSurface() = default;
  virtual void SetFillColor(int32_t colour) = 0;
  virtual void SetForeColor(int32_t colour) = 0;
  virtual int32_t FillColor() const = 0;
  virtual int32_t ForeColor() const = 0;
  virtual void SetFillSolid(bool solid) = 0;   // false = transparent fill
  virtual void SetLineDotted(bool dotted) = 0; // false = solid lines
  // A filled polygon outlined in the fore colour, as the window system's Polygon draws it.
  virtual void Polygon(const std::vector<QPoint> &points) = 0;
  // A one-pixel line in the given colour.
  virtual void Line(int x1, int y1, int x2, int y2, int32_t colour) = 0;
  // Such lines one after the other, as Line draws them.
  struct ColourLine {
    int x1, y1, x2, y2;
    int32_t colour;
  };
  virtual void Lines(const ColourLine *lines, int count) {
    for (int i = 0; i < count; ++i)
      Line(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, lines[i].colour);
  }
  // One pixel (the patterns mapped onto the faces); outside the picture nothing happens.
  virtual void SetPixel(int, int, int32_t) {}
  // The pixels set between these two calls are a picture mapped onto the net (a face's
  // pattern): the net's drawing takes them as `picture` placed by `placed` (from its pixels to
  // the net's, each pixel drawn whole, pure black left out over the fill colour), clipped to
  // the inside of the polygon `outline` drawn with the pen `outlinePen`. A null picture adds
  // nothing, and a drawing whose pixels were set then is no longer the page's.
  virtual void BeginMappedPicture() {}
  virtual void EndMappedPicture(const QImage &, const QTransform &, const std::vector<QPoint> &,
                                int32_t) {}
  // Steps drawn while held join the net's drawing at RecordHeldSteps, after the steps drawn
  // meanwhile (the patterns and their dotted outlines come after all of the net's faces, as
  // when the faces are drawn in a pass of their own). RecordHeldSteps ends the holding.
  virtual void HoldSteps(bool) {}
  virtual void RecordHeldSteps() {}
  // Shows what has been drawn so far.
  virtual void Refresh() = 0;
  // Whether the surface draws on `image` itself.
  virtual bool DrawsOn(const QImage &) const { return false; }
};

// A net surface over a page that may keep its drawing beside its pixels: the steps of the
// drawing that every such surface records alike, whichever way it draws the pixels. A mapped
// picture's pixels are taken as the picture at its end, with the fill colour under it when fills
// are solid; the held steps are the page's.
class PageNetSurface : public NetSurface {
public:
  void BeginMappedPicture() override { mappedKey_ = KeyBefore(); }
  void EndMappedPicture(const QImage &picture, const QTransform &placed,
                        const std::vector<QPoint> &outline, int32_t outlinePen) override;
  void HoldSteps(bool on) override;
  void RecordHeldSteps() override;

protected:
  explicit PageNetSurface(platform::Surface *page) : page_(page) {}
  void SetPage(platform::Surface *page) { page_ = page; }
  platform::Surface *Page() const { return page_; }
  // The page's pixel key before a step, for its drawing (0: it keeps none).
  qint64 KeyBefore() const;
  // Whether pixels set now are a mapped picture's.
  bool InMappedPicture() const { return mappedKey_ != 0; }
  virtual bool FillSolid() const = 0;

private:
  platform::Surface *page_;
  qint64 mappedKey_ = 0; // the key before a mapped picture's pixels
};

// A net surface over a QImage (white to start, antialiasing off). The default net picture,
// and the picture the net window's page wraps.
class NetImageSurface : public PageNetSurface {
public:
  explicit NetImageSurface(QImage *image) : PageNetSurface(nullptr), image_(image) {}
  void SetFillColor(int32_t colour) override { fill_ = colour; }
  void SetForeColor(int32_t colour) override { fore_ = colour; }
  int32_t FillColor() const override { return fill_; }
  int32_t ForeColor() const override { return fore_; }
  void SetFillSolid(bool solid) override { fillSolid_ = solid; }
  void SetLineDotted(bool dotted) override { dotted_ = dotted; }
  void Polygon(const std::vector<QPoint> &points) override;
  void Line(int x1, int y1, int x2, int y2, int32_t colour) override;
  // With one painter for all of them: a glue tab is eighteen lines.
  void Lines(const ColourLine *lines, int count) override;
  void SetPixel(int x, int y, int32_t colour) override;
  // Shows the drawing on the picture box whose image this is (set with ShowsOn), which keeps
  // the drawing when it keeps one.
  void Refresh() override;
  void ShowsOn(platform::Surface *shown) { SetPage(shown); }
  bool DrawsOn(const QImage &image) const override { return image_ == &image; }

protected:
  bool FillSolid() const override { return fillSolid_; }

private:
  QImage *image_;
  int32_t fill_ = 0, fore_ = 0;
  bool fillSolid_ = true, dotted_ = false;
};

// The net picture every net is drawn on. Until a window installs its page, a picture of its
// own (the net window's first size) is used.
NetSurface &NetPicture();
void SetNetPicture(NetSurface *surface); // nullptr = back to the built-in picture
QImage &BuiltInNetImage();
