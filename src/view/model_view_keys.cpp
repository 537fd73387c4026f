/*
 * Turns keys into mouse clicks on the view picture, so picking, selecting and joining by keyboard
 * run through the same handlers as the pointer. ModelViewKey chooses the action; for a step,
 * StepFrom orders the polygons recorded by the last drawing and looks for the next face that has a
 * hittable pixel, which Click then presses. While a join waits for its partner, a step only moves
 * g_waitingKeyFace, and Enter or Space makes the click. The result is put into words by FaceHeard
 * and passed to TellModelView, which refreshes the accessible description before announcing.
 */
#include "view/model_view_keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "patterns/pattern_list.h"
#include "platform/basic.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/face_picking.h"
#include "view/join_parts.h"
#include "view/model_view_input.h"
#include "view/model_window.h"
#include "view/part_alignment.h"
#include "view/view_state.h"

QString ModelViewHeard;

namespace {
// Points tried across a face's polygon each way: enough to find a face that another one covers
// in part, few enough that stepping past a face hidden whole stays quick.
constexpr int kGridPoints = 12;

// The face stepped to while the join waits for its partner (-1 none).
int g_waitingKeyFace = -1;

// Even-odd test: counts the edges crossed by a ray running towards larger x. The one-sided
// comparison on y counts a corner shared by two edges once and skips level edges, so the division
// never meets a zero height. An empty polygon contains nothing.
bool Inside(const std::vector<QPoint> &poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const QPoint &p = poly[i], &q = poly[j];
    if ((p.y() > y) != (q.y() > y) &&
        x < (q.x() - p.x()) * (y - p.y()) / static_cast<double>(q.y() - p.y()) + p.x())
      in = !in;
  }
  return in;
}

// How far a point lies from the nearest edge of the polygon.
double EdgeDistance(const std::vector<QPoint> &poly, double x, double y) {
  // A negative value means no edge has been measured yet; an empty polygon returns it unchanged.
  double best = -1;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double ax = poly[j].x(), ay = poly[j].y(), bx = poly[i].x(), by = poly[i].y();
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // The projection is held to 0..1 so that the distance is to the edge itself and not to its
    // endless line. An edge of zero length counts as its single corner.
    const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
    const double d = std::hypot(x - (ax + t * dx), y - (ay + t * dy));
    if (best < 0 || d < best)
      best = d;
  }
  return best;
}

// The part a click on a face of each solid slot selects: the first part that holds the solid
// (kModelParts for none).
struct PartsOfSolids {
  PartsOfSolids() {
    part.fill(kModelParts);
    // Runs from the last part down so that the lowest one is written last and wins: if parts 2 and
    // 5 both hold slot 7, part[7] ends as 2.
    for (int p = kModelParts - 1; p >= 0; --p) {
      const int slot = PartsTable(p, kPartSolid);
      if (slot > 0 && slot < kSolidSlots)
        part[static_cast<size_t>(slot)] = p;
    }
  }
  // A code of -1 divides to slot 0, which the constructor leaves at kModelParts, so "no face" also
  // comes out as "no part".
  int Of(int code) const {
    const int slot = code / 256;
    return slot >= 0 && slot < kSolidSlots ? part[static_cast<size_t>(slot)] : kModelParts;
  }
  std::array<int, kSolidSlots> part;
};

// The pick codes of the faces the last drawing recorded, ordered by part, then by face number.
std::vector<int> CodesInOrder(const std::vector<PickPolygon> &polygons,
                              const PartsOfSolids &parts) {
  std::vector<int> codes;
  for (const PickPolygon &p : polygons)
    codes.push_back(p.code);
  auto key = [&](int code) { return std::pair(parts.Of(code), code % 256); };
  // Solids held by no part share one part value, so two of their faces can have equal keys.
  // Falling back to the code keeps equal codes side by side, which the removal of duplicates below
  // depends on.
  std::sort(codes.begin(), codes.end(),
            [&](int a, int b) { return key(a) != key(b) ? key(a) < key(b) : a < b; });
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// Tries a grid of points in each polygon recorded for the face and returns the deepest one at
// which a real pick gives this face. Geometry alone cannot decide it, as another face may lie in
// front.
std::optional<QPoint> PointOfFaceIn(const std::vector<PickPolygon> &polygons, int code) {
  const Model *m = LoadedModelWindow();
  if (!m)
    return std::nullopt;
  const int w = m->medit.ScaleWidth(), h = m->medit.ScaleHeight();
  struct Candidate {
    QPoint at;
    double depth;
  };
  std::vector<Candidate> candidates;
  for (const PickPolygon &p : polygons) {
    if (p.code != code)
      continue;
    int x0 = p.corners[0].x(), x1 = x0, y0 = p.corners[0].y(), y1 = y0;
    for (const QPoint &c : p.corners) {
      x0 = std::min(x0, c.x());
      x1 = std::max(x1, c.x());
      y0 = std::min(y0, c.y());
      y1 = std::max(y1, c.y());
    }
    // Only the part of the box inside the picture is searched; a polygon wholly outside it leaves
    // an empty box and is skipped.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w - 1);
    y1 = std::min(y1, h - 1);
    if (x0 > x1 || y0 > y1)
      continue;
    // No more points than pixels each way, so a narrow face is not tried twice at the same pixel.
    const int nx = std::min(kGridPoints, x1 - x0 + 1), ny = std::min(kGridPoints, y1 - y0 + 1);
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) {
        // Takes the middle of each grid cell. With x0 = 10 and x1 = 33 there are 24 pixels and 12
        // cells, giving x = 11, 13, up to 33, which never passes x1.
        const int x = x0 + (2 * i + 1) * (x1 - x0 + 1) / (2 * nx);
        const int y = y0 + (2 * j + 1) * (y1 - y0 + 1) / (2 * ny);
        if (Inside(p.corners, x, y))
          candidates.push_back({QPoint(x, y), EdgeDistance(p.corners, x, y)});
      }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate &a, const Candidate &b) { return a.depth > b.depth; });
  for (const Candidate &c : candidates) {
    const int16_t x = static_cast<int16_t>(c.at.x()), y = static_cast<int16_t>(c.at.y());
    if (PickModelFace(x, y) == code)
      return c.at;
  }
  return std::nullopt;
}

enum class Step { kNextFace, kPreviousFace, kNextPart, kPreviousPart };

struct Reached {
  int code;
  QPoint at;
};

// The face the step comes to, from the face (or the part) the keys are on, going round the
// ordered faces; a part is come to at its first face that a click can hit.
std::optional<Reached> StepFrom(Step step) {
  // A model without parts keeps the pick list of its last drawing, which a click ignores.
  bool anyPart = false;
  for (int p = 0; p < kModelParts && !anyPart; ++p)
    anyPart = PartsTable(p, kPartSolid) != 0;
  if (!anyPart)
    return std::nullopt;
  const std::vector<PickPolygon> polygons = PickPolygons();
  const PartsOfSolids parts;
  const std::vector<int> codes = CodesInOrder(polygons, parts);
  const int n = static_cast<int>(codes.size());
  if (n == 0)
    return std::nullopt;
  const bool forward = step == Step::kNextFace || step == Step::kNextPart;
  const bool byPart = step == Step::kNextPart || step == Step::kPreviousPart;
  auto partOf = [&](int code) { return parts.Of(code); };
  auto key = [&](int code) { return std::pair(partOf(code), code % 256); };
  const int from = KeyFace();
  // Counted from 0, while SelectedPart counts from 1. A face stepped to during a waiting join
  // takes precedence over the selected part.
  int fromPart = -1;
  if (JoinState == kJoinWaiting && g_waitingKeyFace >= 0)
    fromPart = partOf(g_waitingKeyFace);
  else if (SelectedPart >= 1 && SelectedPart <= kModelParts)
    fromPart = SelectedPart - 1;
  auto past = [&](int code) {
    if (byPart)
      return forward ? partOf(code) > fromPart : partOf(code) < fromPart;
    return forward ? key(code) > key(from) : key(code) < key(from);
  };
  // The first face in the step's way; past the last one the steps go round to the first.
  int start = forward ? 0 : n - 1;
  // Without a starting face or part the search begins at the first entry, or at the last when
  // going back. The same default does the wrapping: with faces of parts 0, 0 and 2, a step back
  // from part 0 finds nothing lower and starts at part 2.
  if (byPart ? fromPart >= 0 : from >= 0)
    for (int k = 0; k < n; ++k) {
      const int i = forward ? k : n - 1 - k;
      if (past(codes[i])) {
        start = i;
        break;
      }
    }
  // Faces of one part stand together in the order, so remembering the last part tried is enough to
  // avoid searching a hidden part again for each of its faces.
  int triedPart = -1;
  for (int k = 0; k < n; ++k) {
    const int i = forward ? (start + k) % n : (start - k + n) % n;
    if (!byPart) {
      if (const auto at = PointOfFaceIn(polygons, codes[i]))
        return Reached{codes[i], *at};
      continue;
    }
    const int part = partOf(codes[i]);
    if (part == triedPart)
      continue;
    triedPart = part;
    // Searches from the front of the list in both directions, because a backward step arrives at
    // the part's last face but should land on its first hittable one.
    for (int f = 0; f < n; ++f)
      if (partOf(codes[f]) == part)
        if (const auto at = PointOfFaceIn(polygons, codes[f]))
          return Reached{codes[f], *at};
  }
  return std::nullopt;
}

// Both events carry the same point, so the pointer does not move between them.
void Click(Model &m, int button, QPoint at) {
  m.medit.DeliverMouse(0, button, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
  m.medit.DeliverMouse(2, button, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
}

// A pattern takes precedence over a colour. The result is empty when the solid has no record of
// the face.
QString LookHeard(int slot, int face) {
  const int p = FindFaceRecord(slot, face);
  if (p < 0)
    return QString();
  const int corners = SolidTable(slot, p);
  const int16_t a1 = SolidTable(slot, p + FaceAttrOffset(corners, 1));
  const int16_t a2 = SolidTable(slot, p + FaceAttrOffset(corners, 2));
  const int16_t pattern = SolidTable(slot, p + FaceAttrOffset(corners, 3));
  if (pattern > 0) {
    QString name;
    // Pattern numbers count from 1: pattern 5 is read from PatternList[4]. A number beyond the
    // list, an empty entry or a blank name is heard as the number itself.
    if (pattern - 1 < kPatternEntries && !PatternList[pattern - 1].isEmpty()) {
      QString fields[kPatternFieldCount];
      SplitPatternEntry(PatternList[pattern - 1], fields);
      name = fields[2].trimmed();
    }
    return QStringLiteral("もよう ") + (name.isEmpty() ? QString::number(pattern) : name);
  }
  // Tested before decoding, since two zero attributes mean no colour and would otherwise be read
  // out as one.
  if (a1 == 0 && a2 == 0)
    return QStringLiteral("色なし");
  const int32_t c = DecodeFaceColour(a1, a2);
  // Red is the lowest byte: 33023 (hex 80FF) is heard as red 255, green 128, blue 0.
  return QStringLiteral("赤 %1 緑 %2 青 %3").arg(c & 255).arg((c >> 8) & 255).arg((c >> 16) & 255);
}

QString SolidNameHeard(int slot) {
  const int entry = FindSolidListIndex(slot);
  return entry >= 0 ? SolidList().List(entry) : QStringLiteral("立体 %1").arg(slot);
}
} // namespace

std::optional<QPoint> PointOfFace(int code) { return PointOfFaceIn(PickPolygons(), code); }

int KeyFace() {
  // The join state is checked as well because a join cancelled by its button leaves
  // g_waitingKeyFace set until the next key.
  if (JoinState == kJoinWaiting && g_waitingKeyFace >= 0)
    return g_waitingKeyFace;
  return PickCode;
}

bool ModelViewKey(Model &m, int keyCode, int shift) {
  if (JoinState != kJoinWaiting)
    g_waitingKeyFace = -1;
  const bool ctrl = (shift & platform::kCtrlMask) != 0;
  const bool shifted = (shift & platform::kShiftMask) != 0;
  const bool rightClick =
      keyCode == platform::kKeyApps || (keyCode == platform::kKeyF1 + 9 && shifted);
  if (rightClick) {
    // The right click is delivered even when there is no face to aim at; it then lands on the
    // picture's corner.
    const std::optional<QPoint> at = KeyFace() >= 0 ? PointOfFace(KeyFace()) : std::nullopt;
    Click(m, platform::kRightButton, at.value_or(QPoint(0, 0)));
    g_waitingKeyFace = -1;
    return true;
  }
  if (keyCode == platform::kKeyReturn || keyCode == platform::kKeySpace) {
    const int code = KeyFace();
    const std::optional<QPoint> at = code >= 0 ? PointOfFace(code) : std::nullopt;
    // Also reached when the face exists but no point of it can be hit now. The key still counts as
    // handled, and the face stepped to is kept.
    if (!at) {
      ShowGuide(kGuideChooseAFace);
      return true;
    }
    // While the join waits, this click completes it, and its questions and messages are heard.
    const bool joining = JoinState == kJoinWaiting;
    // The join state is read before this click because the click can end the join.
    Click(m, platform::kLeftButton, *at);
    g_waitingKeyFace = -1;
    if (!joining)
      TellModelView(FaceHeard(PickCode));
    return true;
  }
  if (keyCode != platform::kKeyPageDown && keyCode != platform::kKeyPageUp)
    return false;
  const bool next = keyCode == platform::kKeyPageDown;
  const Step step = ctrl ? (next ? Step::kNextPart : Step::kPreviousPart)
                         : (next ? Step::kNextFace : Step::kPreviousFace);
  const std::optional<Reached> reached = StepFrom(step);
  if (!reached) {
    TellModelView(QStringLiteral("クリックできる面がありません"));
    return true;
  }
  if (JoinState == kJoinWaiting) {
    // The next click completes the join: the keys only come to the face until Enter.
    g_waitingKeyFace = reached->code;
    TellModelView(FaceHeard(reached->code));
    return true;
  }
  Click(m, platform::kLeftButton, reached->at);
  // PickCode is read after the click, so the listener hears what was really picked and not what
  // the step aimed at.
  TellModelView(FaceHeard(PickCode));
  return true;
}

QString FaceHeard(int code) {
  if (code < 0)
    return QString();
  // For example, 772 is slot 3, face 4.
  const int slot = code / 256, face = code % 256;
  QString heard = SolidNameHeard(slot) + QStringLiteral("、面 ") + QString::number(face);
  const QString look = LookHeard(slot, face);
  if (!look.isEmpty())
    heard += QStringLiteral("、") + look;
  return heard;
}

QString ViewAnglesHeard() {
  return QStringLiteral("アングル 横 %1度 縦 %2度").arg(ViewAzimuth).arg(ViewElevation);
}

QString ModelViewDescription() {
  QString text;
  if (SelectedPart >= 1 && SelectedPart <= kModelParts &&
      PartsTable(SelectedPart - 1, kPartSolid) > 0) {
    const int slot = PartsTable(SelectedPart - 1, kPartSolid);
    // The picked face is named only if it belongs to the selected part's solid; otherwise the
    // solid's name stands alone.
    text = QStringLiteral("選んだ立体 ") +
           (PickCode >= 0 && PickCode / 256 == slot ? FaceHeard(PickCode) : SolidNameHeard(slot));
    // A joined part is named as its net's caption names it: after the part it is joined to.
    if (const int parent = PartsTable(SelectedPart - 1, kPartParent); parent > 0)
      text += QStringLiteral("。") + SolidNameHeard(parent) + QStringLiteral("に接続");
  } else {
    text = QStringLiteral("選んだ立体なし");
  }
  if (JoinState == kJoinWaiting)
    text += g_waitingKeyFace >= 0 ? QStringLiteral("。つなぐ相手 ") + FaceHeard(g_waitingKeyFace)
                                  : QStringLiteral("。つなぐ相手の面を待っています");
  return text + QStringLiteral("。") + ViewAnglesHeard();
}

void DescribeModelView() {
  if (Model *m = LoadedModelWindow())
    m->medit.SetAccessibleDescription(ModelViewDescription());
}

void TellModelView(const QString &heard) {
  // Comes first so that the description is already current when the announcement goes out. An
  // empty text still replaces ModelViewHeard but is not announced.
  DescribeModelView();
  ModelViewHeard = heard;
  if (platform::IsLoaded<Model>() && !heard.isEmpty())
    TheModel().Announce(WithStandingGuide(heard));
}
