/*
 * Finds the face under a pixel by walking a flat list of 16-bit pairs: a polygon's corners come
 * first, then a pair starting with 5000 closes it and carries its face id. PickModelFace copies
 * one polygon at a time into the shared WorkList, tests the pixel by its winding angle, and
 * settles overlapping hits by list order or by depth planes. Planes are matched to polygons by
 * position, so both must come from the same drawing.
 */
#include "view/face_picking.h"

#include <cmath>
#include <utility>

#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "view/view_state.h"

namespace {
constexpr int kPickClose = 5000;
// The last element a pair may start at.
constexpr size_t kLastPairStart = 28511;

// The polygons of the pick list, counted as PickModelFace reads them.
size_t PickPolygonCount(const std::vector<int16_t> &list) {
  // Must stop exactly where PickModelFace stops, because the count decides whether a plane can be
  // looked up by polygon number. A closed polygon without corners counts too.
  size_t n = 0;
  for (size_t i = 0; i + 1 < list.size() && i <= kLastPairStart; i += 2) {
    if (list[i] == kListEnd)
      break;
    if (list[i] == kPickClose) {
      ++n;
      if (i + 2 < list.size() && list[i + 2] == kListEnd)
        break;
    }
  }
  return n;
}
} // namespace

PickDepthPlane MakePickDepthPlane(const QPoint *corners, const int16_t *depths, int count) {
  PickDepthPlane plane;
  if (count <= 0)
    return plane;
  double mean = 0;
  for (int k = 0; k < count; ++k)
    mean += depths[k];
  plane.c = mean / count;
  const QPoint o = corners[0];
  int bi = 0, bj = 0;
  long long best = 0;
  for (int i = 1; i < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      const QPoint u = corners[i] - o, v = corners[j] - o;
      const long long cross =
          static_cast<long long>(u.x()) * v.y() - static_cast<long long>(u.y()) * v.x();
      if (std::llabs(cross) > std::llabs(best)) {
        best = cross;
        bi = i;
        bj = j;
      }
    }
  // With fewer than three corners, or all on one line, the determinant would be zero, so the level
  // plane stays.
  if (best == 0)
    return plane;
  // a ux + b uy = dzu and a vx + b vy = dzv over the two spanning edges.
  const QPoint u = corners[bi] - o, v = corners[bj] - o;
  const double dzu = depths[bi] - depths[0], dzv = depths[bj] - depths[0];
  const double det = static_cast<double>(best);
  // Cramer's rule: corners (0,0), (10,0), (0,10) with depths 100, 120, 100 give det 100, a = 2, b
  // = 0, c = 100, so x = 5 has depth 110.
  plane.a = (dzu * v.y() - dzv * u.y()) / det;
  plane.b = (dzv * u.x() - dzu * v.x()) / det;
  plane.c = depths[0] - plane.a * o.x() - plane.b * o.y();
  return plane;
}

int PickModelFace(const int16_t &x, const int16_t &y) {
  const std::vector<int16_t> &list = ModelPickPolys;
  // Without exactly one plane for each polygon, the last hit in the list wins.
  const bool byDepth = !ModelPickDepths.empty() && ModelPickDepths.size() == PickPolygonCount(list);
  int found = -1;
  double foundDepth = 0;
  size_t polygon = 0;
  int corners = 0; // pairs of the polygon under test, in WorkList
  WorkList[0] = kListEnd;
  for (size_t i = 0; i + 1 < list.size() && i <= kLastPairStart; i += 2) {
    const int a = list[i], b = list[i + 1];
    if (a == kListEnd)
      break;
    if (a == kPickClose) {
      const int w = WindingAngle(x, y);
      // A full turn in either direction is a hit, so the corner order of the polygon does not
      // matter.
      if (w == 360 || w == -360) {
        if (!byDepth) {
          found = b;
        } else {
          const PickDepthPlane &p = ModelPickDepths[polygon];
          const double depth = p.a * x + p.b * y + p.c;
          if (found < 0 || depth < foundDepth) {
            found = b;
            foundDepth = depth;
          }
        }
      }
      // Advances for misses as well, to stay in step with ModelPickDepths.
      ++polygon;
      corners = 0;
      WorkList[0] = kListEnd;
      if (i + 2 < list.size() && list[i + 2] == kListEnd)
        break;
      continue;
    }
    if (a > kPickClose)
      continue;
    // The polygon keeps room for its end mark inside the work list.
    if (2 * corners + 2 >= kWorkListSize)
      continue;
    WorkList[2 * corners] = static_cast<int16_t>(a);
    WorkList[2 * corners + 1] = static_cast<int16_t>(b);
    ++corners;
    WorkList[2 * corners] = kListEnd;
  }
  return found;
}

std::vector<PickPolygon> PickPolygons() {
  std::vector<PickPolygon> polygons;
  const std::vector<int16_t> &list = ModelPickPolys;
  PickPolygon open;
  for (size_t i = 0; i + 1 < list.size() && i <= kLastPairStart; i += 2) {
    const int a = list[i], b = list[i + 1];
    if (a == kListEnd)
      break;
    if (a == kPickClose) {
      open.code = b;
      // Dropped or kept, the polygon is replaced by a fresh one below, so no corners leak into the
      // next. Corners after the last closing pair are not returned.
      if (!open.corners.empty() && b >= 0)
        polygons.push_back(std::move(open));
      open = PickPolygon();
      if (i + 2 < list.size() && list[i + 2] == kListEnd)
        break;
      continue;
    }
    if (a < kPickClose)
      open.corners.emplace_back(a, b);
  }
  return polygons;
}
