// The painting passes: the projected faces in list order with their styles and pick polygons, and
// the shadow.
#include <algorithm>
#include <cstdlib>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "view/draw_target.h"
#include "view/face_engine.h"
#include "view/face_picking.h"
#include "view/face_style.h"
#include "view/pattern_fill.h"

bool PaintFrameLines = false;

namespace {
int32_t UnmarkedX(size_t i) {
  const int32_t x = ScreenX[i];
  if (ScreenFlags[i] & kScreenStart)
    return x - (x >= 0 ? 1 : -1) * kFirstCornerMark;
  return x;
}

QPoint Pixel(size_t i) {
  return QPoint(platform::RoundToInt(ScreenCentre.X + double(ViewZoom) * UnmarkedX(i)),
                platform::RoundToInt(ScreenCentre.Y - double(ViewZoom) * ScreenY[i]));
}

// A pixel coordinate in the 16-bit pick form; held inside the range, and x below the 5000 that
// closes a polygon there, so an off-screen corner is never read as anything but a corner.
int16_t PickX(int v) { return static_cast<int16_t>(std::clamp(v, -32768, kFirstCornerMark - 1)); }
int16_t PickY(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Walks the screen lists polygon by polygon: polygon 0 starts at index 0 whether or not that point
// is marked, every further polygon at a marked point.
template <typename F> void ForEachPolygon(F &&f) {
  SyncScreenFlags();
  std::vector<QPoint> corners;
  std::vector<int16_t> depths;
  bool inView = true;
  int k = 0;
  const size_t n = ScreenX.size();
  for (size_t i = 0; i < n; ++i) {
    const bool end = ScreenX[i] == kListEnd && i + 1 == n;
    if (end || (ScreenFlags[i] & kScreenStart)) {
      if (!f(k, corners, depths, inView))
        return;
      ++k;
      corners.clear();
      depths.clear();
      inView = true;
      if (end)
        return;
    }
    corners.push_back(Pixel(i));
    depths.push_back(ScreenZ[i]);
    if (ScreenFlags[i] & kScreenNoView)
      inView = false;
  }
}
} // namespace

void PaintFaces(int target) {
  DrawTarget *surface = target == kTargetCanvas      ? PreviewCanvasPicture()
                        : target == kTargetModelView ? ModelViewPicture()
                                                     : nullptr;
  std::vector<int16_t> &pick = target == kTargetCanvas ? PreviewPickPolys : ModelPickPolys;
  const bool frameLines = PaintFrameLines;
  if (CurrentSolid < 0)
    CurrentSolid = 0;
  if (FullMemoryMode == 1) {
    DrawTarget *mv = ModelViewPicture();
    const int w = mv ? mv->ScaleWidth() : 0, h = mv ? mv->ScaleHeight() : 0;
    ZBuffer.assign(static_cast<size_t>(w + 1) * (h + 1) + 2, 0);
  }
  BatchAbortCount = 0;
  // With the depth buffer the picture shows the nearest face at each pixel whatever the drawing
  // order (the faces are drawn nearest first then), so the pick list keeps each face's depth.
  const bool mapperDraws = DisplayMode == 2 && FullMemoryMode == 1 && !frameLines;
  const bool pickDepths = mapperDraws && target == kTargetModelView;
  if (!frameLines) {
    pick.clear();
    if (target == kTargetModelView)
      ModelPickDepths.clear();
  }
  size_t f = 0;
  bool aborted = false;

  ForEachPolygon([&](int k, const std::vector<QPoint> &corners, const std::vector<int16_t> &depths,
                     bool inView) {
    const int32_t id = f < ModelFaceIds.size() ? ModelFaceIds[f] : 0;
    const bool back = static_cast<size_t>(k) < PolyWinding.size() && PolyWinding[k] == -1;
    FaceStyle style;
    if (!frameLines)
      style = StyleFace(id, back);
    // A face with a corner at or behind the eye has no picture: not drawn, not pickable.
    if (!style.culled && inView) {
      // Escape stops a drawing of the model window at a patterned face; on the main window's
      // canvas the press is read and ignored.
      if (style.pattern && platform::EscapePressed() && target == kTargetModelView) {
        BatchAbortCount = 1;
        aborted = true;
        return false;
      }
      // With the depth buffer the pattern mapper paints every front face itself.
      const int count = static_cast<int>(corners.size());
      const PatternPathFace patterned{
          style.slot,    style.face, style.modelFace, style.withoutPattern, corners.data(),
          depths.data(), count};
      if (style.pattern)
        PrepareFacePattern(patterned);
      if (surface && !mapperDraws)
        surface->Polygon(corners.data(), count);
      const bool painted = style.pattern && MapFacePattern(patterned);
      if (surface && mapperDraws && !painted)
        surface->Polygon(corners.data(), count);
      if (painted) {
        if (target == kTargetModelView)
          platform::DoEvents();
        // A highlighted outline is drawn again over the pattern.
        if (style.wide && surface) {
          const int keep = surface->FillStyle();
          surface->SetFillStyle(kFillTransparent);
          surface->Polygon(corners.data(), count);
          surface->SetFillStyle(keep);
        }
      }
      if (!frameLines) {
        for (const QPoint &c : corners) {
          pick.push_back(PickX(c.x()));
          pick.push_back(PickY(c.y()));
        }
        pick.push_back(kFirstCornerMark);
        pick.push_back(platform::ToInt16Checked(id));
        if (pickDepths)
          ModelPickDepths.push_back(MakePickDepthPlane(corners.data(), depths.data(), count));
      }
    }
    if (!frameLines)
      ++f;
    return true;
  });

  if (!frameLines || aborted) {
    pick.push_back(kListEnd);
    pick.push_back(0);
  }
  if (FullMemoryMode == 1)
    ZBuffer.assign(11, 0);
}

void PaintShadow(DrawTarget *target) {
  if (!target)
    return;
  target->SetFillColor(ShadowColour);
  target->SetDrawStyle(kDrawSolid);
  target->SetForeColor(ShadowColour);
  target->SetDrawWidth(1);
  ForEachPolygon(
      [&](int, const std::vector<QPoint> &corners, const std::vector<int16_t> &, bool inView) {
        if (inView)
          target->Polygon(corners.data(), static_cast<int>(corners.size()));
        return true;
      });
}
