#include "view/part_geometry.h"

#include <cmath>
#include <cstdlib>

#include "platform/basic.h"

JoinedPartAligner AlignJoinedPartHook;

namespace {
constexpr int kFrameLimit = 760;

int R(double v) { return static_cast<int>(platform::RoundHalfEven(v)); }

struct Vertex {
  int x, y, z;
};

// The corners (0-based vertex numbers) of face `face` of slot `slot`, empty
// when absent.
std::vector<int> FaceCorners(int slot, int face) {
  std::vector<int> corners;
  const int p = FindFaceRecord(slot, face);
  if (p < 0)
    return corners;
  const int n = SolidTable(slot, p);
  for (int i = 1; i <= n; ++i)
    corners.push_back(SolidTable(slot, p + i) - 1);
  return corners;
}
} // namespace

PointTurn::PointTurn(int angleX, int angleY) : angleX_(angleX), angleY_(angleY) {
  if (angleX != 0) {
    sX_ = platform::SinDeg(angleX);
    cX_ = platform::CosDeg(angleX);
  }
  if (angleY != 0) {
    sY_ = platform::SinDeg(angleY);
    cY_ = platform::CosDeg(angleY);
  }
}

void PointTurn::operator()(int &x, int &y, int &z) const {
  if (angleX_ == 0 && angleY_ == 0)
    return;
  if (angleX_ == 0) {
    const int x1 = R(double(cY_) * x - double(sY_) * z);
    const int z1 = R(double(sY_) * x + double(cY_) * z);
    x = x1;
    z = z1;
    return;
  }
  if (angleY_ == 0) {
    const int y1 = R(double(cX_) * y - double(sX_) * z);
    const int z1 = R(double(sX_) * y + double(cX_) * z);
    y = y1;
    z = z1;
    return;
  }
  const int x1 = R(double(cY_) * x - double(sY_) * z);
  const float t = static_cast<float>(double(sY_) * x + double(cY_) * z);
  const int y1 = R(double(cX_) * y - double(sX_) * t);
  const int z1 = R(double(sX_) * y + double(cX_) * t);
  x = x1;
  y = y1;
  z = z1;
}

bool PlaceFreePartFaces(int slot, int angleX, int angleY, int shiftX, int shiftY, int shiftZ,
                        FaceList &out) {
  out.clear();
  if (slot <= 0 || slot >= kSolidSlots)
    return false;
  // The effective shape: the stored vertices, the front cap turned by the twist
  // angles and the back cap by their negatives, then everything scaled by the
  // size.
  std::vector<Vertex> v;
  for (int k = 0; kRowFirstVertex + 3 * k + 2 <= kLastSolidRow; ++k) {
    const int x = SolidTable(slot, kRowFirstVertex + 3 * k);
    if (x == kListEnd)
      break;
    v.push_back({x, SolidTable(slot, kRowFirstVertex + 3 * k + 1),
                 SolidTable(slot, kRowFirstVertex + 3 * k + 2)});
  }
  const int twistX = SolidTable(slot, kRowTwistX), twistY = SolidTable(slot, kRowTwistY);
  auto twist = [&](int face, int ax, int ay) {
    const PointTurn turn(ax, ay);
    for (int c : FaceCorners(slot, face)) {
      if (c < 0 || c >= static_cast<int>(v.size()))
        continue;
      Vertex t = {SolidTable(slot, kRowFirstVertex + 3 * c),
                  SolidTable(slot, kRowFirstVertex + 3 * c + 1),
                  SolidTable(slot, kRowFirstVertex + 3 * c + 2)};
      turn(t.x, t.y, t.z);
      v[c] = t;
    }
  };
  twist(0, twistX, twistY);
  twist(SolidTable(slot, kRowFaceCount) - 1, -twistX, -twistY);
  const double f = (SolidTable(slot, kRowSize) + 100) / 100.0;
  for (size_t k = 0; k < v.size() && k < 33; ++k)
    v[k] = {R(f * v[k].x), R(f * v[k].y), R(f * v[k].z)};

  bool outside = false;
  const PointTurn turn(angleX, angleY);
  auto append = [&](const Vertex &p, uint8_t mark) {
    int x = p.x, y = p.y, z = p.z;
    turn(x, y, z);
    x += shiftX;
    y += shiftY;
    z += shiftZ;
    if (std::abs(x) > kFrameLimit || std::abs(y) > kFrameLimit || std::abs(z) > kFrameLimit)
      outside = true;
    out.push_back({x, y, z, mark});
  };
  for (int face = 0; face < 80; ++face) {
    const std::vector<int> corners = FaceCorners(slot, face);
    if (corners.empty())
      break;
    for (size_t i = 0; i < corners.size(); ++i) {
      const int c = corners[i];
      const Vertex p = (c >= 0 && c < static_cast<int>(v.size())) ? v[c] : Vertex{0, 0, 0};
      append(p, (i == 0 && !out.empty()) ? kFaceStart : kNoMark);
    }
    const int c0 = corners[0];
    append((c0 >= 0 && c0 < static_cast<int>(v.size())) ? v[c0] : Vertex{0, 0, 0}, kNoMark);
  }
  return outside;
}

bool ShiftPlacedFaces(FaceList &list, int shiftX, int shiftY, int shiftZ) {
  bool outside = false;
  for (ViewPoint &p : list) {
    p.x += shiftX;
    p.y += shiftY;
    p.z += shiftZ;
    if (std::abs(p.x) > kFrameLimit || std::abs(p.y) > kFrameLimit || std::abs(p.z) > kFrameLimit)
      outside = true;
  }
  return outside;
}
