/*
 * Paints a face's flat pattern picture into its polygon on the screen. PrepareFacePattern draws
 * the pattern into the scratch picture and has to run before MapFacePattern for the same face,
 * which loads the corner lists and has MapPatternOntoFace find a source pixel for each screen
 * pixel. If that sets PatternMapFailed and PatternEdgeFlag is 0, the pattern is prepared again in
 * screen shape and FillFaceWithPatternZ copies it one to one. Black source pixels are left
 * unpainted, and with FullMemoryMode at 1 both painters test and update ZBuffer.
 */
#include "view/pattern_fill.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "nets/net_state.h"
#include "patterns/face_template.h"
#include "patterns/pattern_picture.h"
#include "platform/basic.h"
#include "platform/picture.h"
#include "view/draw_target.h"
#include "view/face_style.h"
#include "view/view_state.h"

// Corner depths, index for index with TexPolyX and TexPolyY; the end of all three lists is marked
// in TexPolyX alone.
NetList<int32_t> TexPolyZ;
// Raised by the two painters, which do not clear it; MapFacePattern reads and clears it.
uint8_t PatternMapFailed = 0;

namespace {

constexpr int kMaxCorners = 17;
// A point at depth z lies z + 1000 from the eye, and its screen position is multiplied by (z +
// 1000) / 950 to get back to view space. At depth -50 the factor is 1.
constexpr double kEyeDistance = 1000;
constexpr double kScreenDistance = 950;
constexpr int kDepthBias = 4096;
// The determinants are cross products of two directions in the face and approach 0 as it is seen
// edge-on, where dividing by them would blow up the result.
constexpr double kMapMinDet = 12;
constexpr double kFillMinDet = 10;
constexpr double kMinEdge = 10;
// Only this much of the flat picture is read through the depth buffer.
constexpr int kFlatPictureSpan = 350;

long long R(double v) { return platform::RoundHalfEven(v); }

// Alpha is ignored. Black means both outside the face in the mask and nothing to paint in the
// pattern picture.
bool IsBlack(QRgb p) { return (p & 0xFFFFFF) == 0; }

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// The face's corners and the depth interpolation across its screen box.
struct FaceGeometry {
  int n = 0;
  int minX = 9999, maxX = -9999, minY = 9999, maxY = -9999;
  Vec3 c[kMaxCorners];
  Vec3 d1, d2;
  double det = 0;
  double zs = 0, dzx = 0, dzy = 0;
  // Set once there are at least three corners and k names one of them. det can still be 0, and
  // then zs, dzx and dzy stay 0, so callers test det as well.
  bool valid = false;

  // Takes two directions lying in the face: corner 0 to corner 2, and corner 1 to corner k. For a
  // four-cornered face with k = 3 these are the diagonals; k = 1 makes d2 zero and so det 0.
  void Edges(int k) {
    d1 = {c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z};
    d2 = {c[k].x - c[1].x, c[k].y - c[1].y, c[k].z - c[1].z};
    det = d2.y * d1.x - d2.x * d1.y;
  }
};

// Steps shared by both mappers: the screen box, the projected corners, the two edges and the
// depth at the box's lower left corner with its steps per pixel and per row.
FaceGeometry Geometry(int k) {
  FaceGeometry g;
  while (g.n < kMaxCorners && TexPolyX.Get(g.n) != kCornerListEnd)
    ++g.n;
  if (g.n < 3 || k < 0 || k >= g.n)
    return g;
  const double cx = ScreenCentre.X, cy = ScreenCentre.Y;
  const double zoom = ViewZoom == 0 ? 1 : ViewZoom;
  double minXu = 1e300, minYu = 1e300;
  for (int j = 0; j < g.n; ++j) {
    const int px = TexPolyX.Get(j), py = TexPolyY.Get(j);
    g.minX = std::min(g.minX, px);
    g.maxX = std::max(g.maxX, px);
    g.minY = std::min(g.minY, py);
    g.maxY = std::max(g.maxY, py);
    // Centre and zoom are undone and y is turned upwards: with the centre at 200 and a zoom of 2,
    // pixel column 260 becomes x = 30.
    g.c[j] = {(px - cx) / zoom, (cy - py) / zoom, static_cast<double>(TexPolyZ.Get(j))};
    minXu = std::min(minXu, g.c[j].x);
    minYu = std::min(minYu, g.c[j].y);
  }
  minXu = static_cast<double>(R(minXu));
  minYu = static_cast<double>(R(minYu));
  g.Edges(k);
  g.valid = true;
  if (g.det == 0)
    return g;
  // Solves corner = c[0] + u * d1 + v * d2 for the box's lower left corner and applies the same u
  // and v to the depths. That corner may lie outside the face, since the face's plane is simply
  // extended to it.
  const double u = ((minXu - g.c[0].x) * g.d2.y - (minYu - g.c[0].y) * g.d2.x) / g.det;
  const double v = ((minYu - g.c[0].y) * g.d1.x - (minXu - g.c[0].x) * g.d1.y) / g.det;
  g.zs = g.c[0].z + u * g.d1.z + v * g.d2.z + kEyeDistance;
  // Slopes of that plane, divided by zoom because one pixel spans 1 / zoom units. dzy belongs to a
  // step up the screen, which is why the painters run from maxY to minY.
  g.dzx = (g.d2.y * g.d1.z - g.d1.y * g.d2.z) / (g.det * zoom);
  g.dzy = (g.d1.x * g.d2.z - g.d2.x * g.d1.z) / (g.det * zoom);
  return g;
}

// The bias moves the range of distances that fits 16 bits: 1000 is stored as -3096, and distances
// beyond 36863 are held at 32767.
int16_t DepthValue(double d) {
  return static_cast<int16_t>(std::clamp<long long>(R(d - kDepthBias), -32768, 32767));
}

// The model view's size: both mappers cut their box to it. While the model window is not loaded
// the main window's canvas is cut to its own size instead.
void ViewSize(const DrawTarget *target, int &w, int &h) {
  const DrawTarget *view = ModelViewPicture();
  if (!view)
    view = target;
  w = view ? view->ScaleWidth() : 0;
  h = view ? view->ScaleHeight() : 0;
}

// Rows lie one after another, so x = 5, y = 2 with width 100 is entry 205. For a null result
// MapPatternOntoFace paints without a test, while FillFaceWithPatternZ skips the pixel.
int16_t *DepthEntry(int x, int y, int w) {
  const long long i = static_cast<long long>(y) * w + x;
  if (x < 0 || y < 0 || i < 0 || i >= static_cast<long long>(ZBuffer.size()))
    return nullptr;
  return &ZBuffer[static_cast<size_t>(i)];
}

// Writes one pixel of the target, through its pixels when it has them.
struct PixelWriter {
  // The target's pixels stay open for the writer's lifetime, so every return after its
  // construction closes them through the destructor.
  explicit PixelWriter(DrawTarget *t) : target(t), image(t ? t->BeginPixels() : nullptr) {}
  ~PixelWriter() {
    if (target && image)
      target->EndPixels();
  }
  void Set(int x, int y, QRgb p) {
    if (image) {
      if (image->valid(x, y))
        image->setPixel(x, y, p);
    } else if (target) {
      target->FilledBox(x, y, x, y, platform::RGB(qRed(p), qGreen(p), qBlue(p)));
    }
  }
  DrawTarget *target;
  QImage *image;
};

// The corners of TexPolyX/Y moved so their smallest x and y are 0, with the extent.
std::vector<QPoint> NormalisedPolygon(int &extentX, int &extentY) {
  // Corners at x = 40 and x = 100 become 0 and 60 with extent 60, the largest coordinate and not a
  // pixel count. The points are also left in LastFacePolygon for drawing the template in screen
  // shape.
  int n = 0, minX = 999, minY = 999;
  while (n < kMaxCorners && TexPolyX.Get(n) != kCornerListEnd) {
    minX = std::min(minX, TexPolyX.Get(n));
    minY = std::min(minY, TexPolyY.Get(n));
    ++n;
  }
  std::vector<QPoint> points;
  extentX = extentY = -9999;
  for (int j = 0; j < n && j < kLastFacePolygonSize; ++j) {
    const QPoint p(TexPolyX.Get(j) - minX, TexPolyY.Get(j) - minY);
    LastFacePolygon[j] = p;
    points.push_back(p);
    extentX = std::max(extentX, p.x());
    extentY = std::max(extentY, p.y());
  }
  return points;
}

// The face's mask: its screen polygon in white on black.
void DrawMask() {
  int ex, ey;
  const std::vector<QPoint> points = NormalisedPolygon(ex, ey);
  platform::Surface &mask = PatternMask();
  mask.SetSurfaceBackColor(0);
  mask.Cls();
  // Outline and fill are both white, so pixels on the border count as part of the face.
  mask.SetDrawForeColor(0xFFFFFF);
  mask.SetFillColor(0xFFFFFF);
  mask.SetFillStyle(platform::kFillSolid);
  mask.SetDrawWidth(1);
  mask.SetDrawStyle(platform::kStyleSolid);
  mask.Polygon(points);
}

void SaveSlotZero(std::vector<int16_t> &rows) {
  rows.resize(kSolidRows);
  for (int r = 0; r < kSolidRows; ++r)
    rows[static_cast<size_t>(r)] = SolidTable(0, r);
}
void RestoreSlotZero(const std::vector<int16_t> &rows) {
  for (int r = 0; r < kSolidRows; ++r)
    SolidTable(0, r) = rows[static_cast<size_t>(r)];
}

void SetViewFills(int32_t colour) {
  for (DrawTarget *t : {PreviewCanvasPicture(), ModelViewPicture()})
    if (t)
      t->SetFillColor(colour);
}

} // namespace

// Works backwards from the screen so that no holes appear: each pixel is taken into view space,
// expressed as amounts of the edges d1 and d2, and the same amounts of Axis1 and Axis2 are added
// to the origin in the flat picture.
void MapPatternOntoFace(int16_t &OriginX, int16_t &OriginY, double &Axis1X, double &Axis1Y,
                        double &Axis2X, double &Axis2Y, int16_t &Mode, int16_t &modelFace) {
  FaceGeometry g = Geometry(Mode);
  if (!g.valid || std::fabs(g.det) < kMapMinDet) {
    PatternMapFailed = 1;
    return;
  }
  // Back into view space, where the face is flat and the map to its template is affine.
  for (int j = 0; j < g.n; ++j) {
    // At depth 900 the factor is 2, so a corner projected at x = 30 lies at x = 60 in view space.
    const double f = (g.c[j].z + kEyeDistance) / kScreenDistance;
    g.c[j].x *= f;
    g.c[j].y *= f;
  }
  const Vec3 p0 = g.c[0];
  FaceGeometry view = g;
  // Only the edges and det are taken again from the view-space corners; the depth start and steps
  // in g remain those of the projection.
  view.Edges(Mode);
  if (std::fabs(view.det) < kMapMinDet) {
    PatternMapFailed = 1;
    return;
  }
  const Vec3 d1 = view.d1, d2 = view.d2;
  const double det = view.det;
  // Both edges nearly level, or both nearly upright, means the face is a sliver. A model face
  // leaves this to FillFaceWithPatternZ; a canvas face is mapped anyway, because that routine does
  // nothing when modelFace is 0.
  const bool edgeOn = (std::fabs(d1.y) < kMinEdge && std::fabs(d2.y) < kMinEdge) ||
                      (std::fabs(d1.x) < kMinEdge && std::fabs(d2.x) < kMinEdge);
  if (edgeOn) {
    PatternMapFailed = 1;
    if (modelFace != 0)
      return;
  }

  DrawTarget *target = modelFace != 0 ? ModelViewPicture() : PreviewCanvasPicture();
  if (!target)
    return;
  int viewW, viewH;
  ViewSize(target, viewW, viewH);
  // The mask was drawn from the uncut box's corner, so mask positions are counted from here and
  // not from the limited minX and minY.
  const int mx0 = g.minX, my0 = g.minY;
  const int minX = std::max(g.minX, 0), minY = std::max(g.minY, 0);
  const int maxX = std::min(g.maxX, viewW), maxY = std::min(g.maxY, viewH);
  PixelWriter out(target);
  const double cx = ScreenCentre.X, cy = ScreenCentre.Y;
  const double zoom = ViewZoom == 0 ? 1 : ViewZoom;
  const QImage &flat = PatternScratch().Image();
  const QImage &mask = PatternMask().Image();
  const bool depthTest = FullMemoryMode == 1;

  auto sourceOf = [&](int x, int y, double d, int &sx, int &sy) {
    // d already contains the eye distance, so this is the same factor that was applied to the
    // corners.
    const double f = d / kScreenDistance;
    const double rx = (x - cx) / zoom * f - p0.x, ry = (cy - y) / zoom * f - p0.y;
    const double a1 = (rx * d2.y - d2.x * ry) / det, a2 = (d1.x * ry - rx * d1.y) / det;
    const double fx = a1 * Axis1X + a2 * Axis2X, fy = a1 * Axis1Y + a2 * Axis2Y;
    // Written as a negated test so that NaN is refused too; the limit also keeps the conversion to
    // int in range.
    if (!(std::fabs(fx) < 1e6 && std::fabs(fy) < 1e6))
      return false;
    sx = OriginX + static_cast<int>(R(fx));
    sy = OriginY + static_cast<int>(R(fy));
    return true;
  };

  // The depth runs over the whole uncut box, row by row from the bottom, so a face cut by the
  // view's edge keeps the depths it would have in a larger view.
  double rowDepth = g.zs;
  for (int y = g.maxY; y >= g.minY; --y, rowDepth += g.dzy) {
    if (y > maxY || y < minY)
      continue;
    if (depthTest && y - my0 - 1 < 0)
      continue;
    // Columns cut off at the left still count: a box starting at -20 begins 20 depth steps in.
    double d = rowDepth + (minX - g.minX) * g.dzx;
    // Neighbouring screen pixels often fall on one source pixel, whose colour is then reused. The
    // starting values match no source position, as negative ones are rejected first.
    int lastSx = INT32_MIN, lastSy = INT32_MIN;
    QRgb lastColour = 0;
    for (int x = minX; x <= maxX; ++x, d += g.dzx) {
      int sx, sy;
      // Without the depth test the mask is not consulted either, so only the black surroundings in
      // the flat picture bound the face.
      if (!depthTest) {
        if (!sourceOf(x, y, d, sx, sy) || !flat.valid(sx, sy))
          continue;
        const QRgb p = flat.pixel(sx, sy);
        if (!IsBlack(p))
          out.Set(x, y, p);
        continue;
      }
      const int mxp = x - mx0, myp = y - my0 - 1;
      if (!mask.valid(mxp, myp) || IsBlack(mask.pixel(mxp, myp)))
        continue;
      const int16_t q = DepthValue(d);
      // A pixel the depth buffer does not cover (the canvas drawn before any drawing of the model
      // view sized the buffer) is drawn without the test.
      int16_t *entry = DepthEntry(x, y, viewW);
      // Smaller values are nearer. An equal depth is refused, so the pixel painted first stays.
      if (entry && *entry <= q)
        continue;
      if (!sourceOf(x, y, d, sx, sy))
        continue;
      if (sx < 0 || sy < 0 || sx >= kFlatPictureSpan || sy >= kFlatPictureSpan)
        continue;
      QRgb p;
      if (sx == lastSx && sy == lastSy && !IsBlack(lastColour)) {
        p = lastColour;
      } else {
        if (!flat.valid(sx, sy))
          continue;
        p = flat.pixel(sx, sy);
        lastSx = sx;
        lastSy = sy;
        lastColour = p;
      }
      if (IsBlack(p))
        continue;
      // The depth is stored only after the black test, so an unpainted pixel does not hide a face
      // drawn later behind it.
      if (entry)
        *entry = q;
      out.Set(x, y, p);
    }
  }
}

// Copies the scratch picture without any mapping, so it must already hold the pattern in the
// face's screen shape with the box's top left corner at 0, 0. The unnamed origin and axes are not
// needed for that.
void FillFaceWithPatternZ(int16_t &, int16_t &, double &, double &, double &, double &,
                          int16_t &Mode, int16_t &modelFace) {
  if (modelFace == 0)
    return;
  DrawTarget *target = ModelViewPicture();
  if (!target)
    return;
  int w, h;
  ViewSize(target, w, h);
  const QImage &flat = PatternScratch().Image();
  FaceGeometry g = Geometry(Mode);
  if (!g.valid) {
    PatternMapFailed = 1;
    return;
  }
  const bool depthTest = FullMemoryMode == 1;
  // Depth steps from a tiny det are unusable, but they matter only when depths are compared.
  if (depthTest && std::fabs(g.det) < kFillMinDet) {
    PatternMapFailed = 1;
    return;
  }
  PixelWriter out(target);
  double rowDepth = g.zs;
  for (int y = g.maxY; y >= g.minY; --y, rowDepth += g.dzy) {
    if (y < 0 || y >= h)
      continue;
    // No left-hand correction is needed here, because the column loop starts at the uncut minX.
    double d = rowDepth;
    for (int x = g.minX; x <= g.maxX; ++x, d += g.dzx) {
      if (x <= 0 || x >= w)
        continue;
      int16_t *entry = nullptr;
      int16_t q = 0;
      if (depthTest) {
        q = DepthValue(d);
        entry = DepthEntry(x, y, w);
        if (!entry || *entry <= q)
          continue;
      }
      const int sx = x - g.minX, sy = y - g.minY;
      if (!flat.valid(sx, sy))
        continue;
      const QRgb p = flat.pixel(sx, sy);
      if (IsBlack(p))
        continue;
      out.Set(x, y, p);
      if (entry)
        *entry = q;
    }
  }
}

void PrepareFacePattern(const PatternPathFace &face) {
  // These variables are borrowed to make the routines below work on this face, and are put back at
  // the end. PatternTarget, FaceWithoutPattern, PatternPictureLoaded and PatternEdgeFlag are not
  // restored; MapFacePattern follows on from them.
  const int16_t keepFace = PreviewSelectedFace, keepSolid = CurrentSolid;
  const int32_t keepPos = PointListPos;
  const int16_t keepAngleX = RotAngleX, keepAngleY = RotAngleY;
  // Laying the face flat rebuilds the work slot; the editor's work there is kept.
  std::vector<int16_t> slotZero;
  SaveSlotZero(slotZero);

  PreviewSelectedFace = static_cast<int16_t>(face.face);
  CurrentSolid = PatternSolidOverrideSlot = static_cast<int16_t>(face.slot);
  PatternTarget = kTargetScratch;
  PatternSolidOverride = 1;
  PatternEdgeFlag = 0;
  FaceWithoutPattern = face.withoutPattern ? 1 : 0;
  FlattenFaceForModelPattern();
  PatternPictureLoaded = 0;
  PatternLineColourCur = FaceFillColour;
  NetPatternPass = 1;
  // A face without a pattern is reported as loaded, since MapFacePattern maps the flat picture
  // only when this is 1.
  if (FaceWithoutPattern == 1)
    PatternPictureLoaded = 1;
  else
    ApplyFacePattern();
  NetPatternPass = 0;
  if (PatternPictureLoaded == 1 && (FaceFillColour == kDefaultFaceColour || PatternEdgeFlag != 0))
    SetViewFills(PatternLineColour);

  PatternSolidOverride = 0;
  RestoreSlotZero(slotZero);
  PreviewSelectedFace = keepFace;
  CurrentSolid = keepSolid;
  PointListPos = keepPos;
  RotAngleX = keepAngleX;
  RotAngleY = keepAngleY;
  PatternLineColourCur = 0;
}

// False means that no template was made. True does not promise that anything was painted, as the
// face may have no loaded picture or be hidden.
bool MapFacePattern(const PatternPathFace &face) {
  if (!ModelTemplateMade) {
    FaceWithoutPattern = 0;
    PatternTarget = 0;
    return false;
  }
  PatternTarget = kTargetScratch;
  // Further corners are dropped, which leaves index n for the end mark that the counting loops
  // look for.
  const int n = std::min(face.count, kMaxCorners);
  for (int j = 0; j < n; ++j) {
    TexPolyX[j] = face.corners[j].x();
    TexPolyY[j] = face.corners[j].y();
    TexPolyZ[j] = face.depths ? face.depths[j] : 0;
  }
  TexPolyX[n] = kCornerListEnd;
  int16_t modelFace = face.modelFace ? 1 : 0;
  // The mask is drawn from the TexPoly lists, so they must be filled by now.
  if (FullMemoryMode != 0)
    DrawMask();
  if (PatternPictureLoaded == 1)
    MapPatternOntoFace(ModelFaceMap.OriginX, ModelFaceMap.OriginY, ModelFaceMap.Axis1X,
                       ModelFaceMap.Axis1Y, ModelFaceMap.Axis2X, ModelFaceMap.Axis2Y,
                       ModelFaceMap.Mode, modelFace);
  if (PatternMapFailed == 1) {
    PatternMapFailed = 0;
    if (PatternEdgeFlag == 0) {
      // The face's template drawn in screen space instead, copied behind the depth test.
      int extentX, extentY;
      const std::vector<QPoint> points = NormalisedPolygon(extentX, extentY);
      // Polygon, box and count have to be set before PrepareFacePattern draws the template in
      // screen space; four corners give a count of 104. It goes back to 0 below so that the next
      // face is laid out normally.
      LastFacePolygonCount = static_cast<int16_t>(points.size() + 100);
      FlatFaceBoxW = static_cast<int16_t>(extentX);
      FlatFaceBoxH = static_cast<int16_t>(extentY);
      PatternTarget = kTargetScratch;
      PrepareFacePattern(face);
      FillFaceWithPatternZ(ModelFaceMap.OriginX, ModelFaceMap.OriginY, ModelFaceMap.Axis1X,
                           ModelFaceMap.Axis1Y, ModelFaceMap.Axis2X, ModelFaceMap.Axis2Y,
                           ModelFaceMap.Mode, modelFace);
      LastFacePolygonCount = 0;
      // A failure of the fill itself has no further fallback and must not be taken for a failure
      // of the next face.
      PatternMapFailed = 0;
    }
  }
  FaceWithoutPattern = 0;
  PatternTarget = 0;
  return true;
}
