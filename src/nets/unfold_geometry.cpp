/*
 * Answers plane questions in integer coordinates with y pointing down: which way a vector runs,
 * whether two segments meet, whether a polygon winds round a point. The segment test compares
 * signs of cross products, while the winding test sums turns measured by NetDirectionAngle. No
 * state is kept between calls.
 */
#include "nets/unfold_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/basic.h"

float NetDirectionAngle(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  float a;
  if (dx != 0) {
    const float radians = static_cast<float>(std::atan(static_cast<double>(dy) / dx));
    a = static_cast<float>(static_cast<double>(radians) * platform::kRadianFactor);
  } else {
    a = dy > 0 ? 270.0f : 90.0f;
  }
  // The arctangent covers just -90 to 90, so the signs of dx and dy pick the quadrant: (1, 1)
  // gives 45 and becomes 315, (-1, -1) also gives 45 and becomes 135.
  if (dy == 0 && dx < 0) {
    a = 180.0f;
  } else if (dx > 0 && dy > 0) {
    a = 360.0f - a;
  } else if (dx < 0 && dy > 0) {
    a = 180.0f - a;
  } else if (dx > 0 && dy < 0) {
    a = -a;
  } else if (dx < 0 && dy < 0) {
    a = 180.0f - a;
  }
  return a;
}

namespace {
int Sign(long long v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Collinear segments on one axis: -1 when an end of one lies strictly inside the other.
int AxisOverlap(int a1, int a2, int b1, int b2) {
  int lo = std::min(a1, a2), hi = std::max(a1, a2);
  if ((lo < b1 && b1 < hi) || (lo < b2 && b2 < hi)) return -1;
  // Swapped roles catch a second segment that holds the first whole, as 0..9 holds 2..4. Segments
  // meeting end to end, 0..5 and 5..9, give 0.
  lo = std::min(b1, b2);
  hi = std::max(b1, b2);
  if ((lo < a1 && a1 < hi) || (lo < a2 && a2 < hi)) return -1;
  return 0;
}
}  // namespace

int NetSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4})
    if (std::abs(v) >= 9001) return 0;
  if (x1 == x3 && y1 == y3 && x2 == x4 && y2 == y4) return -2;
  if (x1 == x4 && y1 == y4 && x2 == x3 && y2 == y3) return -2;
  // Must precede the cross products, which are all 0 on a common line and would end in -3.
  if (x1 == x2 && x2 == x3 && x3 == x4) return AxisOverlap(y1, y2, y3, y4);
  if (y1 == y2 && y2 == y3 && y3 == y4) return AxisOverlap(x1, x2, x3, x4);
  auto cross = [](long long ax, long long ay, long long bx, long long by) {
    return ax * by - ay * bx;
  };
  const int s1 = Sign(cross(x2 - x1, y2 - y1, x3 - x1, y3 - y1));
  const int s2 = Sign(cross(x2 - x1, y2 - y1, x4 - x1, y4 - y1));
  const int l = s1 * s2;
  if (l > 0) return 0;
  const int t1 = Sign(cross(x4 - x3, y4 - y3, x1 - x3, y1 - y3));
  const int t2 = Sign(cross(x4 - x3, y4 - y3, x2 - x3, y2 - y3));
  const int m = t1 * t2;
  if (m > 0) return 0;
  // An end inside the other segment zeroes just one product and counts as crossing: (0,0)-(10,0)
  // with (5,0)-(5,5) has l = 0, m = -1.
  if (l == 0 && m == 0) return -3;
  return -1;
}

int NetWindingAngle(const std::vector<int16_t>& xs, const std::vector<int16_t>& ys, int px,
                    int py, int& nearCorner) {
  nearCorner = 0;
  long sum = 0;
  const size_t n = std::min(xs.size(), ys.size());
  for (size_t i = 0; i < n; ++i) {
    const size_t j = i + 1 < n ? i + 1 : 0;
    const int cx = xs[i], cy = ys[i], nx = xs[j], ny = ys[j];
    if ((std::abs(px - cx) < 3 && std::abs(py - cy) < 3) ||
        (std::abs(px - nx) < 3 && std::abs(py - ny) < 3))
      nearCorner = 1;
    const long a1 = static_cast<long>(std::floor(NetDirectionAngle(px, py, cx, cy)));
    const long a2 = static_cast<long>(std::floor(NetDirectionAngle(px, py, nx, ny)));
    long d = a2 - a1;
    // Takes the short way round past 0: from 350 to 10 is -340, hence +20. Whole degrees make the
    // closed sum an exact multiple of 360.
    if (d > 180)
      d -= 360;
    else if (d < -180)
      d += 360;
    sum += d;
  }
  return static_cast<int>(-sum);
}
