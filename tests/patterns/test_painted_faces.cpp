// A mark painted on every face of two prisms with the painting tool comes out as it was painted
// wherever the face is shown: in the model view and the main window's preview looking at the face
// from outside, and on the solid's net and the part's net.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/preview.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/part_net_solid.h"
#include "pattern_fixture.h"
#include "patterns/face_template.h"
#include "patterns/face_tools.h"
#include "patterns/pattern_list.h"
#include "patterns/tablet.h"
#include "platform/picture.h"
#include "view/model_view.h"
#include "view/view_fixtures.h"
#include "view/view_state.h"

namespace {

// The painted blocks' colour boxes of the painting tool: red, green, blue.
constexpr int kRedBox = 1, kGreenBox = 4, kBlueBox = 6;

enum Block { kUpperLeft, kUpperRight, kLowerLeft };

bool IsBlock(QRgb p, Block b) {
  const int r = qRed(p), g = qGreen(p), bl = qBlue(p);
  switch (b) {
  case kUpperLeft:
    return r > 200 && g < 70 && bl < 70;
  case kUpperRight:
    return g > 200 && r < 70 && bl < 70;
  case kLowerLeft:
    return bl > 200 && r < 70 && g < 70;
  }
  return false;
}

// Where the three blocks of the mark lie in a picture, inside `area`.
struct Mark {
  QPointF centre[3];
  int pixels[3] = {0, 0, 0};
  bool Found() const { return pixels[0] > 3 && pixels[1] > 3 && pixels[2] > 3; }
  // The sense the mark turns in, as shown (y down): +1 when, seen from the upper left block, the
  // lower left one lies clockwise from the upper right one, as painted.
  int Handedness() const {
    const QPointF a = centre[kUpperRight] - centre[kUpperLeft];
    const QPointF b = centre[kLowerLeft] - centre[kUpperLeft];
    const double c = a.x() * b.y() - a.y() * b.x();
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
  }
};

// Only the middle of the face is searched: its outline may be drawn in a highlight colour.
Mark FindMark(const QImage &image, const QPolygon &face) {
  QPointF mid;
  for (const QPoint &p : face)
    mid += p;
  mid /= std::max<qsizetype>(face.size(), 1);
  QPolygonF area;
  for (const QPoint &p : face)
    area << mid + 0.8 * (QPointF(p) - mid);
  Mark m;
  QPointF sum[3];
  const QRect box = face.boundingRect() & image.rect();
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      if (!area.containsPoint(QPointF(x, y), Qt::OddEvenFill))
        continue;
      const QRgb p = image.pixel(x, y);
      for (Block b : {kUpperLeft, kUpperRight, kLowerLeft})
        if (IsBlock(p, b)) {
          sum[b] += QPointF(x, y);
          ++m.pixels[b];
        }
    }
  for (int b = 0; b < 3; ++b)
    if (m.pixels[b] > 0)
      m.centre[b] = sum[b] / m.pixels[b];
  return m;
}

double Area(const QPolygon &p) {
  double a = 0;
  for (int i = 0; i < p.size(); ++i) {
    const QPoint u = p[i], v = p[(i + 1) % p.size()];
    a += double(u.x()) * v.y() - double(v.x()) * u.y();
  }
  return std::abs(a) / 2;
}

// The polygons of a pick list (pairs, 5000 and the id closing each, 30583 at the end) by id.
std::map<int, QPolygon> PickPolygons(const std::vector<int16_t> &list) {
  std::map<int, QPolygon> out;
  QPolygon current;
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    if (list[i] == kListEnd)
      break;
    if (list[i] == 5000) {
      out[list[i + 1]] = current;
      current.clear();
      continue;
    }
    current << QPoint(list[i], list[i + 1]);
  }
  return out;
}

// A face's template corners in the painting area (which is the template's own picture) with the
// solid's vertex at each.
struct Template {
  std::vector<int> vertex;
  std::vector<QPointF> at;
};

Template TemplateOfLastFace() {
  Template t;
  for (int i = 0; i + 2 < FlatFaces.Size() && FlatFaces.Get(i) != kCornerListEnd; i += 3) {
    t.vertex.push_back(FlatFaces.Get(i));
    t.at.emplace_back(FlatFaces.Get(i + 1), FlatFaces.Get(i + 2));
  }
  if (t.vertex.size() > 1) { // the closing copy of the first corner
    t.vertex.pop_back();
    t.at.pop_back();
  }
  return t;
}

// How the template's rightward and upward directions come out where the face is shown, from
// where its corners are shown (`shown`, in template corner order): the map the three corners
// that span the face best give.
struct Frame {
  QPointF right, up;
};

Frame ShownFrame(const Template &t, const std::vector<QPointF> &shown) {
  const QPointF o = t.at[0], e = t.at[1] - o;
  size_t k = 2;
  double det = 0;
  for (size_t j = 2; j < t.at.size(); ++j) {
    const QPointF d = t.at[j] - o;
    const double c = e.x() * d.y() - e.y() * d.x();
    if (std::abs(c) > std::abs(det)) {
      det = c;
      k = j;
    }
  }
  const QPointF d = t.at[k] - o;
  const QPointF se = shown[1] - shown[0], sd = shown[k] - shown[0];
  // The linear map M with M e = se and M d = sd, applied to (1, 0) and (0, -1).
  const double m11 = (se.x() * d.y() - sd.x() * e.y()) / det;
  const double m12 = (sd.x() * e.x() - se.x() * d.x()) / det;
  const double m21 = (se.y() * d.y() - sd.y() * e.y()) / det;
  const double m22 = (sd.y() * e.x() - se.y() * d.x()) / det;
  return {QPointF(m11, m21), QPointF(-m12, -m22)};
}

double Cosine(QPointF a, QPointF b) {
  const double l = std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
  return l > 0 ? (a.x() * b.x() + a.y() * b.y()) / l : 0;
}

// The mark as shown on a face, against the painting: the same way round, and its rightward and
// upward directions those the face's corners carry the template's to.
void ExpectAsPainted(const Mark &seen, const Frame &frame, const char *where) {
  SCOPED_TRACE(where);
  ASSERT_TRUE(seen.Found()) << seen.pixels[0] << " " << seen.pixels[1] << " " << seen.pixels[2];
  EXPECT_EQ(seen.Handedness(), 1) << "mirrored";
  const QPointF right = seen.centre[kUpperRight] - seen.centre[kUpperLeft];
  const QPointF up = seen.centre[kUpperLeft] - seen.centre[kLowerLeft];
  EXPECT_GT(Cosine(right, frame.right), 0.9) << "turned";
  EXPECT_GT(Cosine(up, frame.up), 0.9) << "turned";
}

// Looking upright at a face that does not lie level, the mark stands upright.
void ExpectUpright(const Mark &seen, const char *where) {
  SCOPED_TRACE(where);
  const QPointF up = seen.centre[kUpperLeft] - seen.centre[kLowerLeft];
  EXPECT_LT(up.y(), -2 * std::abs(up.x())) << "not upright: " << up.x() << ", " << up.y();
}

struct PrismCase {
  const char *name;
  std::vector<std::pair<int, int>> outline; // counter-clockwise, y up, as the editor leaves it
  std::vector<int> levelFaces;              // side faces that lie level: no upright for them
};

const PrismCase kPrisms[] = {
    // The square button's outline as the editor turns it into model coordinates, doubled.
    {"square prism", {{84, 116}, {-116, 116}, {-116, -84}, {84, -84}}, {1, 3}},
    {"triangular prism", {{-90, -70}, {100, -70}, {-25, 90}}, {1}},
};

struct View {
  int tilt, turn;
};

class PaintedFaces : public pattest::PatternTest {
protected:
  void SetUp() override {
    PatternTest::SetUp();
    ResetModelStore();
    ClearPartVertexTable();
    ResetViewState();
    ResetNetState();
    TheForm1();
    QFile::copy(QStringLiteral(KIREVO_SOURCE_DIR "/install/blank300.bmp"),
                AppPath + QStringLiteral("/blank300.bmp"));
    SolidList().Clear();
    DisplayMode = 1;
    FullMemoryMode = 1;
    FrameLinesOff = 1;
    ShowHorizon = 0;
    ShowShadow = 0;
    NetPatternsOff = 0;
    NetColoursOff = 0;
    BackColour = platform::RGB(242, 255, 255);
    TabletPenWidth = 1;
    TabletFillMode = 0;
    TabletDrawColour = -1;
    UnloadModelWindow();
    TheModel().Show();
    SetNetPage(&page_);
  }
  void TearDown() override {
    SetNetPage(nullptr);
    if (platform::Holder<Tablet>().Peek() && TheTablet().Loaded())
      TheTablet().Hide();
    UnloadModelWindow();
    SolidList().Clear();
    FullMemoryMode = 0;
    DisplayMode = 1;
    PreviewSelectedFace = -1;
    PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
    ResetViewState();
    ResetModelStore();
    PatternTest::TearDown();
  }

  // The prism in slot 1, the only solid in the list and the model's only part.
  void MakeSolid(const PrismCase &c) {
    viewtest::MakePrism(1, c.outline, 60);
    SolidList().AddItem(QString::fromUtf8(c.name));
    SolidList().SetItemData(0, 1);
    SlotListIndex[1] = 1;
    SolidList().SetListIndex(0);
    viewtest::PlacePart(0, 1, 0, 0, 0);
  }

  // Paints the mark round the middle of face `face` with the painting tool's 8-pixel pen, in its
  // red, green and blue, and stores it with OK. Returns the face's template.
  Template PaintFace(int face) {
    PreviewSelectedFace = static_cast<int16_t>(face);
    OpenPaintingForFace();
    const Template t = TemplateOfLastFace();
    Tablet &tablet = TheTablet();
    const QImage &area = tablet.P2.Image();
    // The face is the part of the painting area that is not black.
    QPointF sum;
    int n = 0;
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x)
        if ((area.pixel(x, y) & 0xFFFFFF) != 0) {
          sum += QPointF(x, y);
          ++n;
        }
    EXPECT_GT(n, 2000);
    const QPoint mid = (sum / std::max(n, 1)).toPoint();
    tablet.Pen_Click(4);
    const struct {
      int box;
      QPoint at;
    } strokes[] = {{kRedBox, {-10, -10}}, {kGreenBox, {2, -10}}, {kBlueBox, {-10, 2}}};
    for (const auto &s : strokes) {
      tablet.COL_Click(s.box);
      const QPoint p = mid + s.at;
      tablet.P2_MouseDown(platform::kLeftButton, 0, p.x(), p.y());
      tablet.P2_MouseUp(platform::kLeftButton, 0, p.x(), p.y());
    }
    const Mark painted = FindMark(area, QPolygon(area.rect()));
    EXPECT_TRUE(painted.Found());
    EXPECT_EQ(painted.Handedness(), 1);
    tablet.Command3_Click();
    return t;
  }

  // Of the views in `views`, the one that shows face `id` largest, by the pick polygons `draw`
  // leaves; the face's polygon in that view, drawn by `draw` with patterns.
  template <typename Draw, typename Polys>
  QPolygon LookAt(int id, const std::vector<View> &views, Draw draw, Polys polys, View &chosen) {
    double best = 0;
    for (const View &v : views) {
      DisplayMode = 1;
      draw(v);
      const auto all = PickPolygons(polys());
      const auto it = all.find(id);
      if (it != all.end() && Area(it->second) > best) {
        best = Area(it->second);
        chosen = v;
      }
    }
    EXPECT_GT(best, 0) << "face " << id << " is never seen";
    DisplayMode = 2;
    draw(chosen);
    DisplayMode = 1;
    return PickPolygons(polys())[id];
  }

  static std::vector<View> Views(std::initializer_list<int> tilts) {
    std::vector<View> out;
    for (int tilt : tilts)
      for (int turn = 0; turn < 360; turn += 30)
        out.push_back({tilt, turn});
    return out;
  }

  static std::vector<QPointF> Corners(const QPolygon &p, size_t n) {
    std::vector<QPointF> out;
    for (size_t i = 0; i < n && i < static_cast<size_t>(p.size()); ++i)
      out.emplace_back(p[static_cast<int>(i)]);
    return out;
  }

  // The net face of face number `face` on the page: its corners by vertex, as the last unfolding
  // laid them.
  static QPolygon NetFace(int face, std::map<int, QPointF> &byVertex) {
    QPolygon poly;
    for (int k = 1; k < FaceStart.Get(0); ++k) {
      if (FlatFaceSource.Get(k) != face)
        continue;
      for (int i = FaceStart.Get(k); NetCoords.Get(i) != kCornerListEnd; i += 3) {
        const QPointF at(NetOrigin.X + NetCoords.Get(i + 1) * double(NetScale),
                         NetOrigin.Y + NetCoords.Get(i + 2) * double(NetScale));
        byVertex[NetCoords.Get(i)] = at;
        poly << at.toPoint();
      }
    }
    return poly;
  }

  void CheckNet(const std::vector<Template> &templates, const char *which) {
    SCOPED_TRACE(which);
    for (size_t f = 0; f < templates.size(); ++f) {
      SCOPED_TRACE(f);
      std::map<int, QPointF> byVertex;
      const QPolygon poly = NetFace(static_cast<int>(f), byVertex);
      ASSERT_GE(poly.size(), 3);
      std::vector<QPointF> shown;
      for (int v : templates[f].vertex)
        shown.push_back(byVertex[v]);
      ExpectAsPainted(FindMark(page_.Image(), poly), ShownFrame(templates[f], shown), which);
    }
  }

  platform::Bitmap page_{900, 900};
};

TEST_F(PaintedFaces, AMarkShowsAsPaintedInEveryView) {
  for (const PrismCase &c : kPrisms) {
    SCOPED_TRACE(c.name);
    MakeSolid(c);
    const int faces = SolidTable(1, kRowFaceCount);
    std::vector<Template> templates;
    for (int f = 0; f < faces; ++f) {
      SCOPED_TRACE(f);
      templates.push_back(PaintFace(f));
      ASSERT_GE(templates.back().at.size(), 3u);
    }
    for (int f = 0; f < faces; ++f) {
      SCOPED_TRACE(f);
      const Template &t = templates[f];
      const bool level =
          std::find(c.levelFaces.begin(), c.levelFaces.end(), f) != c.levelFaces.end();
      // The model view, turned round and tilted to look at the face from outside.
      View chosen{};
      const QPolygon inView = LookAt(
          256 + f, Views({0, 30, 60, 90, 270, 300, 330}),
          [](View v) {
            ViewElevation = static_cast<int16_t>(v.tilt);
            ViewAzimuth = static_cast<int16_t>(v.turn);
            DrawModelView();
          },
          [] { return ModelPickPolys; }, chosen);
      const Mark seen = FindMark(TheModel().View().Image(), inView);
      ExpectAsPainted(seen, ShownFrame(t, Corners(inView, t.at.size())), "model view");
      if (!level) {
        EXPECT_TRUE(chosen.tilt == 0 || chosen.tilt == 30 || chosen.tilt == 330) << chosen.tilt;
        ExpectUpright(seen, "model view");
      }
      // The main window's preview of the solid.
      const QPolygon inPreview = LookAt(
          f, Views({0, 30, 60, 90, 270, 300, 330}),
          [](View v) {
            PreviewAngleX = static_cast<int16_t>(v.tilt);
            PreviewAngleY = static_cast<int16_t>(v.turn);
            ShowSelectedSolid();
          },
          [] { return PreviewPickColumn(); }, chosen);
      const Mark previewed = FindMark(TheForm1().Picture4.Image(), inPreview);
      ExpectAsPainted(previewed, ShownFrame(t, Corners(inPreview, t.at.size())), "preview");
    }
    // The solid's net from the main window, and the part's net from the model window.
    Form1_obj_ten_Click();
    CheckNet(templates, "the solid's net");
    page_.Cls();
    MakePartNet(0);
    CheckNet(templates, "the part's net");
  }
}

} // namespace
