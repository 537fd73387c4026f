#include "view/model_view.h"

#include <array>
#include <cmath>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "platform/basic.h"
#include "platform/input.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/depth_order.h"
#include "view/draw_target.h"
#include "view/face_engine.h"
#include "view/model_view_keys.h"
#include "view/model_window.h"
#include "view/part_alignment.h"
#include "view/part_placement.h"
#include "view/view_state.h"

namespace {
constexpr int kFrameEdge = 490;
constexpr int kAxisLength = 485;

void AppendPolygon(FaceList &list, std::initializer_list<ViewPoint> corners, bool marked) {
  bool first = true;
  for (ViewPoint p : corners) {
    p.mark = first && marked ? kFaceStart : kNoMark;
    list.push_back(p);
    first = false;
  }
}

// The four side faces of the work frame's cube.
void FrameFaceZ(FaceList &l, int z, bool marked) {
  AppendPolygon(l, {{490, 490, z}, {-490, 490, z}, {-490, -490, z}, {490, -490, z}}, marked);
}
void FrameFaceX(FaceList &l, int x, bool marked) {
  AppendPolygon(l, {{x, 490, 490}, {x, -490, 490}, {x, -490, -490}, {x, 490, -490}}, marked);
}

// Turns, projects and paints a list of frame lines with the pen the caller set: every polygon drawn
// whatever its facing, without styles or pick polygons.
void DrawFrameList(FaceList list) {
  RenderAngleX = ViewElevation;
  RenderAngleY = ViewAzimuth;
  TurnFaceList(list);
  ProjectFaceList(list);
  PaintFrameLines = true;
  PaintFaces(kTargetModelView);
  PaintFrameLines = false;
  RenderAngleX = 0;
  RenderAngleY = 0;
}

int32_t PresetColour(const CheckedArray<int16_t, 8> &r, const CheckedArray<int16_t, 8> &g,
                     const CheckedArray<int16_t, 8> &b) {
  const int s = std::clamp<int>(ColourScheme, 0, 5);
  return platform::RGB(r[s] & 255, g[s] & 255, b[s] & 255);
}

// Sky, ground and horizon line. Returns true when the whole picture is sky.
bool DrawSkyAndGround(DrawTarget &pic) {
  const int w = pic.ScaleWidth(), h = pic.ScaleHeight();
  const int32_t sky = PresetColour(ColourPreset1, ColourPreset2, ColourPreset3);
  const int32_t ground = PresetColour(ColourPreset4, ColourPreset5, ColourPreset6);
  // The horizon row: a far point at half the picture's height, seen at the view's tilt.
  RenderAngleX = static_cast<int16_t>(-ViewElevation);
  RenderAngleY = 0;
  int x = 0, y = platform::RoundToInt(h / 2.0), z = 800;
  TurnByFactors(CurrentTurnFactors(), x, y, z);
  int row = y;
  if (ViewElevation != 0 && ViewElevation <= 180) {
    pic.FilledBox(0, 0, w, h, sky);
    return true;
  }
  if (row < 0)
    row = 0;
  else
    pic.FilledBox(0, 0, w, row, sky);
  pic.SetDrawWidth(1);
  pic.FilledBox(0, row, w, h, ground);
  if (row > 0) {
    pic.SetForeColor(platform::RGB(platform::RoundToInt((ground & 255) / 1.5),
                                   platform::RoundToInt(((ground >> 8) & 255) / 1.5),
                                   platform::RoundToInt(((ground >> 16) & 255) / 1.5)));
    const int keepStyle = pic.DrawStyle();
    pic.SetDrawStyle(kDrawSolid);
    pic.Line(0, row, w, row);
    pic.SetDrawStyle(keepStyle);
  }
  return false;
}

void DrawWorkFrame(DrawTarget &pic) {
  SetModelViewPen(&pic, 0);
  pic.SetDrawStyle(kDrawDot);
  pic.SetForeColor(platform::RGB(234, 234, 234));
  pic.SetDrawWidth(3);
  FaceList axes;
  AppendPolygon(axes, {{0, 0, 0}, {0, kAxisLength, 0}}, true);
  AppendPolygon(axes, {{0, 0, 0}, {kAxisLength, 0, 0}}, true);
  AppendPolygon(axes, {{0, 0, 0}, {0, 0, kAxisLength}}, true);
  DrawFrameList(axes);
  pic.SetForeColor(platform::RGB(0, 255, 0));
  pic.SetDrawWidth(1);
  pic.SetDrawStyle(kDrawDot);
  FaceList cube;
  FrameFaceZ(cube, kFrameEdge, false);
  FrameFaceZ(cube, -kFrameEdge, true);
  FrameFaceX(cube, kFrameEdge, true);
  FrameFaceX(cube, -kFrameEdge, true);
  DrawFrameList(cube);
  SetModelViewPen(&pic, DisplayMode);
}

void DrawCoordinateLabels(DrawTarget &pic) {
  pic.SetForeColor((BackColour == 0 || DisplayMode == 0) ? platform::RGB(155, 255, 155) : 0);
  for (size_t i = 0; i < ViewFaces.size(); ++i) {
    const ViewPoint &p = ViewFaces[i];
    if (i != 0 && p.mark == kNoMark)
      continue;
    const int d = p.z + 1000;
    if (d <= 1)
      continue; // no picture of a point at or behind the eye
    const QString text = QStringLiteral("(") + platform::NumText(p.x) + QStringLiteral(",") +
                         platform::NumText(p.y) + QStringLiteral(",") + platform::NumText(p.z) +
                         QStringLiteral(")");
    const int X = platform::RoundToInt(950.0 * p.x / d);
    const int col = platform::RoundToInt(ScreenCentre.X + double(ViewZoom) * X);
    const int row = platform::RoundToInt(ScreenCentre.Y - double(ViewZoom) * (950.0 * p.y / d));
    pic.Print(col, row, text);
  }
}

// The model itself: ground marks, shadow, DXF, the turn into view space, the section, the depth
// order and the painting, then the labels.
void DrawModel(DrawTarget &pic, bool allSky) {
  if (PartMoving == 1 && SelectedPart > 0 && SelectedPart <= kPartSlots &&
      PartsTable(SelectedPart - 1, kPartParent) != 0)
    JoinFace = -1;
  if (BalanceTest == 1)
    MarkGroundParts();
  RenderAngleX = ViewElevation;
  RenderAngleY = ViewAzimuth;
  if (ShowShadow == 1 && ShowHorizon == 1 && !allSky) {
    ShadowPassActive = 1;
    const int16_t keepPicked = PickedFace, keepSelected = SelectedPart, keepMode = DisplayMode;
    PickedFace = 0;
    SelectedPart = 0;
    DisplayMode = 1;
    MarkGroundParts();
    ShadowGroundY = GroundLevel;
    if (ViewElevation != 0 || GroundLevel < -40) {
      ViewFacesCopy = ViewFaces;
      ProjectShadowList(ViewFacesCopy);
      PaintShadow(&pic);
    }
    ShadowPassActive = 0;
    PickedFace = keepPicked;
    SelectedPart = keepSelected;
    DisplayMode = keepMode;
  }
  if (ModelDxfExport)
    WriteDxfFaces(ViewFaces);
  TurnFaceList(ViewFaces);
  if (SectionOn == 1) {
    DrawTarget *ct = SectionPicture();
    if (ct)
      ct->Cls();
    CutSection(ViewFaces, ct);
  }
  SortFacesByDepth();
  ProjectFaceList(ViewFacesCopy);
  CalcModelPolygonWindings();
  PaintFaces(kTargetModelView);
  RenderAngleX = 0;
  RenderAngleY = 0;
  if (CoordinatesOn == 1)
    DrawCoordinateLabels(pic);
}

void DrawFrontFaces(DrawTarget &pic, bool hasParts) {
  if (!(FrameLinesOff == 0 || BalanceTest == 1))
    return;
  SetModelViewPen(&pic, 0);
  pic.SetDrawStyle(kDrawDot);
  pic.SetForeColor(platform::RGB(0, 255, 0));
  pic.SetDrawWidth(1);
  FaceList list;
  if (BalanceTest == 1 && hasParts) {
    const int g = GroundLevel;
    AppendPolygon(list, {{-250, g, 450}, {-450, g, -450}, {450, g, -450}, {450, g, 450}}, false);
  }
  if (FrameLinesOff == 0 && (ViewElevation > 290 || ViewElevation < 70)) {
    const int az = ViewAzimuth;
    if (az != 90 && az != 270)
      FrameFaceZ(list, (az > 90 && az < 270) ? kFrameEdge : -kFrameEdge, !list.empty());
    if (az != 0 && az != 180)
      FrameFaceX(list, (az > 0 && az < 180) ? -kFrameEdge : kFrameEdge, !list.empty());
  }
  DrawFrameList(list);
  SetModelViewPen(&pic, DisplayMode);
}

// The busy state of a drawing with patterns, undone on every way out of the drawing.
class PatternDrawingGuard {
public:
  PatternDrawingGuard() : active_(DisplayMode == 2) {
    if (!active_)
      return;
    // The guide line says that Escape stops the drawing; only a press made from now on does.
    platform::ForgetEarlierEscape();
    ProgressTotal = kProgressEscapeHint;
    SetBusyState(11);
    LockModelWindow(1);
    ProgressTotal = 0;
  }
  ~PatternDrawingGuard() {
    if (!active_)
      return;
    SetBusyState(0);
    LockModelWindow(0);
  }
  PatternDrawingGuard(const PatternDrawingGuard &) = delete;
  PatternDrawingGuard &operator=(const PatternDrawingGuard &) = delete;

private:
  bool active_;
};
} // namespace

void SetModelViewPen(DrawTarget *picture, int mode) {
  if (!picture)
    return;
  if (mode == 0) {
    picture->SetFillStyle(kFillTransparent);
    picture->SetForeColor(OutlinePenColour);
  } else if (mode == 1 || mode == 2) {
    picture->SetFillStyle(kFillSolid);
    picture->SetForeColor(platform::RGB(0, 100, 0));
  }
}

void LockModelWindow(int16_t state) {
  if (state != 0 && state != 1)
    return;
  if (Model *m = LoadedModelWindow())
    m->SetLocked(state == 1);
}

namespace {
// The joined parts in the order they are aligned: every part after its parent when the parent is
// joined too, so a chain of any depth takes its parents' current places. Parts whose parents close
// a loop come last, in part order.
std::vector<int> AlignmentOrder() {
  std::vector<int> order;
  std::vector<bool> done(kModelParts + 1, false);
  std::vector<int> joined;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) != 0 && PartsTable(p, kPartParent) != 0)
      joined.push_back(p);
  bool progress = true;
  while (progress) {
    progress = false;
    for (int p : joined) {
      if (done[p])
        continue;
      const int q = PartOfSolid(PartsTable(p, kPartParent));
      if (q == p || (q < kModelParts && PartsTable(q, kPartParent) != 0 && !done[q]))
        continue;
      done[p] = true;
      order.push_back(p);
      progress = true;
    }
  }
  for (int p : joined)
    if (!done[p])
      order.push_back(p);
  return order;
}
} // namespace

bool PlaceModelParts(FaceList &faces, std::vector<int16_t> &order) {
  bool anyPart = false;
  PartPlacement placement;
  std::array<bool, kModelParts> aligned{};
  const std::vector<int> joinedOrder = AlignmentOrder();
  for (int run = 1; run <= 4; ++run) {
    faces.clear();
    order.clear();
    bool joinedFailed = false;
    for (int p : joinedOrder) {
      bool outside = false;
      aligned[p] = placement.JoinedPart(p, outside) != nullptr;
      if (outside)
        OutOfFrame = 1;
      if (!aligned[p])
        joinedFailed = true;
    }
    int counted = 0;
    for (int p = 0; p < kModelParts; ++p) {
      const int s = PartsTable(p, kPartSolid);
      if (s == 0)
        continue;
      ++counted;
      const FaceList *part = nullptr;
      if (PartsTable(p, kPartParent) == 0) {
        bool outside = false;
        part = &placement.FreePart(p, s, outside);
        if (outside)
          OutOfFrame = 1;
      } else if (aligned[p]) {
        part = &placement.AlignedPart(p);
      }
      if (part) {
        // The part-start mark goes on the model's list only: the part's own list is kept as it
        // was placed, for a drawing in which it comes first.
        const size_t first = faces.size();
        faces.insert(faces.end(), part->begin(), part->end());
        if (!order.empty() && !part->empty())
          faces[first].mark = kPartStart;
        order.push_back(static_cast<int16_t>(s));
      }
      if (counted == kModelParts)
        ShowMessage(kMsgTooManySolids);
    }
    if (counted == 0)
      break;
    anyPart = true;
    if (run >= 2 && !joinedFailed)
      break;
  }
  return anyPart;
}

void DrawModelView() {
  // A drawing that is skipped still places the parts, so the frame report is never stale.
  bool skip = false;
  Model *window = LoadedModelWindow();
  DrawTarget *picture = ModelViewPicture();
  if (CanvasBusy() || !window || !window->Visible() || !picture)
    skip = true;
  else if (SuppressRedraw == 1) {
    SuppressRedraw = 0;
    skip = true;
  } else if (SuppressRedraw == 3) {
    skip = true;
  }
  if (skip) {
    // Into lists of its own: a drawing may be under way (a drawing with patterns lets events
    // through) and still reads the shared ones.
    FaceList faces;
    std::vector<int16_t> order;
    OutOfFrame = 0;
    PlaceModelParts(faces, order);
    // The model's DXF holds the model whether or not its window is on screen.
    if (ModelDxfExport == 1) {
      RenderAngleX = ViewElevation;
      RenderAngleY = ViewAzimuth;
      WriteDxfFaces(faces);
      RenderAngleX = RenderAngleY = 0;
    }
    return;
  }
  DrawTarget &pic = *picture;

  {
    PatternDrawingGuard busy;
    RepaintHold hold(pic);
    OutOfFrame = 0;
    pic.Cls();
    const int w = pic.ScaleWidth(), h = pic.ScaleHeight();
    ViewZoom = static_cast<float>(w * 0.00148);
    ScreenCentre.X = platform::RoundToInt(h / 2.0 + 10);
    ScreenCentre.Y = platform::RoundToInt(w / 2.0 - 25);
    const int wholeZoom = platform::RoundToInt(ViewZoom);
    if (ZoomDivisor == 0)
      ZoomDivisor = 1;
    ViewZoom = static_cast<float>(ViewZoom / ZoomDivisor);

    bool allSky = false;
    if (ShowHorizon == 1)
      allSky = DrawSkyAndGround(pic);
    SetModelViewPen(&pic, DisplayMode);
    if (FrameLinesOff == 0)
      DrawWorkFrame(pic);

    const bool hasParts = PlaceModelParts(ViewFaces, PartSolidOrder);
    if (hasParts)
      DrawModel(pic, allSky);

    if (SectionOn == 1) {
      pic.SetDrawStyle(kDrawDash);
      pic.SetForeColor(platform::RGB(255, 255, 0));
      pic.SetDrawWidth(2);
      const double row = h / 2.0 - h / 14.0;
      pic.Line(0, row, w, row);
      pic.SetDrawWidth(1);
    }
    DrawFrontFaces(pic, hasParts);

    ViewZoom = static_cast<float>(wholeZoom);
    RenderAngleX = 0;
    RenderAngleY = 0;
    pic.Refresh();
  }
  DescribeModelView();
  if (BatchAbortCount != 0) {
    RefreshEditCanvas(-1);
    DisplayMode = 1;
    BatchAbortCount = 0;
  }
}
