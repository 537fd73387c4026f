#include "patterns/net_face_patterns.h"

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
