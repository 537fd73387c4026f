// The face engine's entry, its shared arithmetic (turning, perspective, rounding) and the transform
// passes.
#include "view/face_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "platform/basic.h"
#include "platform/input.h"
#include "view/draw_target.h"

namespace {
// Adds a polygon-start mark to a projected x in the marked form.
int32_t Marked(int32_t x) {
  return x == 0 ? kFirstCornerMark : x + (x > 0 ? 1 : -1) * kFirstCornerMark;
}

void BeginScreenLists(size_t n) {
  ScreenX.clear();
  ScreenY.clear();
  ScreenZ.clear();
  ScreenFlags.clear();
  ScreenX.reserve(n + 1);
  ScreenY.reserve(n + 1);
  ScreenZ.reserve(n + 1);
  ScreenFlags.reserve(n + 1);
}

void PushScreen(int32_t X, int32_t Y, int z, bool start, bool inView) {
  ScreenX.push_back(start ? Marked(X) : X);
  ScreenY.push_back(Y);
  ScreenZ.push_back(platform::ToInt16Checked(z));
  ScreenFlags.push_back((start ? kScreenStart : 0) | (inView ? 0 : kScreenNoView));
}

void EndScreenLists() {
  ScreenX.push_back(kListEnd);
  ScreenY.push_back(0);
  ScreenZ.push_back(0);
  ScreenFlags.push_back(0);
}
} // namespace

TurnFactors CurrentTurnFactors() {
  return {platform::SinDeg(RenderAngleX), platform::CosDeg(RenderAngleX),
          platform::SinDeg(RenderAngleY), platform::CosDeg(RenderAngleY)};
}

void TurnByFactors(const TurnFactors &f, int &x, int &y, int &z) {
  // About the vertical axis first, then about the horizontal one; every intermediate is rounded
  // before it is used again.
  const int x1 = platform::RoundToInt(double(f.cY) * x - double(f.sY) * z);
  const int z1 = platform::RoundToInt(double(f.sY) * x + double(f.cY) * z);
  const int y2 = platform::RoundToInt(double(f.cX) * y - double(f.sX) * z1);
  const int z2 = platform::RoundToInt(double(f.sX) * y + double(f.cX) * z1);
  x = x1;
  y = y2;
  z = z2;
}

bool Perspective(int x, int y, int z, int32_t &X, int32_t &Y) {
  const int d = z + 1000;
  if (d <= 1) {
    // At or behind the eye there is no picture of the point.
    X = 0;
    Y = 0;
    return false;
  }
  X = platform::RoundToInt(950.0 * x / d);
  Y = platform::RoundToInt(950.0 * y / d);
  return true;
}

void TurnFaceList(FaceList &list) {
  const TurnFactors f = CurrentTurnFactors();
  for (ViewPoint &p : list) {
    int x = p.x, y = p.y, z = p.z;
    TurnByFactors(f, x, y, z);
    p.x = x;
    p.y = y;
    p.z = z;
  }
}

void ProjectFaceList(const FaceList &list) {
  BeginScreenLists(list.size());
  for (const ViewPoint &p : list) {
    int32_t X, Y;
    const bool inView = Perspective(p.x, p.y, p.z, X, Y);
    PushScreen(X, Y, p.z, p.mark != kNoMark, inView);
  }
  EndScreenLists();
}

void ProjectShadowList(const FaceList &list) {
  // Every face dropped straight down onto the ground plane, then seen like the model.
  const TurnFactors f = CurrentTurnFactors();
  BeginScreenLists(list.size());
  for (const ViewPoint &p : list) {
    int x = p.x, y = ShadowGroundY, z = p.z;
    TurnByFactors(f, x, y, z);
    int32_t X, Y;
    const bool inView = Perspective(x, y, z, X, Y);
    PushScreen(X, Y, z, p.mark != kNoMark, inView);
  }
  EndScreenLists();
}

void FaceListFromMarked(const int16_t *list, int maxPoints, FaceList &out) {
  out.clear();
  if (!list)
    return;
  for (int i = 0; i < maxPoints; ++i) {
    int x = list[3 * i];
    if (x == kListEnd)
      break;
    uint8_t mark = kNoMark;
    if (std::abs(x) >= kFirstCornerMark) {
      x -= (x > 0 ? 1 : -1) * kFirstCornerMark;
      mark = kFaceStart;
    }
    out.push_back({x, list[3 * i + 1], list[3 * i + 2], mark});
  }
}

FaceList FaceListFromMarked(const int16_t *list, int maxPoints) {
  FaceList out;
  FaceListFromMarked(list, maxPoints, out);
  return out;
}

void RenderFaces(int pass, int target) {
  if (ViewZoom == 0.0f)
    ViewZoom = 1.0f;
  const int32_t start = PointListPos;
  FaceList &list = start >= kCopyOffset ? ViewFacesCopy : ViewFaces;
  // The passes that read a face list leave the cursor on its end, as a list cursor would.
  auto leaveCursor = [&] { PointListPos = start + 3 * static_cast<int32_t>(list.size()); };
  switch (pass) {
  case kPassTurn:
    TurnFaceList(list);
    leaveCursor();
    break;
  case kPassProject:
    ProjectFaceList(list);
    leaveCursor();
    break;
  case kPassProjectPreview: {
    FaceList turned = FaceListFromMarked(&VertexList[kTurnedListOffset],
                                         (kVertexListSize - kTurnedListOffset) / 3);
    TurnFaceList(turned);
    ProjectFaceList(turned);
    PointListPos = kTurnedListOffset + 3 * static_cast<int32_t>(turned.size());
    break;
  }
  case kPassPaint:
    PaintFaces(target);
    break;
  case kPassShadowProject:
    ProjectShadowList(list);
    leaveCursor();
    break;
  case kPassShadowPaint:
    if (target == kTargetModelView)
      PaintShadow(ModelViewPicture());
    break;
  case kPassSection:
    CutSection(list, SectionPicture());
    leaveCursor();
    break;
  case kPassDxf:
    WriteDxfFaces(list);
    leaveCursor();
    break;
  default:
    break;
  }
}

namespace {
int32_t Unmarked(size_t i) {
  const int32_t x = ScreenX[i];
  if (ScreenFlags[i] & kScreenStart)
    return x - (x >= 0 ? 1 : -1) * kFirstCornerMark;
  return x;
}
} // namespace

void SyncScreenFlags() {
  if (ScreenY.size() < ScreenX.size())
    ScreenY.resize(ScreenX.size(), 0);
  if (ScreenZ.size() < ScreenX.size())
    ScreenZ.resize(ScreenX.size(), 0);
  if (ScreenFlags.size() == ScreenX.size())
    return;
  ScreenFlags.assign(ScreenX.size(), 0);
  for (size_t i = 0; i + 1 < ScreenX.size(); ++i)
    if (std::abs(ScreenX[i]) >= kFirstCornerMark)
      ScreenFlags[i] = kScreenStart;
}

void CalcModelPolygonWindings() {
  SyncScreenFlags();
  PolyWinding.clear();
  const size_t end = ScreenX.empty() ? 0 : ScreenX.size() - 1; // the end marker
  size_t s = 0;
  std::vector<PlaneCorner> local;
  // A list whose first point is marked begins with an empty polygon, as the painting pass counts
  // it; it takes an entry of its own so the facings stay in step with the polygons.
  if (end > 0 && (ScreenFlags[0] & kScreenStart))
    PolyWinding.push_back(1);
  while (s < end) {
    // One polygon: its first point, then up to 28 more up to the next start.
    local.clear();
    size_t i = s;
    local.push_back({Unmarked(i), ScreenY[i]});
    for (++i; i < end && !(ScreenFlags[i] & kScreenStart) && local.size() < 29; ++i)
      local.push_back({ScreenX[i], ScreenY[i]});
    while (i < end && !(ScreenFlags[i] & kScreenStart))
      ++i;
    const PlaneCorner first = local.front();
    const PlaneCorner last = local.back();
    if (local.size() == 1 || std::abs(last.x - first.x) > 1 || std::abs(last.y - first.y) > 1)
      local.push_back(first);
    const int count = static_cast<int>(local.size());
    const int n = std::min(count - 1, 19);
    PolyWinding.push_back(CornerRunIsCounterClockwise(local.data(), count, n) ? -1 : 1);
    s = i;
  }
}
