#include "nets/placement.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "nets/dxf_writer.h"
#include "nets/joint_marks.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/unfold.h"
#include "patterns/net_face_patterns.h"
#include "platform/basic.h"
#include "platform/forms.h"

namespace {

constexpr int32_t kPlainFaceColour = platform::RGB(190, 205, 205);
constexpr int32_t kDarkFoldColour = platform::RGB(90, 90, 90);

bool Near(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) < 3 && std::abs(y1 - y2) < 3; }

void AppendSegmentPoint(int x, int y) {
  OverlapSegments[OverlapSegmentCount] = static_cast<int16_t>(x);
  OverlapSegments[OverlapSegmentCount + 1] = static_cast<int16_t>(y);
  OverlapSegmentCount += 2;
}

// The stored segments of each placed face with the face's box, so that an edge is tested only
// against faces whose box it reaches.
struct FaceSegments {
  int start, end;
  int minX, minY, maxX, maxY;
};
std::vector<FaceSegments> g_faceSegments;

// True when edge A-B crosses a stored segment that it does not touch.
bool EdgeCrossesNet(int ax, int ay, int bx, int by) {
  const int eMinX = std::min(ax, bx), eMaxX = std::max(ax, bx);
  const int eMinY = std::min(ay, by), eMaxY = std::max(ay, by);
  const int16_t *seg = OverlapSegments.Vector().data();
  for (const FaceSegments &f : g_faceSegments) {
    if (f.maxX < eMinX || eMaxX < f.minX || f.maxY < eMinY || eMaxY < f.minY)
      continue;
    for (int i = f.start; i + 3 < f.end; i += 2) {
      const int px = seg[i], py = seg[i + 1], qx = seg[i + 2], qy = seg[i + 3];
      if (px == kCornerListEnd || qx == kCornerListEnd)
        continue;
      // Segments whose boxes lie apart cannot cross; most pairs end here.
      if (std::max(px, qx) < eMinX || eMaxX < std::min(px, qx) || std::max(py, qy) < eMinY ||
          eMaxY < std::min(py, qy))
        continue;
      if (Near(px, py, ax, ay) || Near(qx, qy, bx, by) || Near(px, py, bx, by) ||
          Near(qx, qy, ax, ay))
        continue;
      if (SegmentsCross(px, py, qx, qy, ax, ay, bx, by) == -1)
        return true;
    }
  }
  return false;
}

} // namespace

bool WritingNetDxf(int mode) { return NetDxfExport == 1 && mode == 2 && NetBatchMode == 2; }

float NetOutputX(int x) {
  return static_cast<float>(NetOrigin.X) + static_cast<float>(x) * NetScale;
}
float NetOutputY(int y) {
  return static_cast<float>(NetOrigin.Y) + static_cast<float>(y) * NetScale;
}

void WidenNetBounds(long long x, long long y) {
  const int16_t x16 = NetInt16(x);
  const int16_t y16 = NetInt16(y);
  if (x16 < NetBounds.MinX)
    NetBounds.MinX = x16;
  if (x16 > NetBounds.MaxX)
    NetBounds.MaxX = x16;
  if (y16 < NetBounds.MinY)
    NetBounds.MinY = y16;
  if (y16 > NetBounds.MaxY)
    NetBounds.MaxY = y16;
}

void ResetPlacementLists() {
  g_faceSegments.clear();
  OverlapSegments.Clear();
  OverlapSegmentCount = 0;
  FaceSegmentStart = 0;
  CornerPointCount = 0;
  QuadCornerCount = 0;
  CornerPointsX.Clear();
  CornerPointsY.Clear();
  QuadCornersX.Clear();
  QuadCornersY.Clear();
  CornerPointsX[0] = kListEnd;
  QuadCornersX[0] = kListEnd;
}

bool SetNetFaceStyle(int face, int mode) {
  CurrentSolid = 0;
  int pattern = GetFaceAttr(face, 3);
  const int16_t attr1 = GetFaceAttr(face, 1);
  const int16_t attr2 = GetFaceAttr(face, 2);
  if (NetPatternsOff == 1)
    pattern = 0;

  int32_t fill = kPlainFaceColour;
  if (attr1 != 0 || attr2 != 0) {
    const int a1 = platform::AsUnsigned16(attr1);
    fill = platform::RGB(attr2 & 255, a1 & 255, (a1 & 65280) / 256);
  }
  if (NetColoursOff == 1)
    fill = platform::RGB(255, 255, 255);

  bool patternDrawn = false;
  if (pattern != 0 && (mode == 1 || mode == 2)) {
    // Preparing the pattern flattens the face again into the same list.
    const std::vector<int16_t> savedFaces = FlatFaces.Vector();
    const int32_t savedPos = FlatFacesPos;
    PatternTarget = 1;
    int32_t patternLineColour = 0;
    patternDrawn = DrawFacePattern(face, patternLineColour);
    FlatFaces.Vector() = savedFaces;
    FlatFacesPos = savedPos;
    if (patternDrawn && fill == kPlainFaceColour)
      fill = patternLineColour;
  }

  NetSurface &picture = NetPicture();
  picture.SetFillColor(fill);
  const int r = platform::RoundToInt(8.0 * platform::RedOf(fill) / 25),
            g = platform::RoundToInt(8.0 * platform::GreenOf(fill) / 25),
            b = platform::RoundToInt(8.0 * platform::BlueOf(fill) / 25);
  const bool dark = r < 30 && g < 30 && b < 30;
  picture.SetForeColor(dark ? kDarkFoldColour : platform::RGB(r, g, b));
  if (!dark) {
    StrongFoldColour = platform::RGB(platform::RoundToInt(1.35 * r), platform::RoundToInt(1.35 * g),
                                     platform::RoundToInt(1.35 * b));
  } else {
    int k = 1;
    while (k < 13 && r + 10 * k <= 60 && g + 10 * k <= 60 && b + 10 * k <= 60)
      ++k;
    StrongFoldColour = platform::RGB(r + 10 * k, g + 10 * k, b + 10 * k);
  }
  return patternDrawn;
}

int PlaceFace(int mode, bool patternDrawn, int start) {
  if (TabPass == 1)
    return 0;
  FaceSegmentStart = OverlapSegmentCount;
  const int savedCorners = CornerPointCount;
  const int savedQuads = QuadCornerCount;

  // The face's corners, the closing copy of corner 0 last.
  static std::vector<int> xs, ys, tx, ty;
  static std::vector<QPoint> polygon;
  xs.clear();
  ys.clear();
  polygon.clear();
  for (int pos = start; NetCoords.Get(pos) != kCornerListEnd; pos += 3) {
    xs.push_back(NetCoords.Get(pos + 1));
    ys.push_back(NetCoords.Get(pos + 2));
  }
  const int n = static_cast<int>(xs.size()) - 1; // distinct corners
  if (n < 1)
    return 0;
  tx.resize(xs.size());
  ty.resize(ys.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    tx[i] = NetInt16(xs[i] + NetOrigin.X);
    ty[i] = NetInt16(ys[i] + NetOrigin.Y);
  }

  int result = 0;
  for (int k = 0; k < n; ++k) {
    if (EdgeCrossesNet(tx[k], ty[k], tx[k + 1], ty[k + 1])) {
      result = -1;
      break;
    }
  }

  // Corners 1 .. last, then 0: the drawing polygon, the pattern corners, the segment and
  // corner lists.
  NetFaceCornerX[0] = NetOutputX(xs[0]);
  NetFaceCornerY[0] = NetOutputY(ys[0]);
  TexPolyX[0] = platform::RoundToInt(NetFaceCornerX.Get(0));
  TexPolyY[0] = platform::RoundToInt(NetFaceCornerY.Get(0));
  int entry = 1;
  for (int step = 1; step <= n; ++step) {
    const int c = step < n ? step : 0;
    const float ox = NetOutputX(xs[c]);
    const float oy = NetOutputY(ys[c]);
    polygon.emplace_back(platform::RoundToInt(ox), platform::RoundToInt(oy));
    NetFaceCornerX[entry] = ox;
    NetFaceCornerY[entry] = oy;
    TexPolyX[entry] = platform::RoundToInt(ox);
    TexPolyY[entry] = platform::RoundToInt(oy);
    ++entry;
    AppendSegmentPoint(tx[c], ty[c]);
    CornerPointsX[CornerPointCount] = static_cast<int16_t>(tx[c]);
    CornerPointsY[CornerPointCount] = static_cast<int16_t>(ty[c]);
    ++CornerPointCount;
    QuadCornersX[QuadCornerCount] = static_cast<int16_t>(tx[c]);
    QuadCornersY[QuadCornerCount] = static_cast<int16_t>(ty[c]);
    ++QuadCornerCount;
  }
  if (n == 4)
    CornerPointCount = savedCorners;
  else
    QuadCornerCount = savedQuads;
  CornerPointsX[CornerPointCount] = kListEnd;
  QuadCornersX[QuadCornerCount] = kListEnd;

  const bool dxf = WritingNetDxf(mode);
  NetSurface &picture = NetPicture();
  if (!dxf) {
    if (CaptionSpotPass == 1)
      picture.Polygon(polygon);
    if (mode != 0 && PrintPassA != 1)
      picture.Polygon(polygon);
  } else if (DxfWriter *out = DxfOutput()) {
    const int m = static_cast<int>(polygon.size());
    for (int k = 0; k < m; ++k) {
      const QPoint &p = polygon[static_cast<size_t>(k)];
      const QPoint &q = polygon[static_cast<size_t>((k + 1) % m)];
      out->LineEntity(QStringLiteral("BASE"), QStringLiteral("CONTINUOUS"), 7,
                      platform::NumText(p.x()), platform::NumText(p.y()), platform::NumText(q.x()),
                      platform::NumText(q.y()));
    }
  }

  // Close the face's segments: corner 1 again, then the end of the face.
  AppendSegmentPoint(tx[n >= 2 ? 1 : 0], ty[n >= 2 ? 1 : 0]);
  OverlapSegments[OverlapSegmentCount] = kCornerListEnd;
  OverlapSegmentCount += 2;
  FaceSegments box{FaceSegmentStart, OverlapSegmentCount, tx[0], ty[0], tx[0], ty[0]};
  for (int c = 1; c < n; ++c) {
    box.minX = std::min(box.minX, tx[c]);
    box.maxX = std::max(box.maxX, tx[c]);
    box.minY = std::min(box.minY, ty[c]);
    box.maxY = std::max(box.maxY, ty[c]);
  }
  g_faceSegments.push_back(box);
  NetFaceCornerX[entry] = kCornerListEnd;
  TexPolyX[entry] = kCornerListEnd;

  for (const QPoint &p : polygon)
    WidenNetBounds(p.x(), p.y());

  if (dxf || PrintPassB == 1 || !patternDrawn || mode == 0)
    return result;
  // The pattern and its dotted outline join the page's drawing after the net's faces, where
  // they stand when the faces are drawn in a pass of their own.
  picture.HoldSteps(true);
  MapPatternOntoNetFace();
  if (PatternTarget == 1)
    ClearJointScratch();
  if (StrongFolds == 1) {
    const int32_t foldColour = picture.ForeColor();
    picture.SetFillSolid(false);
    picture.SetLineDotted(true);
    picture.SetForeColor(StrongFoldColour);
    picture.Polygon(polygon);
    picture.SetForeColor(foldColour);
    picture.SetFillSolid(true);
    picture.SetLineDotted(false);
  }
  picture.HoldSteps(false);
  return result;
}

// True when the winding test of (x, y) against a quad with the box (minX, minY)-(maxX, maxY)
// must give 0 with no corner near: the point lies at least 3 units outside the box, and so
// far out that no edge of the quad spans as much as 178 degrees seen from it, so the
// whole-degree steps of the test add up to the quad's winding number about the point, which
// is 0 outside it.
static bool SurelyOutside(int x, int y, int minX, int minY, int maxX, int maxY) {
  const int gapX = std::max(minX - x, x - maxX);
  const int gapY = std::max(minY - y, y - maxY);
  const int reachX = std::max(std::abs(x - minX), std::abs(x - maxX));
  const int reachY = std::max(std::abs(y - minY), std::abs(y - maxY));
  // tan(89 degrees) is above 57: an edge seen under less than 89 degrees either side of the
  // axis towards it spans less than 178 degrees.
  return (gapX >= 3 && reachY < 50 * gapX) || (gapY >= 3 && reachX < 50 * gapY);
}

void TestNetContainment() {
  for (int g = 0; g + 4 <= QuadCornerCount; g += 4) {
    // The quad goes to the winding test through WorkList.
    int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (int i = 0; i < 4; ++i) {
      const int x = QuadCornersX.Get(g + i), y = QuadCornersY.Get(g + i);
      WorkList[2 * i] = static_cast<int16_t>(x);
      WorkList[2 * i + 1] = static_cast<int16_t>(y);
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    WorkList[8] = kListEnd;
    for (int p = 0; p < CornerPointCount; ++p) {
      const int x = CornerPointsX.Get(p), y = CornerPointsY.Get(p);
      if (SurelyOutside(x, y, minX, minY, maxX, maxY))
        continue;
      if (WindingAngle(x, y) != 0 && NearCorner == 0) {
        NetOverlap = 255;
        return;
      }
    }
  }
}
