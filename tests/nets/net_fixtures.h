// Small solids for the net tests, written straight into SolidTable the way the solid builder
// lays out a prism, and the flattening order the net drivers use.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace netfix {

using Outline = std::vector<std::pair<int, int>>;

// A prism of the outline (positive signed area in model coordinates, y up) and half-depth
// `depth`, written into slot and copied into the work slot 0.
void BuildPrism(int slot, const Outline &outline, int depth);
// A regular n-gon of radius r about the origin, counter-clockwise.
Outline RegularOutline(int n, int r);
// Flattens the faces of slot 0 for the given root side face in the drivers' order (root, the
// other side faces, front cap, back cap mirrored in y) and ends FlatFaces. Returns the face
// count.
int FlattenForRoot(int root);
// Flattens for root and unfolds at scale 1 from origin (0, 0) in the given mode.
void UnfoldFromRoot(int root, int mode);

} // namespace netfix

#include <QPoint>

#include "nets/net_surface.h"

namespace netfix {

// A net picture that records what is drawn on it.
class RecordingSurface : public NetSurface {
public:
  struct Poly {
    std::vector<QPoint> points;
    int32_t fill, fore;
    bool fillSolid, dotted;
  };
  void SetFillColor(int32_t c) override { fill_ = c; }
  void SetForeColor(int32_t c) override { fore_ = c; }
  int32_t FillColor() const override { return fill_; }
  int32_t ForeColor() const override { return fore_; }
  void SetFillSolid(bool s) override { fillSolid_ = s; }
  void SetLineDotted(bool d) override { dotted_ = d; }
  void Polygon(const std::vector<QPoint> &p) override {
    polygons.push_back({p, fill_, fore_, fillSolid_, dotted_});
  }
  void Line(int x1, int y1, int x2, int y2, int32_t c) override {
    lines.push_back({x1, y1, x2, y2, c});
  }
  void Refresh() override { ++refreshes; }
  bool Dotted() const { return dotted_; }
  bool FillSolid() const { return fillSolid_; }
  struct Stroke {
    int x1, y1, x2, y2;
    int32_t colour;
  };
  std::vector<Poly> polygons;
  std::vector<Stroke> lines;
  int refreshes = 0;

private:
  int32_t fill_ = 0, fore_ = 0;
  bool fillSolid_ = true, dotted_ = false;
};

// Installs a recording surface as the net picture for the life of the object.
struct RecordingPicture {
  RecordingPicture() { SetNetPicture(&surface); }
  ~RecordingPicture() { SetNetPicture(nullptr); }
  RecordingSurface surface;
};

} // namespace netfix
