#include "patterns/face_template.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "nets/flatten.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "patterns/tablet.h"
#include "patterns/ttest.h"
#include "platform/basic.h"
#include "platform/picture.h"
#include "ui/messages.h"
#include "view/model_window.h"

FaceMapType FaceMap;
ModelFaceMapType ModelFaceMap;
int16_t FlatFaceBoxW = 0, FlatFaceBoxH = 0;
int16_t TileStartX = 0, TileStartY = 0;
TemplatePointType TemplateMax, TemplateMin, TabletPatternOrigin;
int32_t TabletFaceColour = -1;
QPoint LastFacePolygon[kLastFacePolygonSize];
int16_t LastFacePolygonCount = 0;
int16_t FaceWithoutPattern = 0;
bool ModelTemplateMade = false;

namespace {

constexpr int kEdgeAngleEntries = 18;
constexpr int kMaxAxisCandidates = 16;
constexpr int kMaxTemplateCorners = 18;
constexpr int32_t kFaceMapMinArea = 66499;
constexpr int32_t kModelFaceMapMinArea = 36499;
constexpr int32_t kMemoryModeOutline = 50 << 16; // RGB(0, 0, 50)
constexpr int kTemplateMargin = 5;

// The position window's template lives here (the net mapper reads it while the window is hidden);
// the window shows a copy of it.
platform::Bitmap g_previewTemplate(1, 1, platform::kBlack);

// The flattened face at FlatFaces[0] as template corners (closing copy included).
TemplateCorners FlatCorners() {
  TemplateCorners corners;
  for (int i = 0; FlatFaces.Get(i) != kCornerListEnd && i + 2 < FlatFaces.Size(); i += 3)
    corners.emplace_back(FlatFaces.Get(i + 1), FlatFaces.Get(i + 2));
  return corners;
}

// Writes corner positions back into FlatFaces (the same count).
void StoreFlatCorners(const TemplateCorners &corners) {
  for (size_t k = 0; k < corners.size(); ++k) {
    FlatFaces[static_cast<int>(3 * k + 1)] = platform::ToInt16Checked(corners[k].x());
    FlatFaces[static_cast<int>(3 * k + 2)] = platform::ToInt16Checked(corners[k].y());
  }
}

void FlattenListedFace() {
  PointListPos = 0;
  FlatFacesPos = 0;
  FlattenFace();
}

int Sign(long long v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Which way the faces of the prepared solid in slot 0 run: the sign of its volume summed over its
// faces as they are listed. Neighbouring faces hold their shared edge in opposite directions, so
// every face runs the same way round seen from outside: with a negative volume each face's
// right-hand normal points into the solid, and the face, seen from outside in the views (x to the
// right, y up, z away from the eye), runs counter-clockwise. 0 when it cannot be told.
int SolidSense(int faceCount) {
  // One walk over the face records (faces follow each other), reading the corners straight from
  // the slot: this runs for every face of every patterned drawing.
  int p = FindFaceRecord(0, 0);
  if (p < 0)
    return 0;
  long long six = 0;
  for (int f = 0; f < faceCount; ++f) {
    const int n = p <= kLastSolidRow ? SolidTable(0, p) : kFaceListEnd;
    if (n == kFaceListEnd || n <= 0 || p + FaceRecordLength(n) - 1 > kLastSolidRow)
      return 0;
    long long first[3] = {}, previous[3] = {}, corner[3] = {};
    for (int c = 0; c < n; ++c) {
      const int row = kRowFirstVertex + 3 * (SolidTable(0, p + 1 + c) - 1);
      if (row < kRowFirstVertex || row + 2 > kLastSolidRow)
        return 0;
      for (int i = 0; i < 3; ++i)
        corner[i] = SolidTable(0, row + i);
      if (c == 0)
        std::copy(corner, corner + 3, first);
      if (c >= 2) // the fan of triangles from the first corner
        six += first[0] * (previous[1] * corner[2] - previous[2] * corner[1]) +
               first[1] * (previous[2] * corner[0] - previous[0] * corner[2]) +
               first[2] * (previous[0] * corner[1] - previous[1] * corner[0]);
      std::copy(corner, corner + 3, previous);
    }
    p += FaceRecordLength(n);
  }
  return Sign(six);
}

// Whether the template's upward direction (towards its top edge) runs downwards in the solid, by
// the corners' heights in the solid. A face that lies level (its heights do not change upwards on
// the template) keeps its template as it is.
bool UpRunsDown(const TemplateCorners &corners, const std::vector<int> &heights) {
  const size_t n = std::min(corners.size(), heights.size());
  if (n < 3)
    return false;
  // The corner farthest from the line of the first edge spans the face with it.
  const QPoint o = corners[0], e = corners[1] - o;
  size_t k = 2;
  long long det = 0;
  for (size_t j = 2; j < n; ++j) {
    const QPoint d = corners[j] - o;
    const long long c =
        static_cast<long long>(e.x()) * d.y() - static_cast<long long>(e.y()) * d.x();
    if (std::llabs(c) > std::llabs(det)) {
      det = c;
      k = j;
    }
  }
  if (det == 0)
    return false;
  // The height over the template is h(x, y) = a x + b y + c; b is its change per pixel down.
  const QPoint d = corners[k] - o;
  const double h1 = heights[1] - heights[0], hk = heights[k] - heights[0];
  const double b = (e.x() * hk - d.x() * h1) / static_cast<double>(det);
  constexpr double kLevel = 0.05; // a slope of less than 3 degrees counts as level
  return b > kLevel;
}

// Twice the signed area of template corners in picture pixels (y down): negative when they run
// counter-clockwise as the picture is shown.
long long TemplateArea(const TemplateCorners &corners) {
  long long a = 0;
  for (size_t k = 0; k + 1 < corners.size(); ++k)
    a += static_cast<long long>(corners[k].x()) * corners[k + 1].y() -
         static_cast<long long>(corners[k + 1].x()) * corners[k].y();
  return a;
}

// Lays face PreviewSelectedFace of slot `solid` flat into FlatFaces, turned and moved so that
// its box starts at (0, 0). Leaves CurrentSolid at 0 and the box minimum in `minimum`.
bool LayFaceFlat(int solid, TemplatePointType &minimum, TemplatePointType &maximum) {
  CurrentSolid = static_cast<int16_t>(solid);
  RotAngleX = SolidTable(solid, kRowTwistX);
  RotAngleY = SolidTable(solid, kRowTwistY);
  PrepareSolidGeometry();
  CurrentSolid = 0;
  const int faceCount = SolidTable(0, kRowFaceCount);
  const int face = PreviewSelectedFace;
  if (face < 0 || face >= faceCount)
    return false;
  const int sense = SolidSense(faceCount);

  // The directions of the front cap's edges tell which side faces lie mirrored.
  int16_t edgeAngle[kEdgeAngleEntries + 1] = {};
  PointListPos = 0;
  if (!GetFaceVertexList(0))
    return false;
  FlattenListedFace();
  const TemplateCorners cap = FlatCorners();
  for (size_t k = 1; k < cap.size(); ++k) {
    if (k <= kEdgeAngleEntries)
      edgeAngle[k] = static_cast<int16_t>(platform::RoundToInt(
          DirectionAngle(cap[k - 1].x(), cap[k - 1].y(), cap[k].x(), cap[k].y())));
    if (k >= kEdgeAngleEntries)
      ShowMessage(kMsgTooManyCapEdges);
  }

  PointListPos = 0;
  if (!GetFaceVertexList(face))
    return false;
  std::vector<int> heights; // each corner's y in the solid
  for (int i = 0; i + 1 < PointListPos; i += 4)
    heights.push_back(VertexList[i + 1]);
  const bool isCap = face == 0 || face == faceCount - 1;
  const int16_t theta = isCap ? FirstEdgeAngle() : 0;
  FlattenListedFace();
  TemplateCorners corners = FlatCorners();
  if (corners.empty())
    return false;

  if (!isCap && face <= kEdgeAngleEntries && edgeAngle[face] >= 180)
    for (QPoint &p : corners)
      p.setY(-p.y());
  if (isCap) {
    const float a = static_cast<float>(-theta * platform::kDegreeFactor);
    const float c = std::cos(a), s = std::sin(a);
    for (QPoint &p : corners) {
      const double x = p.x(), y = p.y();
      p = QPoint(platform::RoundToInt(x * c - y * s), platform::RoundToInt(x * s + y * c));
    }
  }
  minimum = {1000, 1000};
  maximum = {-1000, -1000};
  for (const QPoint &p : corners) {
    maximum.X = static_cast<int16_t>(std::max<int>(maximum.X, p.x()));
    maximum.Y = static_cast<int16_t>(std::max<int>(maximum.Y, p.y()));
    minimum.X = static_cast<int16_t>(std::min<int>(minimum.X, p.x()));
    minimum.Y = static_cast<int16_t>(std::min<int>(minimum.Y, p.y()));
  }
  for (QPoint &p : corners)
    p -= QPoint(minimum.X, minimum.Y);
  FlatFaceBoxW = static_cast<int16_t>(maximum.X - minimum.X);
  FlatFaceBoxH = static_cast<int16_t>(maximum.Y - minimum.Y);
  TileStartX = static_cast<int16_t>(corners[0].x());
  TileStartY = static_cast<int16_t>(corners[0].y());
  // A template shows the face as it is seen from outside by someone standing upright, or whatever
  // is painted or placed on it comes out mirrored or upside down on the model and on the net.
  // Laid flat as above, the back cap shows from inside (it is laid by its normal, as seen through
  // the solid from the front), and so does a side face mirrored above; a side face may also lie
  // upside down, as its first edge runs along the depth and its sides lie as they turn from it.
  // Such a template is turned over or round inside its box: the box and the tiles' starting
  // point stay where they were, so a picture placed or painted on the face (its offset is kept
  // against the box) shows in the same place of the box as before, now the right way up and round.
  if (sense != 0 && Sign(TemplateArea(corners)) == -sense)
    for (QPoint &p : corners)
      p.setX(FlatFaceBoxW - p.x());
  if (UpRunsDown(corners, heights))
    for (QPoint &p : corners)
      p = QPoint(FlatFaceBoxW - p.x(), FlatFaceBoxH - p.y());
  StoreFlatCorners(corners);
  return true;
}

// A triangle: the fourth corner is the closing copy of the first, or there is none.
bool IsTriangle(const TemplateCorners &c) { return c.size() < 4 || c[3] == c[0]; }

int32_t Cross(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return static_cast<int32_t>(
      std::llabs(static_cast<long long>(ax) * by - static_cast<long long>(ay) * bx));
}

QPoint Corner(const TemplateCorners &c, size_t k) { return k < c.size() ? c[k] : QPoint(); }

void DrawTemplate(platform::Surface &s, const TemplateCorners &corners, int32_t fill,
                  int penWidth = 1, int32_t outline = platform::kBlack) {
  s.SetFillStyle(platform::kFillSolid);
  s.SetFillColor(fill);
  s.SetDrawForeColor(outline);
  s.SetDrawWidth(penWidth);
  s.SetDrawStyle(platform::kStyleSolid);
  const size_t n = std::min<size_t>(corners.size(), kMaxTemplateCorners);
  s.Polygon(corners.data(), static_cast<int>(n));
}

void FillBlack(platform::Surface &s) {
  s.Image().fill(Qt::black);
  s.Changed();
}

// The preview window takes the template's size plus a margin; its picture is cleared.
void SizePreviewTemplate() {
  const int w = FlatFaceBoxW + kTemplateMargin, h = FlatFaceBoxH + kTemplateMargin;
  platform::Surface &s = PatternTargetSurface(kTargetPreviewWindow);
  s.ResizeImage(std::max(w, 1), std::max(h, 1));
  s.Cls();
  auto &holder = platform::Holder<ttest>();
  if (holder.IsLoaded()) {
    ttest &window = *holder.Peek();
    window.Move(window.Left(), window.Top(),
                window.Width() - window.ScaleWidth() + platform::PixelsToTwips(w),
                window.Height() - window.ScaleHeight() + platform::PixelsToTwips(h));
  }
}

// The corner that sets a face map's second axis: among the candidates from corner `first` to
// `last` (at most kMaxAxisCandidates of them), the first whose area with the first axis is above
// `enough`; failing that, the one of largest area above `floor`, the earlier one on a tie (corner
// 2 when none is). `found` tells whether a corner was above `enough`.
template <typename Area>
size_t SecondAxisCorner(size_t first, size_t last, long long enough, long long floor, Area area,
                        bool &found) {
  size_t best = 2;
  long long bestArea = floor;
  found = false;
  for (size_t j = first; j <= last && j < first + kMaxAxisCandidates; ++j) {
    const long long a = area(j);
    if (a > enough) {
      found = true;
      return j;
    }
    if (a > bestArea) {
      bestArea = a;
      best = j;
    }
  }
  return best;
}

} // namespace

FaceMapType MakeFaceMap(const TemplateCorners &c) {
  FaceMapType map;
  const QPoint p0 = Corner(c, 0), p1 = Corner(c, 1);
  map.OriginX = static_cast<int16_t>(p0.x());
  map.OriginY = static_cast<int16_t>(p0.y());
  map.Axis1X = p1.x() - p0.x();
  map.Axis1Y = p1.y() - p0.y();
  size_t k = 2;
  if (!IsTriangle(c)) {
    const size_t last = c.size() - 2; // the last corner before the closing copy
    bool found = false;
    k = SecondAxisCorner(
        2, last, kFaceMapMinArea, -1,
        [&](size_t j) -> long long {
          const QPoint pj = c[j] - p0;
          return Cross(map.Axis1X, map.Axis1Y, pj.x(), pj.y());
        },
        found);
    if (!found && k >= 3 && c[k] == p0)
      k = 2;
  }
  const QPoint pk = Corner(c, k);
  map.Axis2X = pk.x() - p0.x();
  map.Axis2Y = pk.y() - p0.y();
  map.Mode = static_cast<int16_t>(k);
  return map;
}

ModelFaceMapType MakeModelFaceMap(const TemplateCorners &c) {
  ModelFaceMapType map;
  const QPoint p0 = Corner(c, 0), p1 = Corner(c, 1), p2 = Corner(c, 2);
  map.OriginX = static_cast<int16_t>(p0.x());
  map.OriginY = static_cast<int16_t>(p0.y());
  map.Axis1X = p2.x() - p0.x();
  map.Axis1Y = p2.y() - p0.y();
  size_t k = 2;
  if (!IsTriangle(c)) {
    const size_t last = c.size() - 1; // the closing copy is a candidate here
    bool found = false;
    k = SecondAxisCorner(
        3, last, kModelFaceMapMinArea, 0,
        [&](size_t j) -> long long {
          const QPoint d = c[j] - p1;
          return std::llabs(platform::RoundHalfEven(map.Axis1X * d.y() - map.Axis1Y * d.x()));
        },
        found);
    if (!found && k >= 3 && c[k] == p0)
      k = 0;
  }
  const QPoint pk = Corner(c, k);
  map.Axis2X = pk.x() - p1.x();
  map.Axis2Y = pk.y() - p1.y();
  map.Mode = static_cast<int16_t>(k);
  return map;
}

platform::Surface &PatternScratch() { return TheModel().Bpic; }
platform::Surface &PatternMask() { return TheModel().Bpic2; }

platform::Surface &PatternTargetSurface(int16_t target) {
  if (target == kTargetPreviewWindow)
    return g_previewTemplate;
  if (target == kTargetTablet)
    return TheTablet().P2;
  return PatternScratch();
}

void PrepareFaceForPattern() {
  const int selected = SelectedSolidSlot();
  if (PatternSolid == 0 && selected == 0)
    return;
  const int solid = PatternSolid > 0 ? PatternSolid : selected;
  if (!LayFaceFlat(solid, TemplateMin, TemplateMax)) {
    CurrentSolid = 0;
    return;
  }
  if (PatternTarget == kTargetTablet)
    TabletPatternOrigin = {static_cast<int16_t>(-TemplateMin.X),
                           static_cast<int16_t>(-TemplateMin.Y)};
  SizePreviewTemplate();
  const TemplateCorners corners = FlatCorners();
  FaceMap = MakeFaceMap(corners);

  platform::Surface &s = PatternTargetSurface(PatternTarget);
  if (PatternTarget == kTargetTablet) {
    DrawTemplate(s, corners, TabletFaceColour < 0 ? platform::kWhite : TabletFaceColour);
    s.SetFillStyle(platform::kFillTransparent);
  } else if (PatternTarget == kTargetPreviewWindow) {
    DrawTemplate(s, corners, platform::kWhite);
    s.SetFillStyle(platform::kFillTransparent);
  } else {
    FillBlack(s);
    DrawTemplate(s, corners, platform::kWhite);
  }
}

void FlattenFaceForModelPattern() {
  TemplateCorners corners;
  bool screenPolygon = false;
  if (LastFacePolygonCount >= 100) {
    const int n = std::min(LastFacePolygonCount - 100, kMaxAxisCandidates);
    corners.assign(LastFacePolygon, LastFacePolygon + std::max(n, 0));
    screenPolygon = true;
  } else {
    const int16_t keep = CurrentSolid;
    int solid = CurrentSolid;
    if (solid == 0)
      solid = SelectedSolidSlot();
    TemplatePointType minimum, maximum;
    const bool flat = solid >= 0 && solid < kSolidSlots && LayFaceFlat(solid, minimum, maximum);
    CurrentSolid = keep;
    if (!flat) {
      // No template: nothing stale may be mapped onto this face.
      FillBlack(PatternScratch());
      ModelTemplateMade = false;
      return;
    }
    corners = FlatCorners();
    ModelFaceMap = MakeModelFaceMap(corners);
  }

  platform::Surface &s = PatternScratch();
  FillBlack(s);
  int32_t fill = platform::kWhite, outline = platform::kBlack;
  int penWidth = 1;
  if (NetPatternsOff == 1 && NetColoursOff == 0)
    fill = FaceFillColour;
  if (FullMemoryMode == 1) {
    penWidth = screenPolygon ? 1 : 2;
    outline = kMemoryModeOutline;
    if (FaceWithoutPattern == 1 || NetPatternsOff == 1)
      fill = FaceFillColour;
  }
  DrawTemplate(s, corners, fill, penWidth, outline);
  s.SetDrawWidth(1);
  s.SetFillStyle(platform::kFillSolid);
  PatternTarget = kTargetScratch;
  ModelTemplateMade = true;
}
