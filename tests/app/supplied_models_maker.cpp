// Makes the models that ship in the installation's model folder, through the program's own
// procedures as a user would: each solid drawn as an outline on the main window's canvas and
// named, given its thickness, placed in the model (some joined face to face), its faces coloured
// and patterned from the system pattern list, and the model saved as a package with its thumbnail.
// It is a disabled test, run by hand after a change to the recipes below:
//   build-test/test_app --gtest_also_run_disabled_tests --gtest_filter='SuppliedModelMaker.*'
// The packages and thumbnails are written into install/model/ of the source tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/model_file.h"
#include "app/package_save.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/atsusa.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/name_dialog.h"
#include "editor/size_dialog.h"
#include "genre_answer.h"
#include "geometry/geometry_state.h"
#include "geometry/work_slot.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "scratch_installation.h"
#include "supplied_models.h"
#include "view/join_parts.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/part_vertex_table.h"

using platform::DialogSeam;

namespace {

// The canvas grid: points lie at 16 k + 2; the recipes give them in grid steps with y upwards,
// both from 0 to 11, which keeps every corner within 93 of the solid's origin, so that the solids
// can be made half as large again (the size limit is 140).
constexpr int kGrid = 16;
constexpr int kGridRows = 13;
QPoint CanvasPoint(QPoint g) { return {kGrid * (g.x() + 2) + 2, kGrid * (kGridRows - g.y()) + 2}; }
// A grid point's place in the solid's own coordinates (the canvas centre is the solid's origin).
QPoint SolidPoint(QPoint g) {
  const QPoint c = CanvasPoint(g);
  return {c.x() - 120, 120 - c.y()};
}
// The grid steps that move an outline to the middle of the canvas, where a user draws it.
QPoint Centring(const std::vector<QPoint> &outline) {
  int minX = 99, maxX = -99, minY = 99, maxY = -99;
  for (const QPoint &g : outline) {
    minX = std::min(minX, g.x()), maxX = std::max(maxX, g.x());
    minY = std::min(minY, g.y()), maxY = std::max(maxY, g.y());
  }
  return {(11 - minX - maxX) / 2, (11 - minY - maxY) / 2};
}

// Which faces a colour or pattern goes on, by the direction the face looks (outward normal).
using Facing = std::function<bool(double nx, double ny, double nz)>;
const Facing kAll = [](double, double, double) { return true; };
const Facing kCaps = [](double, double, double nz) { return std::abs(nz) > 0.9; };
const Facing kFrontCap = [](double, double, double nz) { return nz < -0.9; };
const Facing kTop = [](double, double ny, double) { return ny > 0.9; };
const Facing kBottom = [](double, double ny, double) { return ny < -0.9; };
const Facing kEnds = [](double nx, double, double) { return std::abs(nx) > 0.9; };
const Facing kLeft = [](double nx, double, double) { return nx < -0.9; };
const Facing kRight = [](double nx, double, double) { return nx > 0.9; };
const Facing kSlopes = [](double nx, double ny, double nz) {
  return std::abs(nz) < 0.9 && std::abs(ny) <= 0.9 && std::abs(nx) <= 0.9;
};
const Facing kUpSlopes = [](double, double ny, double nz) {
  return std::abs(nz) < 0.9 && ny > 0.3 && ny <= 0.9;
};

struct Look {
  Facing facing;
  int pattern = -1; // pattern slot, or -1 for a colour
  QRgb colour = 0;  // used when pattern < 0
};
Look Pattern(Facing f, int slot) { return {std::move(f), slot, 0}; }
Look Colour(Facing f, QRgb c) { return {std::move(f), -1, c}; }

struct Piece {
  QString name;
  std::vector<QPoint> outline; // grid points, y upwards
  int half;                    // half thickness
  QPoint at;                   // where grid point (0, 0) of the outline stands in the model
  int z = 0;
  std::vector<Look> looks;
  int size = 150; // the solid's size in percent
};
// A joint: piece `child`'s face looking `childFace` is glued onto piece `parent`'s face looking
// `parentFace`, the child's middle over the face's middle moved by `shift` (model units).
struct Joint {
  int child;
  Facing childFace;
  int parent;
  Facing parentFace;
  std::array<double, 3> shift = {0, 0, 0};
};
struct Recipe {
  const char *stem;
  int genre;
  QString title;
  std::vector<Piece> pieces;
  std::vector<Joint> joints;
  int azimuth = 30, elevation = 340; // from the front left and a little above
};

std::vector<QPoint> Rect(int w, int h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }
// An octagon in a 4 x 4 square of the grid: wheels. (A smaller one closes at too flat a corner
// for the outline editor.)
std::vector<QPoint> Wheel() {
  return {{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}};
}

constexpr QRgb kTyre = qRgb(54, 54, 60);

// Positions (`at`, `z`) are in model units, which the parts' common scale of 150 % turns into
// the model's own: a grid step is 16 model units.
constexpr double kModelScale = 1.5;

std::vector<Recipe> Recipes() {
  using namespace supplied;
  std::vector<Recipe> r;
  // A house: walls with windows, a tiled roof, a brick chimney.
  r.push_back({"house",
               kGenreBuilding,
               QStringLiteral("赤い屋根の家"),
               {{QStringLiteral("家"),
                 {{0, 0}, {10, 0}, {10, 6}, {5, 10}, {0, 6}},
                 56,
                 {0, 0},
                 0,
                 {Pattern(kCaps, 6), Pattern(kEnds, 10), Pattern(kUpSlopes, 15),
                  Colour(kBottom, qRgb(150, 120, 90))}},
                {QStringLiteral("えんとつ"),
                 Rect(1, 3),
                 10,
                 {6 * kGrid, 7 * kGrid + 8},
                 24,
                 {Pattern(kAll, 0), Colour(kTop, qRgb(70, 60, 56))}}},
               {}});
  // A car: a red body with glass all round the cabin, four wheels.
  std::vector<Piece> car = {
      {QStringLiteral("車体"),
       {{0, 1}, {11, 1}, {11, 3}, {9, 4}, {7, 6}, {4, 6}, {2, 4}, {0, 3}},
       40,
       {0, 0},
       0,
       {Colour(kAll, qRgb(206, 40, 40)), Pattern(kSlopes, 57), Colour(kBottom, qRgb(60, 60, 66))}}};
  for (int k = 0; k < 4; ++k)
    car.push_back({QStringLiteral("タイヤ%1").arg(k + 1),
                   Wheel(),
                   8,
                   {k % 2 ? 115 : 19, -5},
                   k < 2 ? -45 : 45,
                   {Colour(kAll, kTyre)},
                   100});
  r.push_back({"car", kGenreVehicle, QStringLiteral("赤い車"), car, {}});
  // A robot of joined parts: head, arms and legs glued onto the body.
  r.push_back({"robot",
               kGenreMecha,
               QStringLiteral("リベットロボ"),
               {{QStringLiteral("どう"),
                 Rect(5, 6),
                 36,
                 {0, 0},
                 0,
                 {Pattern(kAll, 30), Pattern(kFrontCap, 36)}},
                {QStringLiteral("あたま"),
                 Rect(3, 3),
                 28,
                 {0, 0},
                 0,
                 {Pattern(kAll, 32), Pattern(kFrontCap, 38)}},
                {QStringLiteral("みぎうで"), Rect(2, 6), 20, {0, 0}, 0, {Pattern(kAll, 36)}},
                {QStringLiteral("ひだりうで"), Rect(2, 6), 20, {0, 0}, 0, {Pattern(kAll, 36)}},
                {QStringLiteral("みぎあし"),
                 Rect(2, 4),
                 24,
                 {0, 0},
                 0,
                 {Pattern(kAll, 30), Pattern(kBottom, 39)}},
                {QStringLiteral("ひだりあし"),
                 Rect(2, 4),
                 24,
                 {0, 0},
                 0,
                 {Pattern(kAll, 30), Pattern(kBottom, 39)}}},
               {{1, kBottom, 0, kTop},
                {2, kRight, 0, kLeft, {0, 8, 0}},
                {3, kLeft, 0, kRight, {0, 8, 0}},
                {4, kTop, 0, kBottom, {-20, 0, 0}},
                {5, kTop, 0, kBottom, {20, 0, 0}}},
               30,
               345});
  // A tower: a stone base, a tall shaft with arched windows, a blue roof.
  r.push_back({"tower",
               kGenreBuilding,
               QStringLiteral("石の塔"),
               {{QStringLiteral("土台"), Rect(6, 2), 48, {0, 0}, 0, {Pattern(kAll, 4)}},
                {QStringLiteral("塔"),
                 Rect(4, 7),
                 32,
                 {kGrid, 2 * kGrid},
                 0,
                 {Pattern(kAll, 52), Pattern(kTop, 18)}},
                {QStringLiteral("屋根"),
                 {{0, 0}, {6, 0}, {3, 4}},
                 48,
                 {0, 9 * kGrid},
                 0,
                 {Pattern(kAll, 16), Colour(kCaps, qRgb(70, 90, 140))}}},
               {}});
  // A railway carriage: windows along both sides, a corrugated roof, wheels.
  std::vector<Piece> train = {
      {QStringLiteral("客車"),
       {{0, 1}, {11, 1}, {11, 5}, {10, 6}, {1, 6}, {0, 5}},
       36,
       {0, 0},
       0,
       {Pattern(kCaps, 58), Colour(kEnds, qRgb(40, 130, 80)), Pattern(kTop, 35),
        Pattern(kSlopes, 35), Colour(kBottom, qRgb(60, 60, 66))}}};
  for (int k = 0; k < 4; ++k)
    train.push_back({QStringLiteral("車輪%1").arg(k + 1),
                     Wheel(),
                     6,
                     {k % 2 ? 115 : 19, -5},
                     k < 2 ? -40 : 40,
                     {Colour(kAll, kTyre)},
                     100});
  r.push_back({"train", kGenreVehicle, QStringLiteral("みどりの客車"), train, {}});
  // A dog: body, head with its nose, ears, four legs and a tail.
  const QRgb brown = qRgb(186, 128, 72), dark = qRgb(110, 70, 40);
  std::vector<Piece> dog = {
      {QStringLiteral("どう"), Rect(7, 3), 24, {0, 3 * kGrid}, 0, {Colour(kAll, brown)}},
      {QStringLiteral("あたま"),
       {{0, 0}, {4, 0}, {5, 1}, {4, 3}, {0, 3}},
       20,
       {6 * kGrid, 5 * kGrid},
       0,
       {Colour(kAll, brown), Colour(kEnds, qRgb(240, 224, 200))}},
      {QStringLiteral("みみ1"),
       {{0, 0}, {2, 0}, {1, 2}},
       5,
       {6 * kGrid + 8, 8 * kGrid},
       -13,
       {Colour(kAll, dark)}},
      {QStringLiteral("みみ2"),
       {{0, 0}, {2, 0}, {1, 2}},
       5,
       {6 * kGrid + 8, 8 * kGrid},
       13,
       {Colour(kAll, dark)}},
      {QStringLiteral("しっぽ"), Rect(2, 1), 5, {-2 * kGrid, 5 * kGrid}, 0, {Colour(kAll, dark)}}};
  for (int k = 0; k < 4; ++k)
    dog.push_back({QStringLiteral("あし%1").arg(k + 1),
                   Rect(1, 3),
                   8,
                   {(k % 2 ? 6 : 0) * kGrid, 0},
                   k < 2 ? -15 : 15,
                   {Colour(kAll, brown)}});
  r.push_back({"dog", kGenreAnimal, QStringLiteral("こいぬ"), dog, {}});
  return r;
}

// The outward normal of face f of a solid slot (Newell's method, turned away from the centre).
std::array<double, 3> FaceNormal(int slot, int f) {
  auto vertex = [slot](int v) {
    const int r = kRowFirstVertex + 3 * (v - 1);
    return std::array<double, 3>{double(SolidTable(slot, r)), double(SolidTable(slot, r + 1)),
                                 double(SolidTable(slot, r + 2))};
  };
  std::array<double, 3> centre{0, 0, 0};
  int count = 0;
  for (int r = kRowFirstVertex; SolidTable(slot, r) != kListEnd; r += 3, ++count)
    for (int i = 0; i < 3; ++i)
      centre[i] += SolidTable(slot, r + i);
  for (double &c : centre)
    c /= count;
  const int p = FindFaceRecord(slot, f);
  const int n = SolidTable(slot, p);
  std::array<double, 3> normal{0, 0, 0}, mid{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const auto a = vertex(SolidTable(slot, p + 1 + i));
    const auto b = vertex(SolidTable(slot, p + 1 + (i + 1) % n));
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k)
      mid[k] += a[k] / n;
  }
  const double len = std::hypot(normal[0], normal[1], normal[2]);
  double out = 0;
  for (int k = 0; k < 3; ++k) {
    normal[k] /= len;
    out += normal[k] * (mid[k] - centre[k]);
  }
  if (out < 0)
    for (double &c : normal)
      c = -c;
  return normal;
}

int FirstFace(int slot, const Facing &facing) {
  for (int f = 0; f < SolidTable(slot, kRowFaceCount); ++f) {
    const auto n = FaceNormal(slot, f);
    if (facing(n[0], n[1], n[2]))
      return f;
  }
  return -1;
}

void SetAttr(int slot, int f, int a, int16_t value) {
  const int p = FindFaceRecord(slot, f);
  SolidTable(slot, p + FaceAttrOffset(SolidTable(slot, p), a)) = value;
}

void Dress(int slot, const std::vector<Look> &looks) {
  for (int f = 0; f < SolidTable(slot, kRowFaceCount); ++f) {
    const auto n = FaceNormal(slot, f);
    for (const Look &look : looks) {
      if (!look.facing(n[0], n[1], n[2]))
        continue;
      if (look.pattern >= 0) {
        SetAttr(slot, f, 1, 0);
        SetAttr(slot, f, 2, 0);
        SetAttr(slot, f, 3, static_cast<int16_t>(look.pattern + 1));
      } else {
        const FaceColourAttrs c =
            EncodeFaceColour(qRed(look.colour), qGreen(look.colour), qBlue(look.colour));
        SetAttr(slot, f, 1, c.attr1);
        SetAttr(slot, f, 2, c.attr2);
        SetAttr(slot, f, 3, 0);
      }
    }
  }
}

// The middle of the vertices of slot's solid as the model view aligned it last on its parent
// (in the parent's frame).
std::array<double, 3> AlignedMiddle(int slot) {
  std::array<double, 3> sum{0, 0, 0};
  int n = 0;
  for (int r = 0; r + 2 < kPartVertexRows; r += 3) {
    int x = PartVertexTable(slot, r);
    if (x == kListEnd)
      break;
    if (std::abs(x) >= 5000) // the mark on a face's first corner
      x = x == 15000 ? 0 : x - 15000 * (x > 0 ? 1 : -1);
    sum[0] += x, sum[1] += PartVertexTable(slot, r + 1), sum[2] += PartVertexTable(slot, r + 2);
    ++n;
  }
  for (double &v : sum)
    v /= std::max(n, 1);
  return sum;
}

// The middle of face `face` of the parent's solid as drawn (twisted and sized), in its own frame.
std::array<double, 3> FaceMiddle(int slot, int face) {
  PrepareSolidOf(slot);
  const int p = FindFaceRecord(0, face);
  const int n = SolidTable(0, p);
  std::array<double, 3> sum{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const int r = kRowFirstVertex + 3 * (SolidTable(0, p + 1 + i) - 1);
    for (int k = 0; k < 3; ++k)
      sum[k] += SolidTable(0, r + k) / double(n);
  }
  return sum;
}

int PartOf(int slot) {
  for (int p = 0; p < kPartSlots; ++p)
    if (PartsTable(p, kPartSolid) == slot)
      return p;
  return -1;
}

int JoinFaceOf(int part) { return PartsTable(part, kPartParentFace); }

// Moves a joined part on its parent's face until its middle stands over the face's middle (plus
// `shift`), as the user drags it there: the alignment is linear in the joint offsets, so two
// trial steps tell how the offsets move it.
void CentreJoint(int part, int childSlot, int parentSlot, int parentFace,
                 const std::array<double, 3> &shift) {
  std::array<double, 3> goal = FaceMiddle(parentSlot, parentFace);
  for (int k = 0; k < 3; ++k)
    goal[k] += kModelScale * shift[k];
  auto at = [&](double o1, double o2) {
    PartsTable(part, kPartJointOffset1) = static_cast<int16_t>(std::lround(o1));
    PartsTable(part, kPartJointOffset2) = static_cast<int16_t>(std::lround(o2));
    DrawModelView();
    return AlignedMiddle(childSlot);
  };
  const std::array<double, 3> m0 = at(0, 0), m1 = at(40, 0), m2 = at(0, 40);
  std::array<double, 3> a, b, d;
  for (int k = 0; k < 3; ++k) {
    a[k] = (m1[k] - m0[k]) / 40, b[k] = (m2[k] - m0[k]) / 40, d[k] = goal[k] - m0[k];
  }
  auto dot = [](const std::array<double, 3> &u, const std::array<double, 3> &v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  };
  const double aa = dot(a, a), ab = dot(a, b), bb = dot(b, b), ad = dot(a, d), bd = dot(b, d);
  const double det = aa * bb - ab * ab;
  ASSERT_GT(std::abs(det), 1e-9);
  const double o1 = (bb * ad - ab * bd) / det, o2 = (aa * bd - ab * ad) / det;
  const std::array<double, 3> reached = at(o1, o2);
  // What is left lies across the face (the part's half height), none of it along the face.
  const std::array<double, 3> n = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                   a[0] * b[1] - a[1] * b[0]};
  std::array<double, 3> r;
  for (int k = 0; k < 3; ++k)
    r[k] = reached[k] - goal[k];
  const double across = dot(r, n) / dot(n, n);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(r[k] - across * n[k], 0, 3) << k;
}

class SuppliedModelMaker : public ::testing::Test {
protected:
  void SetUp() override {
    install.Make(QStringLiteral("SuppliedModelMaker"),
                 {"moyou", "temp", "original", "model", "newmodel"}, 1280, 1024);
    app = install.app;
    // The real pattern folder, so that the models' patterns are the shipped ones.
    const QString shipped = QStringLiteral(KIREVO_SOURCE_DIR "/install/");
    for (const QString &name : QDir(shipped + "moyou").entryList(QDir::Files)) {
      QFile::remove(app + "/moyou/" + name);
      ASSERT_TRUE(QFile::copy(shipped + "moyou/" + name, app + "/moyou/" + name));
    }
    ASSERT_TRUE(QFile::copy(shipped + "temp/dontdel.bmp", app + "/temp/dontdel.bmp"));
    platform::ProgramEndHandler() = [](int) {};
    ModelName.clear();
    EditState = 0;
    DrawStep = 0;
    JobRunning = 0;
  }
  void TearDown() override {
    if (platform::IsLoaded<MOJIIN>())
      TheMOJIIN().Unload();
    if (LoadedModelWindow())
      UnloadModelWindow();
    install.Restore();
  }

  static void ClickCanvas(QPoint p) {
    TheForm1().Picture4.DeliverMouse(0, platform::kLeftButton, 0, p.x(), p.y());
    TheForm1().Picture4.DeliverMouse(2, platform::kLeftButton, 0, p.x(), p.y());
  }

  // Draws the outline on the canvas, closes it, makes it a solid and names it: the new slot.
  static int DrawSolid(const Piece &piece) {
    Form1 &m = TheForm1();
    const int before = m.olist.ListCount();
    m.Command1.PerformClick();
    for (const QPoint &g : piece.outline)
      ClickCanvas(CanvasPoint(g + Centring(piece.outline)));
    DialogSeam::ScriptReply(platform::kYes);
    const QString name = piece.name;
    DialogSeam::ScriptModal([name](platform::Form &) {
      MOJIIN &d = TheMOJIIN();
      d.Text1.SetText(name);
      d.Command1.PerformClick();
    });
    ClickCanvas(CanvasPoint(piece.outline[0] + Centring(piece.outline)));
    EXPECT_EQ(m.olist.ListCount(), before + 1) << piece.name.toStdString();
    DialogSeam::Reset();
    return m.olist.ItemData(m.olist.ListCount() - 1);
  }

  void Make(const Recipe &recipe) {
    SCOPED_TRACE(recipe.stem);
    ResetModelStore();
    Form1 &m = TheForm1();
    while (m.olist.ListCount() > 0)
      m.olist.RemoveItem(0);
    ModelName.clear();
    std::vector<int> solidSlots;
    for (const Piece &piece : recipe.pieces) {
      const int slot = DrawSolid(piece);
      ASSERT_GT(slot, 0);
      DialogSolid = static_cast<int16_t>(slot);
      SetSolidThickness(piece.half);
      ASSERT_EQ(AcceptedThickness, piece.half) << piece.name.toStdString();
      // The size dialog's change and its test.
      SolidTable(slot, kRowSize) = static_cast<int16_t>(piece.size - 100);
      CurrentSolid = static_cast<int16_t>(slot);
      RotAngleX = SolidTable(slot, kRowTwistX);
      RotAngleY = SolidTable(slot, kRowTwistY);
      CheckSolidSizeLimits();
      CurrentSolid = 0;
      ASSERT_EQ(SizeCheckFlag, 0) << piece.name.toStdString();
      Dress(slot, piece.looks);
      solidSlots.push_back(slot);
    }
    // The parts stand where the recipe puts the outline's grid origin, the model centred.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Piece &piece : recipe.pieces)
      for (const QPoint &g : piece.outline) {
        const double k = piece.size / 100.0;
        const double x = kModelScale * piece.at.x() + k * kGrid * g.x();
        const double y = kModelScale * piece.at.y() + k * kGrid * g.y();
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    for (size_t i = 0; i < recipe.pieces.size(); ++i) {
      const Piece &piece = recipe.pieces[i];
      const int p = PartOf(solidSlots[i]);
      ASSERT_GE(p, 0);
      const double k = piece.size / 100.0;
      const QPoint origin = SolidPoint(Centring(piece.outline));
      PartsTable(p, kPartX) =
          static_cast<int16_t>(std::lround(kModelScale * piece.at.x() - cx - k * origin.x()));
      PartsTable(p, kPartY) =
          static_cast<int16_t>(std::lround(kModelScale * piece.at.y() - cy - k * origin.y()));
      PartsTable(p, kPartZ) = static_cast<int16_t>(std::lround(kModelScale * piece.z));
    }
    // Joints as the join button and the partner's click make them.
    for (const Joint &joint : recipe.joints) {
      const int child = solidSlots[joint.child], parent = solidSlots[joint.parent];
      SelectedPart = static_cast<int16_t>(PartOf(child) + 1);
      PickedFace = static_cast<int16_t>(FirstFace(child, joint.childFace));
      JoinFace = -1;
      JoinState = 0;
      JoinParts();
      ASSERT_EQ(JoinState, 99);
      JoinFace = static_cast<int16_t>(FirstFace(parent, joint.parentFace));
      JoinTargetSolid = static_cast<int16_t>(parent);
      JoinState = -6;
      DialogSeam::ScriptReply(platform::kYes);
      JoinParts();
      JoinState = 0;
      const int p = PartOf(child);
      ASSERT_EQ(PartsTable(p, kPartParent), parent);
      CentreJoint(p, child, parent, JoinFaceOf(p), joint.shift);
    }
    SelectedPart = -1;
    ModelText1 = recipe.title;
    ViewAzimuth = static_cast<int16_t>(recipe.azimuth);
    ViewElevation = static_cast<int16_t>(recipe.elevation);
    TheModel().Check1.SetValue(1); // the nearer view, so that the thumbnail shows the model large
    DrawModelView();

    DialogSeam::Reset();
    apptest::ScriptGenre(recipe.genre);
    DialogSeam::ScriptText(app + QStringLiteral("/model/%1.jpg").arg(recipe.stem));
    SaveModelCommand();
    const QString target = QStringLiteral(KIREVO_SOURCE_DIR "/install/model/");
    for (const char *ending : {".lzh", ".jpg"}) {
      const QString name = PackageFileName(QString::fromLatin1(recipe.stem), recipe.genre,
                                           QString::fromLatin1(ending));
      ASSERT_TRUE(QFile::exists(app + "/model/" + name)) << name.toStdString();
      QFile::remove(target + name);
      ASSERT_TRUE(QFile::copy(app + "/model/" + name, target + name)) << name.toStdString();
    }
  }

  apptest::ScratchInstallation install;
  QString app;
};

TEST_F(SuppliedModelMaker, DISABLED_MakeTheSuppliedModels) {
  ASSERT_TRUE(Main(QString()));
  for (const Recipe &recipe : Recipes())
    Make(recipe);
}

} // namespace
