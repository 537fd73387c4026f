#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "platform/basic.h"

namespace {

constexpr int kCoordinateLimit = 9001;
constexpr int kMaxWindingCorners = 5000;
constexpr int kNearCornerDistance = 3;
constexpr double kShortCornerDot = 50.0;
constexpr int kMaxFacingCorners = 19;
constexpr int kMaxCopiedCorners = 28; // corners copied after a polygon's first one

inline int Sign(long long v) { return (v > 0) - (v < 0); }

inline bool Marked(int x) { return x != kListEnd && std::abs(x) >= kFirstCornerMark; }
inline int Unmark(int x) {
  return std::abs(x) >= kFirstCornerMark ? x - Sign(x) * kFirstCornerMark : x;
}

// Lo < v < hi for one of the two values.
inline bool StrictlyInside(int v1, int v2, int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  return (lo < v1 && v1 < hi) || (lo < v2 && v2 < hi);
}

inline int CrossSign(int ax, int ay, int bx, int by) {
  const long long c = static_cast<long long>(ax) * by - static_cast<long long>(ay) * bx;
  return Sign(c);
}

} // namespace

int16_t SegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4})
    if (std::abs(v) >= kCoordinateLimit)
      return kSegmentsApart;
  if ((x1 == x3 && y1 == y3 && x2 == x4 && y2 == y4) ||
      (x1 == x4 && y1 == y4 && x2 == x3 && y2 == y3))
    return kSegmentsSame;
  // On one vertical or one horizontal line only a true overlap counts; meeting end to end does not.
  if (x1 == x2 && x2 == x3 && x3 == x4) {
    return StrictlyInside(y3, y4, y1, y2) || StrictlyInside(y1, y2, y3, y4) ? kSegmentsCross
                                                                            : kSegmentsApart;
  }
  if (y1 == y2 && y2 == y3 && y3 == y4) {
    return StrictlyInside(x3, x4, x1, x2) || StrictlyInside(x1, x2, x3, x4) ? kSegmentsCross
                                                                            : kSegmentsApart;
  }
  const int l =
      CrossSign(x2 - x1, y2 - y1, x3 - x1, y3 - y1) * CrossSign(x2 - x1, y2 - y1, x4 - x1, y4 - y1);
  if (l > 0)
    return kSegmentsApart;
  const int m =
      CrossSign(x4 - x3, y4 - y3, x1 - x3, y1 - y3) * CrossSign(x4 - x3, y4 - y3, x2 - x3, y2 - y3);
  if (m > 0)
    return kSegmentsApart;
  if (l == 0 && m == 0)
    return kSegmentsTouch;
  return kSegmentsCross;
}

float DirectionAngle(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  float a;
  if (dx != 0) {
    const float radians = static_cast<float>(std::atan(static_cast<double>(dy) / dx));
    a = static_cast<float>(static_cast<double>(radians) * 180.0 / 3.141592);
  } else {
    a = dy > 0 ? 270.0f : 90.0f;
  }
  if (dy == 0 && dx < 0)
    a = 180.0f;
  if (dx > 0 && dy > 0)
    a = 360.0f - a;
  if (dx < 0 && dy > 0)
    a = 180.0f - a;
  if (dx > 0 && dy < 0)
    a = -a;
  if (dx < 0 && dy < 0)
    a = 180.0f - a;
  return a;
}

int16_t WindingAngle(int px, int py) {
  NearCorner = 0;
  int sum = 0;
  for (int c = 0; c < kMaxWindingCorners; ++c) {
    const int i = 2 * c;
    if (i + 3 >= kWorkListSize)
      break;
    const int cx = WorkList[i], cy = WorkList[i + 1];
    if (cx == kListEnd)
      break;
    int nx = WorkList[i + 2], ny = WorkList[i + 3];
    if (nx == kListEnd)
      nx = WorkList[0], ny = WorkList[1];
    if ((std::abs(px - cx) < kNearCornerDistance && std::abs(py - cy) < kNearCornerDistance) ||
        (std::abs(px - nx) < kNearCornerDistance && std::abs(py - ny) < kNearCornerDistance))
      NearCorner = 1;
    const int a1 = static_cast<int>(std::floor(DirectionAngle(px, py, cx, cy)));
    const int a2 = static_cast<int>(std::floor(DirectionAngle(px, py, nx, ny)));
    int d = a2 - a1;
    if (d > 180)
      d -= 360;
    else if (d < -180)
      d += 360;
    sum += d;
  }
  return platform::ToInt16Checked(-sum);
}

int16_t FirstEdgeAngle() {
  const float a = DirectionAngle(VertexList[0], -VertexList[1], VertexList[4], -VertexList[5]);
  return platform::ToInt16Checked(a);
}

double CornerValue(int ax, int ay, int bx, int by, int cx, int cy) {
  const double ux = static_cast<double>(bx) - ax, uy = static_cast<double>(by) - ay;
  const double vx = static_cast<double>(cx) - bx, vy = static_cast<double>(cy) - by;
  const double cross = ux * vy - uy * vx;
  const double dot = ux * vx + uy * vy;
  double a = 90.0;
  if (std::fabs(dot) > kShortCornerDot)
    a = std::atan(std::fabs(cross) / dot) * 180.0 / 3.141592;
  double value;
  if (cross > 0)
    value = a > 0 ? a + 180.0 : a + 360.0;
  else
    value = a > 0 ? 180.0 - a : -a;
  // A straight continuation or an edge turning straight back.
  if (value == 0.0)
    value = 180.0;
  return value;
}

namespace {
// Which quarter of the plane a non-zero vector points into, counter-clockwise from +x with x
// growing right and y growing up: each quarter holds its first bounding axis direction.
inline int Quarter(long long x, long long y) {
  if (x > 0 && y >= 0)
    return 0;
  if (x <= 0 && y > 0)
    return 1;
  if (x < 0 && y <= 0)
    return 2;
  return 3;
}

// Coordinates below this size keep every difference, product and sum of CornerValue exact in
// double as in 64-bit integers.
constexpr int kExactCoordinate = 1 << 24;

// The corner values' sum of a closed run decided without angles where that is certain: 1 or 0,
// or -1 when the run needs the sum itself.
//
// With k = pi / 3.141592 (the degrees the values are measured in) and t the signed turn from a
// corner's incoming to its outgoing edge, in (-180, 180) degrees and positive when the cross
// product is:
// - a corner whose dot product is beyond +-50 and that does not turn straight back has the value
//   180 + k t + c, |c| <= 180 (k - 1) < 4e-5 (a turn past a right angle is measured from the
//   straight-back direction);
// - a short-edged corner (dot product within +-50, cross product not 0) has 180 + s, s = +-90 by
//   the sign of the cross product, and |s - t| = atan(|dot| / |cross|) <= (180 / pi) |dot| /
//   |cross|.
// When the last corner's outgoing edge points the way the first corner's incoming edge does, the
// turns add up to exactly 360 w for the whole number w (|w| <= 9 over at most 19 corners) of
// times the edge direction goes round, so the sum less 180 n - 360 is 360 (w + 1) within
// 57.3 S + 0.003, S being the sum of |dot| / |cross| over the short-edged corners (0.003 covers
// the c, the k - 1 of 360 w and of the s, and the rounding of the arithmetic, below 1e-9). That
// is within 10 when w = -1 and the margin is at most 10, and more than 10 away when w != -1 and
// the margin is below 350. w is counted exactly as the signed number of quarter boundaries the
// edge direction crosses corner by corner, divided by 4: a turn below 180 degrees goes from one
// quarter to the next (+1) or the previous (-1), stays (0), or crosses two (+-2, the way the
// cross product turns).
int ClosedRunIsCounterClockwise(const PlaneCorner *p, int count, int n) {
  if (n > kMaxFacingCorners)
    return -1;
  for (int i = 0; i < count; ++i)
    if (std::abs(p[i].x) >= kExactCoordinate || std::abs(p[i].y) >= kExactCoordinate)
      return -1;
  int quarters = 0;
  double shortSlack = 0;
  long long ux = 0, uy = 0;
  for (int j = 0; j < n; ++j) {
    const PlaneCorner &a = p[j], &b = p[j + 1], &c = j + 2 < count ? p[j + 2] : p[1];
    ux = static_cast<long long>(b.x) - a.x;
    uy = static_cast<long long>(b.y) - a.y;
    const long long vx = static_cast<long long>(c.x) - b.x, vy = static_cast<long long>(c.y) - b.y;
    const long long cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    // A turn straight back, or an edge of no length, has no turn of the edge direction.
    if (cross == 0 && dot <= 0)
      return -1;
    if (dot <= kShortCornerDot && dot >= -kShortCornerDot) {
      // A short-edged corner going straight on has no bound on its slack here.
      if (cross == 0)
        return -1;
      shortSlack += static_cast<double>(std::llabs(dot)) / static_cast<double>(std::llabs(cross));
    }
    const int step = (Quarter(vx, vy) - Quarter(ux, uy) + 4) % 4;
    quarters += step == 3 ? -1 : step == 2 ? (cross > 0 ? 2 : -2) : step;
    ux = vx;
    uy = vy;
  }
  // The run is closed when its last edge goes the way of its first.
  const long long fx = static_cast<long long>(p[1].x) - p[0].x,
                  fy = static_cast<long long>(p[1].y) - p[0].y;
  if (fx * uy - fy * ux != 0 || fx * ux + fy * uy <= 0)
    return -1;
  const double margin = 57.3 * shortSlack + 0.003;
  if (quarters == -4)
    return margin <= 10.0 ? 1 : -1;
  return margin < 350.0 ? 0 : -1;
}
} // namespace

bool CornerRunIsCounterClockwise(const PlaneCorner *p, int count, int n) {
  const int closed = ClosedRunIsCounterClockwise(p, count, n);
  if (closed >= 0)
    return closed == 1;
  double sum = 0;
  for (int j = 0; j < n; ++j) {
    const PlaneCorner &a = p[j], &b = p[j + 1], &c = j + 2 < count ? p[j + 2] : p[1];
    sum += CornerValue(a.x, a.y, b.x, b.y, c.x, c.y);
  }
  return CornerSumIsCounterClockwise(sum, n);
}

namespace {
// The number of projected points both screen lists hold.
int32_t ScreenListLength() {
  return static_cast<int32_t>(std::min(ScreenX.size(), ScreenY.size()));
}
} // namespace

double CalcPolygonWindings() {
  struct Corner {
    int x, y;
  };
  // The first corner, the copied corners, a closing copy and the stop entry.
  Corner local[kMaxCopiedCorners + 3];
  const int32_t size = ScreenListLength();
  int32_t i = PointListPos;
  PolyWinding.clear();
  double last = 0;
  if (i < 0)
    return last;
  while (i < size && ScreenX[i] != kListEnd) {
    // 1. The polygon up to and including its stop entry (the next marked corner or the end).
    int count = 0;
    local[count++] = {ScreenX[i], ScreenY[i]};
    int32_t j = i + 1;
    bool stopped = false;
    for (int taken = 0; taken < kMaxCopiedCorners && j < size; ++taken, ++j) {
      local[count++] = {ScreenX[j], ScreenY[j]};
      if (ScreenX[j] == kListEnd || Marked(ScreenX[j])) {
        stopped = true;
        break;
      }
    }
    // A polygon longer than the copy ends here; the rest is taken as the next polygon.
    const Corner stop = stopped ? local[--count] : Corner{kFirstCornerMark, 0};
    const int32_t next = j;
    // 2. Unmark the first corner and close the polygon unless it is already closed.
    local[0].x = Unmark(local[0].x);
    const Corner tail = local[count - 1];
    if (count > 1 && !(std::abs(tail.x - local[0].x) <= 1 && std::abs(tail.y - local[0].y) <= 1))
      local[count++] = local[0];
    local[count++] = stop;
    // 3. The corner values.
    double sum = 0;
    int n = 0;
    bool endSeen = false;
    for (int c = 0; c < kMaxFacingCorners && c + 1 < count; ++c) {
      const Corner &a = local[c];
      const Corner &b = local[c + 1];
      if (a.x == kListEnd || b.x == kListEnd) {
        endSeen = true;
        break;
      }
      if (Marked(b.x))
        break;
      Corner cc = local[c + 2];
      if (cc.x == kListEnd || Marked(cc.x))
        cc = local[1];
      sum += CornerValue(Unmark(a.x), a.y, b.x, b.y, Unmark(cc.x), cc.y);
      ++n;
    }
    // 4. The facing entry.
    PolyWinding.push_back(CornerSumIsCounterClockwise(sum, n) ? -1 : 1);
    last = PolyWinding.back();
    if (endSeen)
      break;
    i = next;
  }
  return last;
}

double CalcPreviewPolygonWindings() {
  const int32_t size = ScreenListLength();
  int32_t p = PointListPos;
  PolyWinding.clear();
  double last = 0;
  if (p < 0)
    return last;
  while (p < size && ScreenX[p] != kListEnd) {
    const int32_t s = p;
    double sum = 0;
    int n = 0;
    bool endSeen = false;
    for (int c = 0; c < kMaxFacingCorners; ++c) {
      if (p + 2 >= size) {
        endSeen = true;
        break;
      }
      const int ax = ScreenX[p], bx = ScreenX[p + 1];
      if (ax == kListEnd || bx == kListEnd) {
        endSeen = true;
        break;
      }
      if (Marked(bx))
        break;
      int cx = ScreenX[p + 2], cy = ScreenY[p + 2];
      if (cx == kListEnd || Marked(cx))
        cx = ScreenX[s + 1], cy = ScreenY[s + 1];
      sum += CornerValue(Unmark(ax), ScreenY[p], bx, ScreenY[p + 1], Unmark(cx), cy);
      ++n;
      ++p;
    }
    PolyWinding.push_back(CornerSumIsCounterClockwise(sum, n) ? -1 : 1);
    last = PolyWinding.back();
    if (endSeen)
      break;
    ++p; // onto the next polygon's marked first corner
  }
  return last;
}
