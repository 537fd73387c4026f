#include "view/part_alignment.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/work_slot.h"
#include "nets/flatten.h"
#include "nets/net_state.h"
#include "platform/basic.h"

CheckedArray<int16_t, kSolidSlots> JoinOffsetX;
CheckedArray<int16_t, kSolidSlots> JoinOffsetY;

namespace {

struct IVec {
  long long x = 0, y = 0, z = 0;
};
IVec operator-(const IVec &a, const IVec &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
IVec Cross(const IVec &a, const IVec &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
long long Dot(const IVec &a, const IVec &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct FlatPoint {
  long long x = 0, y = 0;
};

long long R(double v) { return platform::RoundHalfEven(v); }
long long F(double v) { return static_cast<long long>(std::floor(v)); }
int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Rows of the aligned list that a face-start mark can stand on: the x of a corner below row 398.
constexpr int kMarkSearchEnd = 398;
constexpr int kMaxCopiedCorners = 400;

// The corners that GetFaceVertexList left at the start of VertexList.
std::vector<IVec> ListedCorners() {
  std::vector<IVec> out;
  for (int i = 0; i + 3 < kVertexListSize && VertexList[i] != kListEnd; i += 4)
    out.push_back({VertexList[i], VertexList[i + 1], VertexList[i + 2]});
  return out;
}

// One face of the work slot: its corners and its flat outline (the first corner again at the end),
// with the orientation sign of the face. The last face is mirrored (its flat x negated). False when
// the face is absent or has fewer than three corners.
bool ListJointFace(int face, std::vector<IVec> &corners, std::vector<FlatPoint> &flat, int &sigma) {
  const int lastFace = SolidTable(0, kRowFaceCount) - 1;
  PointListPos = 0;
  if (!GetFaceVertexList(face))
    return false;
  corners = ListedCorners();
  if (corners.size() < 3)
    return false;
  PointListPos = 0;
  FlatFacesPos = 0;
  FlattenFace();
  flat.clear();
  for (int i = 0; i + 2 < FlatFaces.Size() && FlatFaces.Get(i) != kCornerListEnd; i += 3)
    flat.push_back({FlatFaces.Get(i + 1), FlatFaces.Get(i + 2)});
  if (flat.size() < 3)
    return false;
  sigma = 1;
  if (face == 0)
    sigma = FlatFaceSign;
  if (face == lastFace) {
    for (FlatPoint &p : flat)
      p.x = -p.x;
    sigma = -FlatFaceSign;
  }
  return true;
}

// Turns a point by alpha about x after beta about y, rounding after each stage.
IVec TurnPoint(const IVec &p, int alpha, int beta) {
  const float ca = platform::CosDeg(alpha), sa = platform::SinDeg(alpha);
  const float cb = platform::CosDeg(beta), sb = platform::SinDeg(beta);
  const float x = static_cast<float>(p.x), y = static_cast<float>(p.y), z = static_cast<float>(p.z);
  const long long x1 = R(cb * x - sb * z);
  const long long z1 = R(sb * x + cb * z);
  const float fz1 = static_cast<float>(z1);
  const long long y2 = R(ca * y - sa * fz1);
  const long long z2 = R(sa * y + ca * fz1);
  return {x1, y2, z2};
}

bool IsFaceMark(int v) { return v != kListEnd && std::abs(v) >= kAlignFaceMark; }

// The corners of face `face` of the joined part of solid `slot` as it was aligned last, from its
// column of PartVertexTable. False when the face cannot be found there.
bool AlignedFaceCorners(int slot, int face, std::vector<IVec> &corners) {
  int start = -1;
  int marks = 0;
  for (int r = 0; r < kMarkSearchEnd; r += 3) {
    const int v = PartVertexTable(slot, r);
    if (v == kListEnd)
      break;
    if (!IsFaceMark(v))
      continue;
    ++marks;
    if (face == 0 || marks == face) {
      start = face == 0 ? 0 : r;
      break;
    }
  }
  if (start < 0)
    return false;
  corners.clear();
  for (int r = start; r + 2 < kPartVertexRows && corners.size() < kMaxCopiedCorners; r += 3) {
    int x = PartVertexTable(slot, r);
    if (x == kListEnd || (r != start && IsFaceMark(x)))
      break;
    if (IsFaceMark(x))
      x -= Sgn(x) * kAlignFaceMark;
    corners.push_back({x, PartVertexTable(slot, r + 1), PartVertexTable(slot, r + 2)});
  }
  return corners.size() >= 3;
}

int16_t WithFaceMark(int x) {
  return static_cast<int16_t>(x == 0 ? kAlignFaceMark : x + Sgn(x) * kAlignFaceMark);
}

} // namespace

int PartOfSolid(int slot) {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) == slot)
      return p;
  return kModelParts;
}

void AlignJoinedPart(int16_t &parentSlot, int16_t &parentFace, int16_t &ownSlotLess1,
                     int16_t &ownFace, int16_t &offset13, int16_t &offset14, int16_t &angle,
                     int16_t &part) {
  const int ownSlot = ownSlotLess1 + 1;
  const int parent = parentSlot;
  const int index = part;
  auto fail = [] { PointListPos = kAbsent; };
  if (ownSlot <= 0 || ownSlot >= kSolidSlots || parent <= 0 || parent >= kSolidSlots || index < 0 ||
      index >= kModelParts) {
    fail();
    return;
  }

  // The part in the frame of its own joint face.
  PrepareSolidOf(ownSlot);
  const int ownFaces = SolidTable(0, kRowFaceCount);
  std::vector<IVec> v;
  std::vector<FlatPoint> f;
  int sigmaOwn = 1;
  if (!ListJointFace(ownFace, v, f, sigmaOwn)) {
    fail();
    return;
  }
  const FlatPoint u1{f[1].x - f[0].x, -(f[1].y - f[0].y)};
  const FlatPoint u2{f[2].x - f[0].x, -(f[2].y - f[0].y)};
  const IVec p0 = v[0];
  const IVec e1 = v[1] - v[0], e2 = v[2] - v[0];
  const IVec n = Cross(e1, e2);
  const double nn = static_cast<double>(Dot(n, n));
  if (nn == 0) {
    fail();
    return;
  }
  const double nLength = std::sqrt(nn);
  const float theta = static_cast<float>(angle * platform::kDegreeFactor);
  const double c = std::cos(theta), s = std::sin(theta);

  struct FramePoint {
    long long x, y, z;
  };
  std::vector<std::vector<FramePoint>> own; // per face, its corners in the joint face's frame
  for (int face = 0; face < ownFaces; ++face) {
    PointListPos = 0;
    if (!GetFaceVertexList(face)) {
      fail();
      return;
    }
    std::vector<FramePoint> corners;
    for (const IVec &p : ListedCorners()) {
      const IVec rel = p - p0;
      const double d = static_cast<double>(Dot(rel, n));
      const double k = d / nn;
      const double qx = rel.x - k * n.x, qy = rel.y - k * n.y, qz = rel.z - k * n.z;
      double a1 = e1.x, b1 = e2.x, q1 = qx;
      double a2 = e1.y, b2 = e2.y, q2 = qy;
      if (R(static_cast<double>(e1.x * e2.y - e1.y * e2.x)) == 0)
        a1 = e1.z, b1 = e2.z, q1 = qz;
      if (R(a1 * e2.y - b1 * e1.y) == 0)
        a2 = e1.x, b2 = e2.x, q2 = qx;
      const long long det = R(b2 * a1 - a2 * b1);
      if (det == 0) {
        fail();
        return;
      }
      const double a = (b2 * q1 - b1 * q2) / det;
      const double b = (a1 * q2 - a2 * q1) / det;
      const double fx = u2.x * b + u1.x * a, fy = u2.y * b + u1.y * a;
      const double rx = c * fx - s * fy + offset13;
      const double ry = c * fy + s * fx + offset14;
      const double h = std::fabs(d) / nLength * (Sgn(d) * sigmaOwn);
      corners.push_back({F(rx) + 50, 50 - F(ry), -F(h)});
    }
    own.push_back(std::move(corners));
  }

  // The parent's joint face in the parent's frame.
  PrepareSolidOf(parent);
  std::vector<IVec> w;
  std::vector<FlatPoint> g;
  int sigmaParent = 1;
  if (!ListJointFace(parentFace, w, g, sigmaParent)) {
    fail();
    return;
  }
  const int q = PartOfSolid(parent);
  if (PartsTable(q, kPartParent) == 0) {
    const int alpha = PartsTable(q, kPartAngle1), beta = PartsTable(q, kPartAngle2);
    for (IVec &p : w)
      p = TurnPoint(p, alpha, beta);
  } else if (!AlignedFaceCorners(parent, parentFace, w)) {
    fail();
    return;
  }

  // The third corner of the parent face: the one that spans the widest angle with the first edge.
  auto flatEdge = [&](size_t j) { return FlatPoint{g[j].x - g[0].x, -(g[j].y - g[0].y)}; };
  const FlatPoint w1 = flatEdge(1);
  auto cross = [&](size_t j) {
    const FlatPoint wj = flatEdge(j);
    return R(static_cast<double>(w1.x * wj.y - w1.y * wj.x));
  };
  size_t k = 2;
  int phi = 1;
  if (std::llabs(cross(2)) < 34567) {
    long long best = std::llabs(cross(2));
    for (size_t j = 2; j <= 15 && j < w.size() && j < g.size(); ++j) {
      if (std::llabs(cross(j)) > best) {
        best = std::llabs(cross(j));
        k = j;
      }
    }
    if (Sgn(static_cast<double>(cross(k))) != Sgn(static_cast<double>(cross(2))))
      phi = -1;
  }
  const FlatPoint wk = flatEdge(k);
  const IVec bigE1 = w[1] - w[0], bigEk = w[k] - w[0];
  const IVec bigN = Cross(bigE1, bigEk);
  const double bigNLength = std::sqrt(static_cast<double>(Dot(bigN, bigN)));
  const double dp = static_cast<double>(wk.y * w1.x - w1.y * wk.x);
  if (bigNLength == 0 || dp == 0) {
    fail();
    return;
  }

  // The part onto the parent's face.
  std::vector<int16_t> out;
  for (size_t face = 0; face < own.size(); ++face) {
    for (size_t i = 0; i < own[face].size(); ++i) {
      const FramePoint &p = own[face][i];
      const double alpha = (p.x * wk.y - p.y * wk.x) / dp;
      const double beta = (p.y * w1.x - p.x * w1.y) / dp;
      const double t = p.z * phi / (sigmaParent * bigNLength);
      const long long x = R(w[0].x + alpha * bigE1.x + beta * bigEk.x + t * bigN.x);
      const long long y = R(w[0].y + alpha * bigE1.y + beta * bigEk.y + t * bigN.y);
      const long long z = R(w[0].z + alpha * bigE1.z + beta * bigEk.z + t * bigN.z);
      // Coordinates that a face mark could not carry in 16 bits are no model of this program.
      const long long limit = 32767 - kAlignFaceMark;
      if (std::llabs(x) > limit || std::llabs(y) > limit || std::llabs(z) > limit) {
        fail();
        return;
      }
      const bool marked = face > 0 && i == 0;
      out.push_back(marked ? WithFaceMark(static_cast<int>(x)) : static_cast<int16_t>(x));
      out.push_back(static_cast<int16_t>(y));
      out.push_back(static_cast<int16_t>(z));
    }
  }
  if (static_cast<int>(out.size()) + 1 > kPartVertexRows) {
    fail();
    return;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    VertexList[i] = out[i];
    PartVertexTable(ownSlot, static_cast<int>(i)) = out[i];
  }
  VertexList[out.size()] = kListEnd;
  PartVertexTable(ownSlot, static_cast<int>(out.size())) = kListEnd;
  PointListPos = static_cast<int32_t>(out.size());

  // A pending drag: the screen step expressed along the parent face's two edges as the user sees
  // them, with a guard for a face seen edge-on.
  if (JoinOffsetX[index] == 0 && JoinOffsetY[index] == 0)
    return;
  const IVec c0 = TurnPoint(w[0], ViewElevation, ViewAzimuth);
  const IVec c1 = TurnPoint(w[1], ViewElevation, ViewAzimuth);
  const IVec ck = TurnPoint(w[k], ViewElevation, ViewAzimuth);
  IVec a = c1 - c0, b = ck - c0;
  long long nx = b.z * a.y - a.z * b.y, ny = a.z * b.x - a.x * b.z, nz = a.x * b.y - b.x * a.y;
  if (nx > 10000 || ny > 10000 || nz > 10000) {
    nx = R(nx / 100.0);
    ny = R(ny / 100.0);
    nz = R(nz / 100.0);
  }
  const double inPlane = static_cast<double>(nx) * nx + static_cast<double>(ny) * ny;
  const double all = inPlane + static_cast<double>(nz) * nz;
  const double r = all > 0 ? inPlane / all : 0.0;
  if (r >= 0.97 && r <= 0.992) {
    JoinOffsetX[index] = platform::ToInt16Checked(JoinOffsetX[index] * ((1 - r) * 30));
    JoinOffsetY[index] = platform::ToInt16Checked(JoinOffsetY[index] * ((1 - r) * 30));
  } else if (r > 0.992) {
    if (std::llabs(nx) <= std::llabs(ny)) {
      a.y = a.z;
      b.y = b.z;
      JoinOffsetY[index] = 0;
    }
    if (std::llabs(nx) >= std::llabs(ny)) {
      a.x = a.z;
      b.x = b.z;
      JoinOffsetX[index] = 0;
    }
  }
  const double dx = JoinOffsetX[index], dy = JoinOffsetY[index];
  JoinOffsetX[index] = 0;
  JoinOffsetY[index] = 0;
  const double det = static_cast<double>(a.x * b.y - b.x * a.y);
  double sa = 0, sb = 0;
  if (det != 0) {
    sa = (b.y * dx - b.x * dy) / det;
    sb = (a.x * dy - a.y * dx) / det;
  }
  const double du = sb * wk.x + sa * w1.x, dv = sb * wk.y + sa * w1.y;
  PartsTable(index, kPartJointOffset1) = platform::ToInt16Checked(offset13 + du);
  PartsTable(index, kPartJointOffset2) = platform::ToInt16Checked(offset14 - dv);
}
