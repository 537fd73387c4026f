// The cross-section pass and the 3-D DXF pass.
#include <cmath>
#include <optional>

#include "nets/dxf_writer.h"
#include "platform/basic.h"
#include "view/draw_target.h"
#include "view/face_engine.h"

namespace {} // namespace

void CutSection(const FaceList &list, DrawTarget *ct) {
  // The cut by the horizontal plane y = 0 of view space, at half scale about the window's centre, x
  // to the right and depth downwards; only consecutive cut points of one face are joined.
  const double w = ct ? ct->ScaleWidth() : 0, h = ct ? ct->ScaleHeight() : 0;
  if (ct) {
    ct->SetForeColor(platform::RGB(0, 0, 255));
    ct->SetDrawWidth(1);
    ct->SetDrawStyle(kDrawSolid);
  }
  struct Cut {
    int x, z;
  };
  std::optional<Cut> previous;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const ViewPoint &p = list[i];
    const ViewPoint &q = list[i + 1];
    if (p.mark != kNoMark || q.mark != kNoMark)
      previous.reset();
    if ((p.y > 0 && q.y > 0) || (p.y < 0 && q.y < 0))
      continue;
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    const int d = platform::RoundToInt(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (d <= 0)
      continue;
    const double ux = dx / d, uy = dy / d, uz = dz / d;
    if (uy == 0)
      continue;
    const double s = (0.0 - p.y) / uy;
    if (s == 0)
      continue;
    const Cut c{platform::RoundToInt(p.x + ux * s), platform::RoundToInt(p.z + uz * s)};
    if (previous && ct)
      ct->Line(w / 2 + previous->x / 2.0, h / 2 + previous->z / 2.0, w / 2 + c.x / 2.0,
               h / 2 + c.z / 2.0);
    previous = c;
  }
}

namespace {
bool SamePoint(const DxfCorner &a, const DxfCorner &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Whether (px, py) lies inside the outline (crossing count).
bool Inside(const std::vector<DxfCorner> &poly, double px, double py) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
      inside = !inside;
  }
  return inside;
}

// Twice the signed area of the triangle (a, b, c) seen along the view direction.
double Area2(const DxfCorner &a, const DxfCorner &b, const DxfCorner &c) {
  return double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
}

// A fan centre for a face whose mean point lies outside its outline: the first corner from which
// every edge is seen with the outline's own turning sense, so the fan's triangles cover the face
// without folding over. A face that no corner sees whole takes the corner that sees the most of its
// edges.
DxfCorner FanCentre(const std::vector<DxfCorner> &outline) {
  const size_t n = outline.size();
  double area = 0;
  for (size_t k = 0; k < n; ++k)
    area += Area2(outline[0], outline[k], outline[(k + 1) % n]);
  size_t best = 0, bestFolds = n + 1;
  for (size_t i = 0; i < n; ++i) {
    size_t folds = 0;
    for (size_t k = 0; k < n; ++k) {
      const double a = Area2(outline[i], outline[k], outline[(k + 1) % n]);
      if ((area > 0 && a < 0) || (area < 0 && a > 0))
        ++folds;
    }
    if (folds < bestFolds) {
      best = i;
      bestFolds = folds;
    }
    if (folds == 0)
      break;
  }
  return outline[best];
}

void WriteDxfFace(DxfWriter &out, int counter, const std::vector<DxfCorner> &p) {
  if (p.empty())
    return;
  const QString layer = QStringLiteral("kirevo") + QString::number(counter);
  int count = static_cast<int>(p.size());
  if (p.size() > 4 && SamePoint(p[4], p[0]))
    count = 4;
  if (p.size() > 3 && SamePoint(p[3], p[0]))
    count = 3;
  auto at = [&](size_t i) { return p[std::min(i, p.size() - 1)]; };
  if (count <= 4) {
    const DxfCorner c[4] = {at(0), at(1), count == 3 ? at(1) : at(2), count == 3 ? at(2) : at(3)};
    out.Face3d(layer, c);
    return;
  }
  // Five corners or more: a fan of triangles about a centre inside the face.
  std::vector<DxfCorner> outline(p.begin(), p.end() - 1);
  if (outline.size() > 11)
    outline.resize(11);
  double sx = 0, sy = 0, sz = 0;
  for (const DxfCorner &c : outline) {
    sx += c.x;
    sy += c.y;
    sz += c.z;
  }
  const double n = static_cast<double>(outline.size());
  const DxfCorner mean{platform::RoundToInt(sx / n), platform::RoundToInt(sy / n),
                       platform::RoundToInt(sz / n)};
  const DxfCorner m = Inside(outline, mean.x, mean.y) ? mean : FanCentre(outline);
  for (size_t k = 0; k < p.size() && k < 31; ++k) {
    const DxfCorner c[4] = {p[k], k + 1 < p.size() ? p[k + 1] : p[0], m, m};
    out.Face3d(layer, c);
  }
}
} // namespace

void WriteDxfFaces(const FaceList &list) {
  DxfWriter *out = DxfOutput();
  if (!out)
    return;
  const TurnFactors f = CurrentTurnFactors();
  std::vector<DxfCorner> corners;
  int counter = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    const bool end = i == list.size();
    if (end || list[i].mark != kNoMark) {
      WriteDxfFace(*out, counter, corners);
      corners.clear();
      ++counter;
      if (end)
        break;
    }
    int x = list[i].x, y = list[i].y, z = list[i].z;
    TurnByFactors(f, x, y, z);
    corners.push_back({x, y, -z});
  }
}
