#include "editor/canvas_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/fine_deform.h"
#include "editor/form1.h"
#include "editor/outline_editor.h"
#include "editor/preview.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "ui/guide_line.h"
#include "ui/guide_speech.h"

namespace {

constexpr int kPickColumn = 3;
constexpr int kPolygonEnd = 5000;
constexpr int kMarkReach = 9;    // a corner mark takes a point within 8 pixels on both axes
constexpr int kClosingReach = 3; // a click this near the first point closes the outline
constexpr int kCoarseStep = 16, kFineStep = 4;
constexpr int kFaceSearchStep = 2;
// The stored coordinates of a canvas point are (x - 120, 120 - y); the coordinate label shows
// them shifted by (6, -6).
constexpr int kLabelCentre = 114;

CursorPoint cursor;
CursorPoint pickedUpAt;  // where the cursor picked up the corner it carries
QString note;            // what the last key could not do, told before the cursor's place
bool adviceTold = false; // the coordinate label's advice has been told for the carried corner
// The corner the last key put down and where it is stored, told until the next key.
struct DroppedCorner {
  int front = 0;
  int x = 0, y = 0;
  CursorPoint at;
} dropped;

platform::PictureBox &Canvas() { return TheForm1().Picture4; }

void Deliver(int kind, int button) {
  Canvas().DeliverMouse(kind, button, 0, static_cast<float>(cursor.x),
                        static_cast<float>(cursor.y));
}

bool Carrying() { return FineDeformMode == 1 && EditState == 0 && DraggedVertexPair[0] != 0; }

int Step() { return FineMoveMode == 1 ? kFineStep : kCoarseStep; }

// The nearest point of the current grid, within the cursor's range.
int OnGrid(int v, int step) {
  const int k = platform::RoundToInt(static_cast<double>(v - kCursorFirst) / step);
  return std::clamp(kCursorFirst + k * step, kCursorFirst, kCursorLast);
}

// The grid point next to `v` in direction `d` (-1 or 1): one step on from a point of the grid,
// the nearer of the two around it from a point between them. Not held to the cursor's range.
int NextOnGrid(int v, int d, int step) {
  const double k = static_cast<double>(v - kCursorFirst) / step;
  const int to = d > 0 ? static_cast<int>(std::floor(k)) + 1 : static_cast<int>(std::ceil(k)) - 1;
  return kCursorFirst + to * step;
}

bool InRange(int v) { return v >= kCursorFirst && v <= kCursorLast; }

// ---- the preview's pick polygons

struct PickPolygon {
  int face = 0;
  std::vector<CursorPoint> corners;
};

// The polygons the renderer recorded for the preview, in drawing order.
std::vector<PickPolygon> PreviewPolygons() {
  std::vector<PickPolygon> polygons;
  const std::vector<int16_t> &column = PreviewPickColumn();
  PickPolygon at;
  for (size_t i = 0; i + 1 < column.size(); i += 2) {
    const int px = column[i], py = column[i + 1];
    if (px == kListEnd)
      break;
    if (px == kPolygonEnd) {
      at.face = py;
      polygons.push_back(std::move(at));
      at = {};
    } else if (px < kPolygonEnd) {
      at.corners.push_back({px, py});
    }
  }
  return polygons;
}

bool PicksFaces() { return EditState == 0 && SolidList().ListIndex() >= 0; }

int FaceAt(CursorPoint p) { return PicksFaces() ? PickPreviewFace(p.x, p.y, kPickColumn) : -1; }

bool OnCanvas(CursorPoint p) {
  return p.x >= 0 && p.y >= 0 && p.x < CanvasScaleWidth() && p.y < CanvasScaleHeight();
}

// A point of the canvas where a click picks the polygon's face: the middle of its corners when
// the face shows there, else the nearest such point inside the polygon's box.
std::optional<CursorPoint> PointOnFace(const PickPolygon &polygon) {
  if (polygon.corners.empty())
    return std::nullopt;
  long sx = 0, sy = 0;
  int left = CanvasScaleWidth(), right = -1, top = CanvasScaleHeight(), bottom = -1;
  for (const CursorPoint &c : polygon.corners) {
    sx += c.x;
    sy += c.y;
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  const int n = static_cast<int>(polygon.corners.size());
  const CursorPoint middle{platform::RoundToInt(static_cast<double>(sx) / n),
                           platform::RoundToInt(static_cast<double>(sy) / n)};
  if (OnCanvas(middle) && FaceAt(middle) == polygon.face)
    return middle;
  std::optional<CursorPoint> best;
  long bestDistance = 0;
  for (int y = std::max(top, 0); y <= std::min(bottom, CanvasScaleHeight() - 1);
       y += kFaceSearchStep)
    for (int x = std::max(left, 0); x <= std::min(right, CanvasScaleWidth() - 1);
         x += kFaceSearchStep) {
      const long d = long(x - middle.x) * (x - middle.x) + long(y - middle.y) * (y - middle.y);
      if ((best && d >= bestDistance) || FaceAt({x, y}) != polygon.face)
        continue;
      best = CursorPoint{x, y};
      bestDistance = d;
    }
  return best;
}

// The corners of the front cap, as fine deformation marks them.
std::vector<CursorPoint> CornerMarks() {
  for (const PickPolygon &p : PreviewPolygons())
    if (p.face == 0)
      return p.corners;
  return {};
}

// The corner a press at `p` picks up: the first one within reach.
int CornerAt(const std::vector<CursorPoint> &corners, CursorPoint p) {
  for (size_t i = 0; i < corners.size(); ++i)
    if (std::abs(corners[i].x - p.x) < kMarkReach && std::abs(corners[i].y - p.y) < kMarkReach)
      return static_cast<int>(i);
  return -1;
}

// A point where a press picks up corner k: the mark itself, or the nearest point within reach
// where no earlier corner comes first.
std::optional<CursorPoint> PointOnCorner(const std::vector<CursorPoint> &corners, int k) {
  const CursorPoint c = corners[static_cast<size_t>(k)];
  if (CornerAt(corners, c) == k)
    return c;
  std::optional<CursorPoint> best;
  int bestDistance = 0;
  for (int dy = 1 - kMarkReach; dy < kMarkReach; ++dy)
    for (int dx = 1 - kMarkReach; dx < kMarkReach; ++dx) {
      const CursorPoint p{c.x + dx, c.y + dy};
      const int d = dx * dx + dy * dy;
      if ((best && d >= bestDistance) || CornerAt(corners, p) != k)
        continue;
      best = p;
      bestDistance = d;
    }
  return best;
}

// The next (or previous) of `count` items from `current` (-1: none), round the end, that `where`
// finds a point for.
template <typename Where>
std::optional<CursorPoint> StepThrough(int count, int current, bool back, Where where) {
  for (int i = 1; i <= count; ++i) {
    const int from = current < 0 ? (back ? count : -1) : current;
    const int k = ((back ? from - i : from + i) % count + count) % count;
    if (auto p = where(k))
      return p;
  }
  return std::nullopt;
}

// ---- the keys

// One drag step of the carried corner to `to`. A step the drag takes back leaves the corner where
// it was, and the cursor goes back with it, the drag's reference too, so that the next key starts
// where the corner is (the coordinate label keeps the refused place the step wrote).
void CarryCornerTo(CursorPoint to) {
  const CursorPoint from = cursor;
  const DraggedCorner before = DraggedCornerNow();
  cursor = to;
  Deliver(1, platform::kLeftButton);
  const DraggedCorner after = DraggedCornerNow();
  if (!Carrying() || after.x != before.x || after.y != before.y)
    return;
  cursor = from;
  FineDragPos = {static_cast<int16_t>(from.x), static_cast<int16_t>(from.y)};
}

void MoveCursor(int dx, int dy) {
  const int step = Step();
  CursorPoint to;
  if (Carrying()) {
    // A corner may stand off the grid and beyond it: the cursor goes where the pointer could.
    to = {cursor.x + dx * step, cursor.y + dy * step};
    if (!InMoveArea(to.x, to.y))
      to = cursor;
    if (to != cursor) {
      CarryCornerTo(to);
      return;
    }
  } else {
    // Along the key's axis the cursor goes to the next grid point that way (from between two
    // points, the one the key points at, not one beyond it); across it, to the nearest.
    const CursorPoint base{OnGrid(cursor.x, step), OnGrid(cursor.y, step)};
    to = {dx != 0 ? NextOnGrid(cursor.x, dx, step) : base.x,
          dy != 0 ? NextOnGrid(cursor.y, dy, step) : base.y};
    if (!InRange(to.x) || !InRange(to.y))
      to = base;
  }
  if (to == cursor) {
    note = QStringLiteral("これ以上動けません。");
    return;
  }
  cursor = to;
  // The pointer moving there: the rubber band while drawing.
  Deliver(1, 0);
}

// Enter and Space: a left click at the cursor. In fine deformation a press on a corner picks it
// up, with the drag's first move at once (which only takes its reference), and the next press
// puts it down.
void LeftClick() {
  if (Carrying()) {
    const DraggedCorner d = DraggedCornerNow();
    Deliver(2, platform::kLeftButton);
    if (!Carrying())
      dropped = {d.front, d.x, d.y, cursor};
    return;
  }
  Deliver(0, platform::kLeftButton);
  if (Carrying()) {
    NoteDragStart();
    pickedUpAt = cursor;
    adviceTold = false;
    Deliver(1, platform::kLeftButton);
    return;
  }
  Deliver(2, platform::kLeftButton);
}

void RightClick() {
  Deliver(0, platform::kRightButton);
  Deliver(2, platform::kRightButton);
}

void StepToFace(bool back) {
  // A carried corner would follow the cursor's jump.
  std::vector<PickPolygon> faces;
  if (PicksFaces() && !Carrying())
    for (PickPolygon &p : PreviewPolygons())
      faces.push_back(std::move(p));
  // In the order of their numbers; a face recorded twice counts once (the nearer drawing).
  std::stable_sort(faces.begin(), faces.end(),
                   [](const PickPolygon &a, const PickPolygon &b) { return a.face < b.face; });
  const int under = FaceAt(cursor);
  int current = -1;
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i].face == under)
      current = static_cast<int>(i);
  const auto to = StepThrough(static_cast<int>(faces.size()), current, back, [&](int k) {
    const PickPolygon &f = faces[static_cast<size_t>(k)];
    return f.face == under ? std::nullopt : PointOnFace(f);
  });
  if (!to) {
    note = QStringLiteral("選べる面がありません。");
    return;
  }
  cursor = *to;
  Deliver(1, 0);
}

void StepToCorner(bool back) {
  const std::vector<CursorPoint> corners = FineDeformMode == 1 && EditState == 0 && !Carrying()
                                               ? CornerMarks()
                                               : std::vector<CursorPoint>{};
  const int under = CornerAt(corners, cursor);
  const auto to = StepThrough(static_cast<int>(corners.size()), under, back, [&](int k) {
    return k == under ? std::nullopt : PointOnCorner(corners, k);
  });
  if (!to) {
    note = QStringLiteral("選べる頂点がありません。");
    return;
  }
  cursor = *to;
  Deliver(1, 0);
}

void PutCornerBack() {
  if (!PutDraggedPairBack())
    return;
  cursor = pickedUpAt;
  note = QStringLiteral("元の位置に戻しました。");
}

// ---- the words

QString Coordinates(int x, int y) { return QStringLiteral("座標 %1, %2").arg(x).arg(y); }

QString FaceName(int face) {
  const int faces = SolidTable(SelectedSolidSlot(), kRowFaceCount);
  if (face == 0)
    return QStringLiteral("前の面");
  if (face == faces - 1)
    return QStringLiteral("後ろの面");
  return QStringLiteral("側面 %1").arg(face);
}

// The outline being drawn: the point a click at the cursor would place, against those placed.
QString OutlineText() {
  int x = cursor.x, y = cursor.y;
  if (FineMoveMode != 1) {
    x = SnapToGrid(x);
    y = SnapToGrid(y);
  }
  const int points = DrawStep == 0 ? 0 : DrawnOutlineLength / 2;
  QString text;
  for (int i = 0; i < points; ++i) {
    const int px = DrawnOutline[2 * i], py = DrawnOutline[2 * i + 1];
    if (i == 0 && std::abs(x - px) < kClosingReach && std::abs(y - py) < kClosingReach) {
      text = QStringLiteral("、始点");
      break;
    }
    if (px == x && py == y) {
      text = QStringLiteral("、点 %1").arg(i + 1);
      break;
    }
  }
  return text + QStringLiteral("、置いた点 %1").arg(points);
}

} // namespace

CursorPoint CanvasCursor() { return cursor; }

void SetCanvasCursor(CursorPoint at) {
  cursor = at;
  note.clear();
  dropped = {};
}

bool CanvasKeepsKey(int keyCode, int shift) {
  switch (keyCode) {
  case platform::kKeyLeft:
  case platform::kKeyRight:
  case platform::kKeyUp:
  case platform::kKeyDown:
  case platform::kKeyReturn:
  case platform::kKeySpace:
  case platform::kKeyApps:
    return shift == 0;
  case platform::kKeyF10:
    return shift == platform::kShiftMask;
  case kKeyNextFace:
  case kKeyNextCorner:
    return shift == 0 || shift == platform::kShiftMask;
  case platform::kKeyEscape:
    return shift == 0 && Carrying();
  default:
    return false;
  }
}

// The keys that move or put down a corner in fine deformation: each drag step they make writes the
// coordinate label, and the report told when the key is done says where the corner is.
bool StepsACorner(int keyCode) {
  if (FineDeformMode != 1 || EditState != 0)
    return false;
  switch (keyCode) {
  case platform::kKeyLeft:
  case platform::kKeyRight:
  case platform::kKeyUp:
  case platform::kKeyDown:
  case platform::kKeyReturn:
  case platform::kKeySpace:
    return true;
  default:
    return false;
  }
}

void CanvasKeyDown(int &keyCode, int shift) {
  note.clear();
  dropped = {};
  if (!CanvasKeepsKey(keyCode, shift)) {
    // The main window's key handler has had the key; two of them turn the preview here too.
    const bool front = keyCode == platform::kKeyHome && shift == 0;
    const bool side = keyCode == platform::kKeyHome && shift == platform::kCtrlMask;
    if (front)
      CanvasDblClick();
    else if (side)
      ResetPreviewAngles();
    // The preview's angle as the key leaves it is what the listener is told it did.
    if (front || side)
      note = QStringLiteral("プレビューの角度 %1, %2, %3度。")
                 .arg(PreviewAngleX)
                 .arg(PreviewAngleY)
                 .arg(PreviewAngleZ);
    ShowCanvasCursor();
    if (front || side)
      TellCanvasCursor();
    return;
  }
  const bool back = shift == platform::kShiftMask;
  // The guide texts of the key's drag steps are heard with its report, not one by one.
  std::optional<GuideSpeechHold> steps;
  if (StepsACorner(keyCode))
    steps.emplace();
  switch (keyCode) {
  case platform::kKeyLeft:
    MoveCursor(-1, 0);
    break;
  case platform::kKeyRight:
    MoveCursor(1, 0);
    break;
  case platform::kKeyUp:
    MoveCursor(0, -1);
    break;
  case platform::kKeyDown:
    MoveCursor(0, 1);
    break;
  case platform::kKeyReturn:
  case platform::kKeySpace:
    LeftClick();
    break;
  case kKeyNextFace:
    StepToFace(back);
    break;
  case kKeyNextCorner:
    StepToCorner(back);
    break;
  case platform::kKeyEscape:
    PutCornerBack();
    break;
  default: // the context-menu key, Shift+F10
    RightClick();
    break;
  }
  keyCode = 0;
  ShowCanvasCursor();
  TellCanvasCursor();
}

QString CanvasCursorText() {
  QString text = note;
  if (const DraggedCorner d = DraggedCornerNow(); Carrying() && d.front != 0)
    return text + QStringLiteral("頂点 %1 を移動中、").arg(d.front) +
           Coordinates(CornerLabelX(d.x), CornerLabelY(d.y));
  if (FineDeformMode == 1 && EditState == 0 && dropped.front != 0 && dropped.at == cursor)
    return text + QStringLiteral("頂点 %1 を置きました、").arg(dropped.front) +
           Coordinates(CornerLabelX(dropped.x), CornerLabelY(dropped.y));
  text += Coordinates(cursor.x - kLabelCentre, kLabelCentre - cursor.y);
  if (EditState == 1)
    return text + OutlineText();
  if (EditState != 0)
    return text;
  if (FineDeformMode == 1) {
    const int k = CornerAt(CornerMarks(), cursor);
    return k < 0 ? text : text + QStringLiteral("、頂点 %1").arg(k + 1);
  }
  if (!PicksFaces())
    return text;
  const int face = FaceAt(cursor);
  if (face < 0)
    return text + QStringLiteral("、面なし");
  text += QStringLiteral("、") + FaceName(face);
  return face == PreviewSelectedFace ? text + QStringLiteral("（選択中）") : text;
}

void TellCanvasCursor() {
  const QString report = CanvasCursorText();
  // The coordinate label a drag step wrote says the carried corner's place, which the report
  // says too: the label's advice is told on the corner's first step only.
  if (Carrying() && GuideTextWaits() && IsCoordinateLabel(GuideLabel())) {
    StandingGuideTold();
    TheForm1().Announce(std::exchange(adviceTold, true)
                            ? report
                            : report + QStringLiteral("　") + CoordinateLabelAdvice());
    return;
  }
  TheForm1().Announce(WithStandingGuide(report));
}

void ShowCanvasCursor() {
  platform::PictureBox &canvas = Canvas();
  canvas.SetKeyCursor(cursor.x, cursor.y, CanvasAxisColour, CanvasGrey);
  canvas.SetAccessibleDescription(CanvasCursorText());
}
