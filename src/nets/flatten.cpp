#include "nets/flatten.h"

#include <cmath>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "nets/net_state.h"
#include "platform/basic.h"

namespace {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

Vec3 Cross(const Vec3 &a, const Vec3 &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vec3 &v) {
  return static_cast<float>(std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z)));
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The reference axis of a turn: the first component that is not 0, in the order z, y, x.
// Returns 0 (z), 1 (y), 2 (x) or -1 when all are 0; sigma = the sign of that component.
int ReferenceAxis(double x, double y, double z, int &sigma) {
  if (z != 0) {
    sigma = Sign(z);
    return 0;
  }
  if (y != 0) {
    sigma = Sign(y);
    return 1;
  }
  if (x != 0) {
    sigma = Sign(x);
    return 2;
  }
  sigma = 0;
  return -1;
}

double Component(const Vec3 &v, int axis) { return axis == 0 ? v.z : (axis == 1 ? v.y : v.x); }

void Append(int16_t vertex, long long x, long long y) {
  const auto fx = platform::ToInt16(static_cast<double>(x));
  const auto fy = platform::ToInt16(static_cast<double>(y));
  const bool fits = fx && fy;
  FlatFaces[FlatFacesPos] = fits ? vertex : kUnplaceableCorner;
  FlatFaces[FlatFacesPos + 1] = fits ? *fx : 0;
  FlatFaces[FlatFacesPos + 2] = fits ? *fy : 0;
  FlatFacesPos += 3;
}

} // namespace

int FlattenCornerRun(const int16_t *run, int available) {
  struct Corner {
    Vec3 p;
    int16_t vertex;
  };
  // Read the corners up to the end mark.
  Corner corners[kMaxFlatCorners];
  int n = 0;
  int pos = 0;
  while (n < kMaxFlatCorners && pos + 3 < available && run[pos] != kListEnd) {
    corners[n].p = {static_cast<float>(run[pos]), static_cast<float>(run[pos + 1]),
                    static_cast<float>(run[pos + 2])};
    corners[n].vertex = run[pos + 3];
    ++n;
    pos += 4;
  }
  FlatFaceSign = 1;
  if (n == 0) {
    FlatFaces[FlatFacesPos] = kCornerListEnd;
    FlatFacesPos += 1;
    return pos;
  }

  const Corner &c0 = corners[0];
  Append(c0.vertex, 0, 0);
  if (n >= 2) {
    const Vec3 u{corners[1].p.x - c0.p.x, corners[1].p.y - c0.p.y, corners[1].p.z - c0.p.z};
    const float lenU = Length(u);
    long long xPrev = platform::RoundHalfEven(lenU);
    long long yPrev = 0;
    Append(corners[1].vertex, xPrev, yPrev);

    // The caps of a prism begin with a recognisable run of vertex numbers; their orientation
    // is fixed by their normal from the first three corners.
    int s = 1;
    int sigma = 0;
    int axis = -1;
    if (n >= 3) {
      const int a = corners[0].vertex, b = corners[1].vertex, c = corners[2].vertex;
      const bool frontCap = a == 0 && b == 1 && c == 2;
      const bool backCap = b == a - 1 && c > a;
      if (frontCap || backCap) {
        // (P0 - P1) x (P0 - P2) over the integer corners.
        const long long ax = run[0] - run[4], ay = run[1] - run[5], az = run[2] - run[6];
        const long long bx = run[0] - run[8], by = run[1] - run[9], bz = run[2] - run[10];
        const double nx = static_cast<double>(ay * bz - az * by);
        const double ny = static_cast<double>(az * bx - ax * bz);
        const double nz = static_cast<double>(ax * by - ay * bx);
        axis = ReferenceAxis(nx, ny, nz, sigma);
        if (sigma == -1)
          s = -1;
      }
    }

    for (int k = 2; k < n; ++k) {
      const Vec3 w{corners[k].p.x - corners[k - 1].p.x, corners[k].p.y - corners[k - 1].p.y,
                   corners[k].p.z - corners[k - 1].p.z};
      const float lenW = Length(w);
      const Vec3 t = Cross(u, w);
      int side = 1;
      if (sigma == 0) {
        axis = ReferenceAxis(t.x, t.y, t.z, sigma);
      } else {
        const double turn = axis >= 0 ? Component(t, axis) : 0.0;
        if (Sign(turn) != sigma)
          side = -1;
      }
      double dx = 0, dy = 0;
      const double norm = static_cast<double>(lenU) * static_cast<double>(lenW);
      // A corner on top of its predecessor (or a first edge of no length) has no direction;
      // it stays where the previous corner is.
      if (norm > 0) {
        const double dot = static_cast<double>(u.x) * w.x + static_cast<double>(u.y) * w.y +
                           static_cast<double>(u.z) * w.z;
        const double c = dot / norm;
        if (c * c > 1) {
          dx = c < 0 ? -static_cast<double>(lenW) : static_cast<double>(lenW);
        } else {
          dx = lenW * c;
          dy = lenW * std::sqrt(1 - c * c);
        }
      }
      xPrev = platform::RoundHalfEven(static_cast<double>(xPrev) + dx);
      yPrev = platform::RoundHalfEven(static_cast<double>(yPrev) - s * side * dy);
      Append(corners[k].vertex, xPrev, yPrev);
    }
    FlatFaceSign = static_cast<int16_t>(s);
  }
  // The closing corner is the first one again, exactly.
  Append(c0.vertex, 0, 0);
  FlatFaces[FlatFacesPos] = kCornerListEnd;
  FlatFacesPos += 1;
  return pos;
}

void FlattenFace() {
  if (PointListPos < 0 || PointListPos >= kVertexListSize) {
    // Nothing to read: an empty face, which the unfolder refuses.
    FlatFaces[FlatFacesPos] = kCornerListEnd;
    FlatFacesPos += 1;
    FlatFaceSign = 1;
    return;
  }
  PointListPos += FlattenCornerRun(VertexList + PointListPos, kVertexListSize - PointListPos);
}
