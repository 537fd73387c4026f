#include "nets/joint_marks.h"

#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "nets/dxf_writer.h"
#include "nets/flatten.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/placement.h"
#include "nets/unfold.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "view/model_window.h"

JointOutlineTable JointOutlines;
FaceRasterPoint FaceRasterOrigin;
FaceRasterBoxType FaceRasterBox;

int16_t &JointOutlineTable::operator()(int column, int row) {
  if (column < 0 || column >= kJointColumns || row < 0 || row >= kJointRows)
    throw TableRangeError("JointOutlines index out of range");
  return data_[column][row];
}

int16_t JointOutlineTable::operator()(int column, int row) const {
  if (column < 0 || column >= kJointColumns || row < 0 || row >= kJointRows)
    throw TableRangeError("JointOutlines index out of range");
  return data_[column][row];
}

void JointOutlineTable::Clear() {
  for (auto &column : data_)
    for (auto &v : column)
      v = 0;
}

namespace {

constexpr int32_t kBlue = platform::RGB(0, 0, 255);
constexpr int32_t kCyan = platform::RGB(0, 255, 255);
constexpr int32_t kGreen = platform::RGB(0, 255, 0);
constexpr int32_t kRed = platform::RGB(255, 0, 0);
constexpr double kDeg = platform::kDegreeFactor;
// The scratch picture is painted white over at least this box before each face.
constexpr int kScratchClearSize = 400;
// The label row lies 10 to 21 pixels below the face raster.
constexpr int kLabelRowOffset = 10;
constexpr int kLabelRowBottom = 21;
constexpr int kLabelBoxWidth = 36;

long long Nearest(double v) { return platform::RoundHalfEven(v); }
int16_t Cell16(double v) { return platform::ToInt16Checked(v); }

int FaceCount(int slot) { return SolidTable(slot, kRowFaceCount); }
bool IsLastFace(int slot, int face) { return face == FaceCount(slot) - 1; }

// Lays face `face` of solid `slot`, twisted and scaled as the views show it, flat into FlatFaces
// from element 0. False when the solid or the face cannot be listed.
bool FlattenSolidFace(int slot, int face) {
  if (slot <= 0 || !SolidCanUnfold(slot))
    return false;
  CurrentSolid = static_cast<int16_t>(slot);
  RotAngleX = SolidTable(slot, kRowTwistX);
  RotAngleY = SolidTable(slot, kRowTwistY);
  PrepareSolidGeometry();
  CurrentSolid = 0;
  PointListPos = 0;
  if (!GetFaceVertexList(face))
    return false;
  PointListPos = 0;
  FlatFacesPos = 0;
  FlattenFace();
  return true;
}

// Walks the flattened face at FlatFaces element 0: f(i, x, y) for each vertex up to the one before
// the end mark, at most kMaxJointVertices. Returns the vertices walked.
template <typename F> int ForFlatVertices(F &&f) {
  int i = 0;
  while (i < kMaxJointVertices && FlatFaces.Get(3 * i) != kCornerListEnd) {
    f(i, FlatFaces.Get(3 * i + 1), FlatFaces.Get(3 * i + 2));
    ++i;
  }
  return i;
}

void LimitScratch(int width, int height) {
  platform::Surface &s = JointScratch();
  const int w = std::max(s.ScaleWidth(), width), h = std::max(s.ScaleHeight(), height);
  if (w != s.ScaleWidth() || h != s.ScaleHeight())
    s.ResizeImage(w, h);
}

// Each face is rastered into a white box of at least 400 x 400 pixels of the scratch picture,
// most of which a small face never touches. The marks keep account of where they have drawn on
// the picture since it was last white there, and the next box is painted only where something
// may be left. Whatever else draws on the picture (the pattern tiling shares it) or resizes it
// gives its pixels a new key, and the whole picture then counts as drawn on.
struct ScratchAccount {
  const platform::Surface *picture = nullptr;
  qint64 key = 0;
  QRegion drawn; // outside it the picture is white
};
ScratchAccount g_account;

QRect WholeOf(const platform::Surface &s) { return {0, 0, s.ScaleWidth(), s.ScaleHeight()}; }

// Where the scratch picture may be other than white.
QRegion DrawnOn(const platform::Surface &s) {
  if (s.IsBlank())
    return s.BlankColour() == platform::ToQRgb(platform::kWhite) ? QRegion() : WholeOf(s);
  const QImage &pixels = s.Image();
  // A painter open on the picture draws without giving it a new key.
  if (g_account.picture != &s || g_account.key != pixels.cacheKey() || pixels.paintingActive())
    return WholeOf(s);
  return g_account.drawn.intersected(WholeOf(s));
}

void Account(const platform::Surface &s, const QRegion &drawn) {
  g_account = {&s, s.Image().cacheKey(), drawn.intersected(WholeOf(s))};
}

// Runs `draw`, which changes no pixel of the scratch picture outside `reach`.
template <typename Draw> void DrawOnScratch(platform::Surface &s, const QRect &reach, Draw &&draw) {
  const QRegion before = DrawnOn(s);
  draw();
  Account(s, before.united(reach));
}

// The pixels a polygon through `points` may change, its outline's pen included.
QRect PolygonReach(const std::vector<QPoint> &points, int penWidth) {
  if (points.empty())
    return {};
  const int pad = penWidth + 1;
  return QPolygon(QList<QPoint>(points.begin(), points.end()))
      .boundingRect()
      .adjusted(-pad, -pad, pad, pad);
}

// Paints the box from (0, 0) to (right, bottom) white, as one filled box there does, touching
// only the pixels that may be other than white.
void WhiteFaceBox(platform::Surface &s, int right, int bottom) {
  const QRect box(QPoint(0, 0), QPoint(right, bottom));
  const QRegion before = DrawnOn(s);
  QRegion paint = s.DrawMode() == platform::kCopyPen ? before.intersected(box) : QRegion(box);
  // White already: one pixel of it gives the box's other effects (the pen's place and phase).
  if (paint.isEmpty())
    paint = QRect(0, 0, 1, 1);
  for (const QRect &r : paint)
    s.Line(static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
           static_cast<float>(r.bottom()), platform::kWhite, platform::LineKind::FilledBox);
  s.SetCurrentX(static_cast<float>(right));
  s.SetCurrentY(static_cast<float>(bottom));
  Account(s, before.subtracted(box));
}

// The outline of column c on the page, from its second point to the repeated first, relative to the
// face raster's corner.
std::vector<QPoint> OutlinePoints(int c) {
  std::vector<QPoint> points;
  for (int i = 1; i < kJointRows / 2 && JointOutlines(c, 2 * i) != kCornerListEnd; ++i) {
    const long long x = Nearest(NetOutputX(JointOutlines(c, 2 * i))) - FaceRasterOrigin.X;
    const long long y = Nearest(NetOutputY(JointOutlines(c, 2 * i + 1))) - FaceRasterOrigin.Y;
    points.emplace_back(static_cast<int>(x), static_cast<int>(y));
  }
  return points;
}

void WriteConnectLine(const QPoint &a, const QPoint &b) {
  DxfWriter *out = DxfOutput();
  if (!out)
    return;
  using platform::NumText;
  out->LineEntity(QStringLiteral("CONNECT"), QStringLiteral("CENTER"), 3,
                  NumText(a.x() + FaceRasterOrigin.X), NumText(a.y() + FaceRasterOrigin.Y),
                  NumText(b.x() + FaceRasterOrigin.X), NumText(b.y() + FaceRasterOrigin.Y));
}

void WriteLabelText(int x, int y, const QString &label) {
  DxfWriter *out = DxfOutput();
  if (!out)
    return;
  out->TextEntity(QStringLiteral("INFO"), platform::NumText(x), platform::NumText(y),
                  QStringLiteral("14"), QStringLiteral("<") + label + QStringLiteral(">"));
}

// The face rastered last, on the page: the corners of its polygon.
std::vector<QPoint> g_facePoints;

// The label of a mark as the page shows it: its text in the font it is printed in, with its base
// line `ascent` below the top of each cell, and the top-left corners of its cells on the page.
struct TiledLabel {
  QString text;
  QFont font;
  int ascent = 0;
  std::vector<QPoint> cells;
};

// Prints the label into the label row of the scratch picture and tiles it over the outline's box
// with OR: inside the mark (blue) it turns cyan, elsewhere on the face (black) green, on the white
// ground it stays white.
TiledLabel TileLabel(const std::vector<QPoint> &points, int face, int part) {
  TiledLabel tiled;
  platform::Surface &s = JointScratch();
  const int m0 = FaceRasterBox.MaxY;
  const int cellY = m0 + kLabelRowOffset;
  LimitScratch(kLabelBoxWidth + 1, m0 + kLabelRowBottom + 1);
  s.SetDrawMode(platform::kCopyPen);
  s.SetDrawForeColor(kGreen);
  s.SetFontSize(8);
  s.SetFontBold(false);
  const LabelCell cell = JointLabelCell(TwipsPerPixelY);
  s.SetFontName(QStringLiteral("ＭＳ Ｐゴシック"));
  const QString label = JointLabel(face, part);
  tiled.text = label;
  tiled.font = s.TextFont();
  const QFontMetrics metrics(tiled.font);
  tiled.ascent = metrics.ascent();
  // The label's box and its print reach no further than three lines of text below the row's
  // top, over the whole width.
  const QRect labelRow(0, cellY, s.ScaleWidth(),
                       std::max(m0 + kLabelRowBottom - cellY + 1, 3 * metrics.height()));
  DrawOnScratch(s, labelRow, [&] {
    s.Line(0, static_cast<float>(cellY), kLabelBoxWidth, static_cast<float>(m0 + kLabelRowBottom),
           platform::kBlack, platform::LineKind::FilledBox);
    s.SetDrawMode(platform::kMergePen);
    s.SetCurrentX(0);
    s.SetCurrentY(static_cast<float>(cellY));
    s.Print(label);
  });
  s.SetFontBold(false);

  if (points.empty())
    return tiled;
  int minX = points[0].x(), minY = points[0].y(), maxX = minX, maxY = minY;
  for (const QPoint &p : points) {
    minX = std::min(minX, p.x());
    minY = std::min(minY, p.y());
    maxX = std::max(maxX, p.x());
    maxY = std::max(maxY, p.y());
  }
  if (maxX - minX >= 2 && maxY - minY >= 2) {
    int y = minY + 1;
    do {
      int x = minX + 1;
      do {
        DrawOnScratch(s, QRect(x, y, cell.width, cell.height), [&] {
          platform::BitBlt(s, x, y, cell.width, cell.height, s, 0, cellY, platform::kSrcPaint);
        });
        tiled.cells.emplace_back(FaceRasterOrigin.X + x, FaceRasterOrigin.Y + y);
        x += cell.width + 1;
      } while (x + cell.width + cell.width / 1.4 <= maxX);
      y += cell.height + 1;
    } while (y + 2 * cell.height <= maxY);
  }
  if (NetDxfExport == 1)
    WriteLabelText(minX + FaceRasterOrigin.X, minY + FaceRasterOrigin.Y, label);
  return tiled;
}

// Copies the mark from the scratch picture onto the net page: the mark's inside (blue) white, its
// edge and its label (cyan) red. False when it reached no pixel of the page.
bool CopyMarkToPage() {
  platform::Surface &s = JointScratch();
  platform::Surface &page = NetPage();
  QImage &pixels = page.Image();
  const int w = FaceRasterBox.MaxX - FaceRasterBox.MinX - 2;
  const int h = FaceRasterBox.MaxY - FaceRasterBox.MinY - 2;
  bool drawn = false;
  for (int y = 1; y <= h; ++y) {
    const int py = FaceRasterOrigin.Y + y;
    if (py < 0 || py >= pixels.height())
      continue;
    QRgb *row = nullptr;
    for (int x = 1; x <= w; ++x) {
      const int px = FaceRasterOrigin.X + x;
      if (px < 0 || px >= pixels.width())
        continue;
      const int c = s.GetPixel(x, y);
      if (c != kBlue && c != kCyan)
        continue;
      if (!row)
        row = reinterpret_cast<QRgb *>(pixels.scanLine(py));
      row[px] = platform::ToQRgb(c == kBlue ? platform::kWhite : kRed);
      drawn = true;
    }
  }
  if (drawn)
    page.MarkChanged();
  return drawn;
}

// A mark copied onto the page, to be added to the page's drawing: its face's corners and its own
// on the page, and its label.
struct CopiedMark {
  QRect copied; // the pixels the copy reads
  std::vector<QPoint> face, mark;
  TiledLabel label;
};
// The marks of the net being laid out, in the order they were copied.
std::vector<CopiedMark> g_copiedMarks;

// Adds a mark to the page's drawing: the outline filled white with its red edge, clipped to the
// inside of the face that carries it, and the label's cells as red text, clipped to the mark as
// well.
void RecordMark(const CopiedMark &copied) {
  platform::Surface &page = NetPage();
  const std::vector<QPoint> &mark = copied.mark;
  const TiledLabel &label = copied.label;
  qint64 key = page.PixelsKey();
  const auto add = [&](platform::DrawnItem item) {
    page.Record(std::move(item), key);
    key = page.PixelsKey();
  };
  const auto clip = [&](const std::vector<QPoint> &polygon, bool insideOutline) {
    platform::DrawnItem item;
    item.kind = platform::DrawnItem::Clip;
    item.points = polygon;
    item.pen = insideOutline ? platform::kBlack : -1;
    add(std::move(item));
  };
  const auto endClip = [&] {
    platform::DrawnItem item;
    item.kind = platform::DrawnItem::EndClip;
    add(std::move(item));
  };
  // The face's edge stays as the face drew it: the mark lies within it.
  platform::DrawnItem box;
  box.kind = platform::DrawnItem::Clip;
  box.rect = copied.copied;
  add(std::move(box));
  clip(copied.face, true);
  platform::DrawnItem outline;
  outline.kind = platform::DrawnItem::Polygon;
  outline.points = mark;
  outline.fill = platform::kWhite;
  outline.pen = kRed;
  add(std::move(outline));
  if (!label.cells.empty()) {
    clip(mark, false);
    for (const QPoint &cell : label.cells) {
      platform::DrawnItem text;
      text.kind = platform::DrawnItem::Text;
      text.points = {cell + QPoint(0, label.ascent)};
      text.fill = kRed;
      text.text = label.text;
      text.font = label.font;
      add(std::move(text));
    }
    endClip();
  }
  endClip();
  endClip();
}

bool MarksSkipped() { return JointLabelsOff == 1 || TabPass == 1 || PrintPassB == 1; }

} // namespace

void BuildChildJointOutline(int16_t s, int16_t f) {
  int last = -1;
  for (int k = 0; k < kModelParts; ++k) {
    if (PartsTable(k, kPartParent) != s || PartsTable(k, kPartParentFace) != f)
      continue;
    last = k;
    const float a = static_cast<float>(PartsTable(k, kPartJointAngle) * kDeg);
    const int b = PartsTable(k, kPartOwnFace);
    const int t = PartsTable(k, kPartSolid);
    JointOutlines(k, 0) = kCornerListEnd;
    if (!FlattenSolidFace(t, b))
      continue;
    const int xs = IsLastFace(t, b) ? -1 : 1;
    const int c = s > 0 && IsLastFace(s, f) ? -1 : 1;
    const double ca = std::cos(static_cast<double>(a)), sa = std::sin(static_cast<double>(a));
    const int ox = PartsTable(k, kPartJointOffset1), oy = PartsTable(k, kPartJointOffset2);
    const int n = ForFlatVertices([&](int i, int fx, int fy) {
      const int x = xs * fx, y = -fy;
      const long long X = Nearest(x * ca - y * sa) + ox;
      const long long Y = Nearest(y * ca + x * sa) + oy;
      JointOutlines(k, 2 * i) = Cell16(c * (X + 50.0));
      JointOutlines(k, 2 * i + 1) = Cell16(c == -1 ? -(Y - 50.0) : Y - 50.0);
    });
    JointOutlines(k, 2 * n) = kCornerListEnd;
  }
  ProcResult = last;
}

void BuildParentJointOutline(int16_t p) {
  const int q = PartsTable(p, kPartParent);
  if (q == 0)
    return;
  const double r = PartsTable(p, kPartJointAngle) * kDeg;
  const int b = PartsTable(p, kPartOwnFace);
  const int g = PartsTable(p, kPartParentFace);
  const double cr = std::cos(r), sr = std::sin(r);
  const double ox = -50.0 - PartsTable(p, kPartJointOffset1);
  const double oy = PartsTable(p, kPartJointOffset2) - 50.0;
  const long long OX = Nearest(ox * cr - oy * sr);
  const long long OY = Nearest(oy * cr + ox * sr);
  const int own = PartsTable(p, kPartSolid);
  JointOutlines(kParentJointColumn, 0) = kCornerListEnd;
  if (!FlattenSolidFace(q, g))
    return;
  const int xm = IsLastFace(q, g) ? -1 : 1;
  const int sm = own > 0 && IsLastFace(own, b) ? -1 : 1;
  const int n = ForFlatVertices([&](int i, int fx, int fy) {
    const int x = xm * fx, y = -fy;
    const long long X = Nearest(x * cr - y * sr) + OX;
    const long long Y = Nearest(y * cr + x * sr) + OY;
    JointOutlines(kParentJointColumn, 2 * i) = Cell16(static_cast<double>(sm * X));
    JointOutlines(kParentJointColumn, 2 * i + 1) = Cell16(static_cast<double>(sm == -1 ? -Y : Y));
  });
  JointOutlines(kParentJointColumn, 2 * n) = kCornerListEnd;
}

void RotateJointOutline(int16_t c, int16_t m) {
  if (TabPass == 1 || PrintPassB == 1 || m == 0 || JointOutlines(c, 0) == kCornerListEnd)
    return;
  const float cs = platform::CosDeg(EdgeAngle);
  const float sn = platform::SinDeg(EdgeAngle);
  for (int i = 0; i < 20 && JointOutlines(c, 2 * i) != kCornerListEnd; ++i) {
    // 32-fold fixed point keeps the turned outline on the turned face's grid.
    const float X = 32.0f * JointOutlines(c, 2 * i);
    const float Y = 32.0f * JointOutlines(c, 2 * i + 1);
    const long long bigX = Nearest(X * cs - Y * sn);
    const long long bigY = Nearest(X * sn + Y * cs);
    JointOutlines(c, 2 * i) = Cell16(static_cast<double>(Nearest(bigX / 32.0)));
    JointOutlines(c, 2 * i + 1) = Cell16(static_cast<double>(Nearest(bigY / 32.0)));
  }
}

void ShiftJointOutline(int16_t c, int16_t dx, int16_t dy, int16_t m) {
  if (TabPass == 1 || PrintPassB == 1 || m == 0)
    return;
  for (int i = 0; i < 20 && JointOutlines(c, 2 * i) != kCornerListEnd; ++i) {
    JointOutlines(c, 2 * i) = Cell16(JointOutlines(c, 2 * i) + dx);
    JointOutlines(c, 2 * i + 1) = Cell16(JointOutlines(c, 2 * i + 1) + dy);
  }
}

void RasterNetFace(int16_t m, int faceStart) {
  if (MarksSkipped())
    return;
  platform::Surface &s = JointScratch();
  s.SetFillColor(platform::kBlack);
  s.SetDrawForeColor(platform::kWhite);

  std::vector<QPoint> points;
  for (int pos = faceStart + 3; NetCoords.Get(pos) != kCornerListEnd; pos += 3) {
    const long long x = Nearest(NetOutputX(NetCoords.Get(pos + 1)));
    const long long y = Nearest(NetOutputY(NetCoords.Get(pos + 2)));
    points.emplace_back(static_cast<int>(x), static_cast<int>(y));
  }
  int minX = 0, minY = 0;
  if (!points.empty()) {
    minX = points[0].x();
    minY = points[0].y();
    for (const QPoint &p : points) {
      minX = std::min(minX, p.x());
      minY = std::min(minY, p.y());
    }
  }
  FaceRasterOrigin = {Cell16(minX), Cell16(minY)};
  g_facePoints = points;
  int maxX = 0, maxY = 0;
  for (QPoint &p : points) {
    p -= QPoint(minX, minY);
    maxX = std::max(maxX, p.x());
    maxY = std::max(maxY, p.y());
  }
  // The scratch picture is painted white over the whole face box and its label row, so that a face
  // larger than the usual box never meets what an earlier face left there. Trial layouts (mode 0)
  // draw no marks; they leave the picture alone.
  if (m != 0) {
    const int right = std::max(kScratchClearSize, maxX);
    const int bottom = std::max(kScratchClearSize, maxY + kLabelRowBottom);
    LimitScratch(right + 1, bottom + 1);
    WhiteFaceBox(s, right, bottom);
    if (!points.empty())
      DrawOnScratch(s, PolygonReach(points, s.DrawWidth()), [&] { s.Polygon(points); });
  }
  // The minima start at the absolute minima, so they are 0 for a face inside the page.
  FaceRasterBox = {Cell16(std::min(minX, 0)), Cell16(std::min(minY, 0)), Cell16(maxX),
                   Cell16(maxY)};
  s.SetFillColor(platform::kWhite);
}

void DrawJointMark(int16_t c, int16_t m, int16_t k, int16_t f) {
  if (MarksSkipped())
    return;
  platform::Surface &s = JointScratch();
  s.SetFillColor(kBlue);
  s.SetDrawForeColor(kCyan);
  if (JointOutlines(c, 0) != kCornerListEnd && m != 0) {
    const std::vector<QPoint> points = OutlinePoints(c);
    s.SetDrawMode(platform::kMergePen);
    if (NetDxfExport != 1) {
      if (!points.empty())
        DrawOnScratch(s, PolygonReach(points, s.DrawWidth()), [&] { s.Polygon(points); });
    } else if (m == 2 && NetBatchMode == 2) {
      for (size_t i = 0; i < points.size(); ++i)
        WriteConnectLine(points[i], points[(i + 1) % points.size()]);
    }
    const TiledLabel label = TileLabel(points, f, k);
    s.SetDrawMode(platform::kCopyPen);
    platform::Surface &page = NetPage();
    const qint64 before = page.KeepsDrawing() ? page.PixelsKey() : 0;
    if (CopyMarkToPage() && page.KeepsDrawing() && NetDxfExport != 1 && !points.empty()) {
      // The mark joins the page's drawing when the net is laid out, after its faces, as it does
      // when the net is drawn in two passes: its pixels are the drawing's until then.
      const QRect box(FaceRasterOrigin.X + 1, FaceRasterOrigin.Y + 1,
                      FaceRasterBox.MaxX - FaceRasterBox.MinX - 2,
                      FaceRasterBox.MaxY - FaceRasterBox.MinY - 2);
      page.AcceptPixels(before, box);
      CopiedMark copied{box, g_facePoints, {}, label};
      for (const QPoint &p : points)
        copied.mark.push_back(p + QPoint(FaceRasterOrigin.X, FaceRasterOrigin.Y));
      g_copiedMarks.push_back(std::move(copied));
    }
  }
  s.SetDrawMode(platform::kCopyPen);
  s.SetFillColor(platform::kWhite);
}

void RecordJointMarks() {
  for (const CopiedMark &copied : g_copiedMarks)
    RecordMark(copied);
  g_copiedMarks.clear();
}

void JointMarkHook(int16_t, int16_t) {}

QString JointLabel(int face, int part) {
  static const QString faces = QStringLiteral("0123456789ABCDEF");
  static const QString parts = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
  QString label = face >= 0 && face < faces.size() ? faces.mid(face, 1) : QString();
  if (part >= 0 && part < parts.size())
    label += parts.mid(part, 1);
  else if (part >= 0)
    label += QString::number(part, 16).toUpper();
  return label;
}

LabelCell JointLabelCell(int twipsPerPixelY) {
  if (twipsPerPixelY <= 0)
    return {23, 12};
  const int v = static_cast<int>(platform::Int(160.0 / twipsPerPixelY));
  if (v > 11)
    return {static_cast<int>(platform::Int((v / 11.0) * 22)), v};
  return {23, 12};
}

namespace {
platform::Surface *g_scratch = nullptr;
} // namespace

void ClearJointScratch() {
  platform::Surface &s = JointScratch();
  s.Cls();
  const bool white = s.SurfaceBackColor() == platform::kWhite && s.Picture().isNull();
  Account(s, white ? QRegion() : QRegion(WholeOf(s)));
  SetJointScratchPens();
}

void SetJointScratchPens() {
  platform::Surface &s = JointScratch();
  s.SetFillStyle(platform::kFillSolid);
  s.SetFillColor(platform::RGB(190, 205, 205));
  s.SetDrawStyle(platform::kStyleSolid);
  s.SetDrawForeColor(platform::RGB(0, 0, 55));
}

platform::Surface &JointScratch() { return g_scratch ? *g_scratch : TheModel().Bpic; }
void SetJointScratch(platform::Surface *picture) { g_scratch = picture; }
