#include "patterns/net_face_patterns.h"

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "patterns/face_template.h"
#include "patterns/pattern_picture.h"
#include "platform/basic.h"
#include "platform/picture.h"

NetFaceOriginType NetFaceOrigin;

namespace {
// The corner lists hold at most 17 corners before their end mark.
constexpr int kMaxNetCorners = 17;
constexpr double kFarOutside = 1 << 20;

double R(double v) { return static_cast<double>(platform::RoundHalfEven(v)); }

// The part of the template that the mapping reads (the box `reads` of its pixels), cut to its
// pixels that are not black; `origin` is where the cut starts. Null when all of it is black.
QImage TemplatePixels(const platform::Surface &source, QRect reads, QPoint &origin) {
  const QImage &image = source.Image();
  reads &= image.rect();
  int minX = reads.right() + 1, minY = reads.bottom() + 1, maxX = -1, maxY = -1;
  for (int y = reads.top(); y <= reads.bottom(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = reads.left(); x <= reads.right(); ++x) {
      if ((row[x] & 0xFFFFFFu) == 0)
        continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0)
    return QImage();
  origin = QPoint(minX, minY);
  return image.copy(minX, minY, maxX - minX + 1, maxY - minY + 1);
}
} // namespace

void MapPatternOntoNetFace(int16_t &OriginX, int16_t &OriginY, int32_t &Axis1X, int32_t &Axis1Y,
                           int32_t &Axis2X, int32_t &Axis2Y, int16_t &Mode) {
  const double x0 = NetFaceCornerX.Get(0), y0 = NetFaceCornerY.Get(0);
  NetFaceOrigin = {x0, y0};
  int corners = 0;
  while (corners < kMaxNetCorners && NetFaceCornerX.Get(corners) != kCornerListEnd) {
    NetFaceCornerX[corners] -= x0;
    NetFaceCornerY[corners] -= y0;
    ++corners;
  }
  // Corner k must be one of the face's own corners.
  const int k = Mode;
  if (corners < 2 || k < 1 || k >= corners)
    return;
  const double vX = NetFaceCornerX.Get(1), vY = NetFaceCornerY.Get(1);
  const double uX = NetFaceCornerX.Get(k), uY = NetFaceCornerY.Get(k);
  double minX = 9999.0, minY = 9999.0, maxX = -9999.0, maxY = -9999.0;
  for (int i = 0; i < corners; ++i) {
    minX = std::min(minX, NetFaceCornerX.Get(i));
    maxX = std::max(maxX, NetFaceCornerX.Get(i));
    minY = std::min(minY, NetFaceCornerY.Get(i));
    maxY = std::max(maxY, NetFaceCornerY.Get(i));
  }
  const double det = uY * vX - uX * vY;
  if (det == 0)
    return;

  const platform::Surface &source = PatternTarget == kTargetScratch
                                        ? PatternTargetSurface(kTargetScratch)
                                        : PatternTargetSurface(kTargetPreviewWindow);
  NetSurface &net = NetPicture();
  net.BeginMappedPicture();
  for (double y = minY; y <= maxY; y += 1) {
    for (double x = minX; x <= maxX; x += 1) {
      const double a1 = (uY * x - uX * y) / det;
      const double a2 = (vX * y - vY * x) / det;
      const double sx = R(a1 * Axis1X + OriginX + a2 * Axis2X);
      const double sy = R(a1 * Axis1Y + OriginY + a2 * Axis2Y);
      // Far outside any picture (a nearly flat face): nothing to read.
      if (std::fabs(sx) > kFarOutside || std::fabs(sy) > kFarOutside)
        continue;
      const int c = source.GetPixel(static_cast<int>(sx), static_cast<int>(sy));
      if (c > 0)
        net.SetPixel(static_cast<int>(R(x + x0)), static_cast<int>(R(y + y0)), c);
    }
  }

  // For the page's drawing: the same map from the template's pixels onto the page. A template
  // point s comes from the face point p = X0 + B C^-1 (s - Origin), B = (v u) and
  // C = (Axis1 Axis2); the page pixel R(p) reads the template pixel R(s), and the pixels the
  // loop visits lie `shift` off the whole page pixels they set.
  const double c11 = Axis1X, c12 = Axis2X, c21 = Axis1Y, c22 = Axis2Y;
  const double detC = c11 * c22 - c12 * c21;
  if (detC == 0) {
    // A template flat on a line has no such map: the page stays its pixels.
    net.EndMappedPicture(QImage(), QTransform(), {}, 0);
    return;
  }
  const double l11 = (vX * c22 - uX * c21) / detC, l12 = (uX * c11 - vX * c12) / detC;
  const double l21 = (vY * c22 - uY * c21) / detC, l22 = (uY * c11 - vY * c12) / detC;
  // The template box the loop reads: the corners of the face's box carried into the template.
  double sMinX = kFarOutside, sMinY = kFarOutside, sMaxX = -kFarOutside, sMaxY = -kFarOutside;
  for (const double y : {minY, maxY})
    for (const double x : {minX, maxX}) {
      const double a1 = (uY * x - uX * y) / det, a2 = (vX * y - vY * x) / det;
      const double sx = a1 * Axis1X + OriginX + a2 * Axis2X;
      const double sy = a1 * Axis1Y + OriginY + a2 * Axis2Y;
      sMinX = std::min(sMinX, sx);
      sMaxX = std::max(sMaxX, sx);
      sMinY = std::min(sMinY, sy);
      sMaxY = std::max(sMaxY, sy);
    }
  const auto clamp = [](double v) { return std::clamp(v, -kFarOutside, kFarOutside); };
  const QRect reads(QPoint(static_cast<int>(std::floor(clamp(sMinX))) - 1,
                           static_cast<int>(std::floor(clamp(sMinY))) - 1),
                    QPoint(static_cast<int>(std::ceil(clamp(sMaxX))) + 1,
                           static_cast<int>(std::ceil(clamp(sMaxY))) + 1));
  QPoint cut;
  const QImage pixels = TemplatePixels(source, reads, cut);
  const double shiftX = (minX + x0) - R(minX + x0), shiftY = (minY + y0) - R(minY + y0);
  // Template pixel i covers [i - 0.5, i + 0.5] about its own s = i; page pixel X covers
  // [X, X + 1] about X + 0.5.
  const double sx0 = cut.x() - 0.5 - OriginX, sy0 = cut.y() - 0.5 - OriginY;
  const QTransform placed(l11, l21, l12, l22, l11 * sx0 + l12 * sy0 + x0 - shiftX + 0.5,
                          l21 * sx0 + l22 * sy0 + y0 - shiftY + 0.5);
  std::vector<QPoint> outline;
  for (int i = 1; i < corners; ++i)
    outline.emplace_back(TexPolyX.Get(i), TexPolyY.Get(i));
  net.EndMappedPicture(pixels, placed, outline, net.ForeColor());
}

bool DrawFacePattern(int face, int32_t &patternLineColour) {
  // Preparing the pattern lays the face flat again through the shared lists and the work slot's
  // turning state; the unfolder's are kept around it.
  const int32_t savedListPos = PointListPos;
  const int16_t savedFace = PreviewSelectedFace;
  const int16_t savedAngleX = RotAngleX, savedAngleY = RotAngleY;
  PreviewSelectedFace = static_cast<int16_t>(face);
  PatternTarget = kTargetScratch;
  PrepareFaceForPattern();
  PatternPictureLoaded = 0;
  NetPatternPass = 1;
  ApplyFacePattern();
  NetPatternPass = 0;
  PreviewSelectedFace = savedFace;
  PointListPos = savedListPos;
  RotAngleX = savedAngleX;
  RotAngleY = savedAngleY;
  CurrentSolid = 0;
  patternLineColour = PatternLineColour;
  return PatternPictureLoaded == 1;
}

void MapPatternOntoNetFace() {
  MapPatternOntoNetFace(FaceMap.OriginX, FaceMap.OriginY, FaceMap.Axis1X, FaceMap.Axis1Y,
                        FaceMap.Axis2X, FaceMap.Axis2Y, FaceMap.Mode);
}
