// Pattern pictures tiled over face templates, the template corners the maps take, the face
// templates of a solid, and templates copied onto net faces.
#include <QImage>

#include "core/settings.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "pattern_fixture.h"
#include "patterns/face_template.h"
#include "patterns/net_face_patterns.h"
#include "patterns/pattern_picture.h"
#include "platform/picture.h"
#include "view/view_fixtures.h"

using namespace pattest;

namespace {

constexpr QRgb kRed = 0xFFC80A0A;
constexpr QRgb kBlue = 0xFF0A0AC8;
constexpr QRgb kWhite = 0xFFFFFFFF;

QRgb At(const platform::Surface &s, int x, int y) { return s.Image().pixel(x, y) | 0xFF000000; }

TEST(TileStart, GridStartsFromTheFirstCornerAndOffset) {
  const struct {
    int start, size, column, row;
  } cases[] = {
      {0, 10, -10, 0}, {1, 10, -9, 1},    {9, 10, -1, 9},    {10, 10, -10, 0},
      {25, 10, -5, 5}, {-3, 10, -13, -3}, {30000, 7, -2, 5}, {-30000, 7, -30007, -30000},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TileColumnStart(c.start, c.size), c.column) << c.start << " / " << c.size;
    EXPECT_EQ(TileRowStart(c.start, c.size), c.row) << c.start << " / " << c.size;
  }
}

class Tiling : public PatternTest {
protected:
  void SetUp() override {
    PatternTest::SetUp();
    ResetModelStore();
    viewtest::MakeCube(1, 20);
    CurrentSolid = 1;
    PreviewSelectedFace = 1;
    PatternTarget = kTargetPreviewWindow;
    platform::Surface &s = PatternTargetSurface(kTargetPreviewWindow);
    s.ResizeImage(80, 80);
    s.SetSurfaceBackColor(0xFFFFFF);
    s.Cls();
    FlatFaceBoxW = 60;
    FlatFaceBoxH = 60;
    QString picture = user + QStringLiteral("p.bmp");
    Pic(picture, Picture(10, 8, kRed));
    LoadPatternPicture(picture);
  }
  void TearDown() override {
    ResetModelStore();
    PatternTarget = 0;
    PatternTest::TearDown();
  }
  void Attrs(int dx, int dy, int single) {
    SetFaceAttr(1, kAttrPatternDX, static_cast<int16_t>(dx));
    SetFaceAttr(1, kAttrPatternDY, static_cast<int16_t>(dy));
    SetFaceAttr(1, kAttrSinglePicture, static_cast<int16_t>(single));
  }
  // The red pixels' box on the template.
  QRect RedBox() {
    const QImage &image = PatternTargetSurface(kTargetPreviewWindow).Image();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) | 0xFF000000) == kRed)
          box |= QRect(x, y, 1, 1);
    return box;
  }
  void Tile(int x, int y) {
    int16_t sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y), w = 10, h = 8;
    TilePattern(sx, sy, w, h);
  }
};

TEST_F(Tiling, ASinglePictureSitsAtTheFirstCornerPlusTheOffset) {
  const struct {
    const char *name;
    int x, y, dx, dy;
    QRect picture;
  } cases[] = {
      {"corner at the origin", 0, 0, 0, 0, QRect(0, 0, 10, 8)},
      {"corner on the top edge", 30, 0, 0, 0, QRect(20, 0, 10, 8)},
      {"inside: its bottom right on the corner", 30, 20, 0, 0, QRect(20, 12, 10, 8)},
      {"moved by the full offset", 0, 0, 23, 17, QRect(23, 17, 10, 8)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PatternTargetSurface(kTargetPreviewWindow).Cls();
    Attrs(c.dx, c.dy, 1);
    Tile(c.x, c.y);
    EXPECT_EQ(RedBox(), c.picture);
  }
}

TEST_F(Tiling, TilesShiftByTheOffsetModuloThePicture) {
  Attrs(13, 0, 0);
  Tile(0, 0);
  platform::Surface &s = PatternTargetSurface(kTargetPreviewWindow);
  // Columns of 10 start at 3: the tiles cover the whole box and AND red over white.
  EXPECT_EQ(At(s, 0, 0), kRed);
  EXPECT_EQ(At(s, 60, 60), kRed);
  // Offsets far larger than the picture cost no time and keep the grid.
  s.Image().fill(kWhite);
  Attrs(30003, -30000, 0);
  Tile(0, 0);
  EXPECT_EQ(At(s, 5, 5), kRed);
}

TEST_F(Tiling, AroundASinglePictureTheScratchTakesTheFaceColour) {
  PatternTarget = kTargetScratch;
  platform::Surface &s = PatternTargetSurface(kTargetScratch);
  s.Image().fill(kWhite);
  Attrs(0, 0, 1);
  PatternLineColourCur = 190 | (205 << 8) | (205 << 16); // an uncoloured face: dark grey
  Tile(0, 0);
  EXPECT_EQ(At(s, 5, 5), kRed);
  EXPECT_EQ(At(s, 30, 30), 0xFF606060u);
  // For the nets the cells around it are black, which the net mapping leaves out.
  s.Image().fill(kWhite);
  PatternLineColourCur = 0;
  Tile(0, 0);
  EXPECT_EQ(At(s, 30, 30), 0xFF000000u);
  PatternLineColourCur = 0;
}

TEST_F(Tiling, OnlyAFacesOwnPatternNumberIsApplied) {
  QString picture = user + QStringLiteral("p.bmp");
  PatternList[0] = QStringLiteral("0,") + picture + QStringLiteral(",赤");
  PatternList[1] = QStringLiteral("1,") + user + QStringLiteral("gone.bmp");
  PatternSolid = 1;
  const struct {
    const char *name;
    int face, number;
    uint8_t loaded; // PatternPictureLoaded afterwards
    bool tiled;
    int16_t previewNo;
  } cases[] = {
      {"a usable entry", 1, 1, 1, true, 1},
      {"no pattern", 1, 0, 0, false, 0},
      {"a number below the list", 1, -3, 0, false, 0},
      {"a number beyond the list", 1, 600, 0, false, 0},
      {"a face the solid does not have", 9, 1, 0, false, 0},
      {"an entry whose picture is gone: the white face", 1, 2, 1, false, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PatternTargetSurface(kTargetPreviewWindow).Cls();
    CurrentSolid = 1;
    SetFaceAttr(1, kAttrPattern, static_cast<int16_t>(c.number));
    Attrs(0, 0, 0);
    PreviewSelectedFace = static_cast<int16_t>(c.face);
    PatternPictureLoaded = 0;
    PreviewPatternNo = 0;
    TileStartX = TileStartY = 0;
    ApplyFacePattern();
    EXPECT_EQ(PatternPictureLoaded, c.loaded);
    EXPECT_EQ(RedBox().isEmpty(), !c.tiled);
    EXPECT_EQ(PreviewPatternNo, c.previewNo);
  }
  EXPECT_TRUE(PatternList[1].isEmpty()); // the unusable entry was removed
  EXPECT_FALSE(PatternList[0].isEmpty());
  // With the setting "もよう" off the picture is loaded but not tiled.
  PreviewSelectedFace = 1;
  CurrentSolid = 1;
  SetFaceAttr(1, kAttrPattern, 1);
  NetPatternsOff = 1;
  PatternTargetSurface(kTargetPreviewWindow).Cls();
  ApplyFacePattern();
  NetPatternsOff = 0;
  EXPECT_EQ(PatternPictureLoaded, 1);
  EXPECT_TRUE(RedBox().isEmpty());
  PatternSolid = 0;
}

TEST_F(Tiling, BitmapDepthTest) {
  QString deep = user + QStringLiteral("deep.bmp"), flat = user + QStringLiteral("flat.bmp");
  ASSERT_TRUE(Picture(3, 3, kRed).convertToFormat(QImage::Format_RGB888).save(flat, "BMP"));
  QByteArray bytes = ReadFile(flat);
  ASSERT_EQ(bytes[28], 24);
  bytes[28] = 32; // the bits-per-pixel field of a 32-bit bitmap
  WriteFile(deep, bytes);
  EXPECT_EQ(CheckPatternBitmap(deep), 0);
  EXPECT_EQ(CheckPatternBitmap(flat), QFileInfo(flat).size());
  QString missing = user + QStringLiteral("none.bmp");
  EXPECT_EQ(CheckPatternBitmap(missing), -1);
}

using Corners = std::vector<QPoint>;

TEST(FaceMaps, CornerChosenForTheSecondAxis) {
  const struct {
    const char *name;
    Corners corners; // closing copy included
    int mode, modelMode;
    QPoint axis2, modelAxis2;
  } cases[] = {
      {"small rectangle: the largest area, the first of equal ones",
       {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}},
       2,
       3,
       {40, 20},
       {-40, 20}},
      {"large rectangle: the first area above the threshold",
       {{0, 0}, {400, 0}, {400, 200}, {0, 200}, {0, 0}},
       2,
       3,
       {400, 200},
       {-400, 200}},
      {"triangle", {{0, 0}, {40, 0}, {10, 30}, {0, 0}}, 2, 2, {10, 30}, {-30, 30}},
      {"long thin quadrilateral",
       {{0, 0}, {300, 0}, {300, 100}, {0, 250}, {0, 0}},
       3,
       3,
       {0, 250},
       {-300, 250}},
      {"closing copy wins the model map",
       {{0, 0}, {10, 0}, {10, 10}, {11, 10}, {0, 0}},
       2,
       0,
       {10, 10},
       {-10, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const FaceMapType map = MakeFaceMap(c.corners);
    EXPECT_EQ(map.Mode, c.mode);
    EXPECT_EQ(QPoint(map.Axis2X, map.Axis2Y), c.axis2);
    EXPECT_EQ(QPoint(map.Axis1X, map.Axis1Y), c.corners[1] - c.corners[0]);
    const ModelFaceMapType model = MakeModelFaceMap(c.corners);
    EXPECT_EQ(model.Mode, c.modelMode);
    EXPECT_EQ(QPointF(model.Axis2X, model.Axis2Y), QPointF(c.modelAxis2));
    EXPECT_EQ(QPointF(model.Axis1X, model.Axis1Y), QPointF(c.corners[2] - c.corners[0]));
  }
}

class Templates : public PatternTest {
protected:
  void SetUp() override {
    PatternTest::SetUp();
    ResetModelStore();
    PatternSolid = 1;
    PatternTarget = kTargetScratch;
  }
  void TearDown() override {
    PatternSolid = 0;
    PatternTarget = 0;
    ResetModelStore();
    PatternTest::TearDown();
  }
};

TEST_F(Templates, SideFacesShowFromOutsideInTheirBoxes) {
  // A box 40 x 40 x 20: every side face is a rectangle laid flat 20 across (its first edge runs
  // along the depth) and 40 down. Faces 1 and 2 lie as they are flattened, seen from outside.
  // Faces 3 and 4 are flattened with their top and bottom as they stand, but would show from
  // inside: they are turned over left to right in their box, so their first corner lies on the
  // right, while the tiles still start where it lay before (a picture placed on the face keeps
  // its place in the box).
  viewtest::MakePrism(1, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, 10);
  const struct {
    int face, startY;
    QPoint first, axis1, axis2;
  } cases[] = {{1, 40, {0, 40}, {20, 0}, {20, -40}},
               {2, 40, {0, 40}, {20, 0}, {20, -40}},
               {3, 0, {20, 0}, {-20, 0}, {-20, 40}},
               {4, 0, {20, 0}, {-20, 0}, {-20, 40}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.face);
    PreviewSelectedFace = static_cast<int16_t>(c.face);
    PrepareFaceForPattern();
    EXPECT_EQ(FlatFaceBoxW, 20);
    EXPECT_EQ(FlatFaceBoxH, 40);
    EXPECT_EQ(TileStartX, 0);
    EXPECT_EQ(TileStartY, c.startY);
    // The painting tool stores this as the painting's offset.
    EXPECT_EQ(QPoint(TemplateMin.X, TemplateMin.Y), QPoint(0, -c.startY));
    EXPECT_EQ(FaceMap.Mode, 2);
    EXPECT_EQ(QPoint(FaceMap.OriginX, FaceMap.OriginY), c.first);
    EXPECT_EQ(QPoint(FaceMap.Axis1X, FaceMap.Axis1Y), c.axis1);
    EXPECT_EQ(QPoint(FaceMap.Axis2X, FaceMap.Axis2Y), c.axis2);
    EXPECT_EQ(CurrentSolid, 0);
    // White inside with a black outline, black around it.
    const platform::Surface &s = PatternScratch();
    EXPECT_EQ(At(s, 10, 20), kWhite);
    EXPECT_EQ(At(s, 0, 0), 0xFF000000u);
    EXPECT_EQ(At(s, 25, 20), 0xFF000000u);
  }
  // The caps are turned by their first edge's direction: a square lies straight.
  PreviewSelectedFace = 0;
  PrepareFaceForPattern();
  EXPECT_EQ(FlatFaceBoxW, 40);
  EXPECT_EQ(FlatFaceBoxH, 40);
  // A face the solid does not have draws nothing.
  PatternScratch().Image().fill(kRed);
  PreviewSelectedFace = 9;
  PrepareFaceForPattern();
  EXPECT_EQ(At(PatternScratch(), 20, 10), kRed);
}

// A net picture over an image, installed for the life of the object.
struct ImageNet {
  ImageNet() : image(60, 60, QImage::Format_RGB32), surface(&image) {
    image.fill(kWhite);
    SetNetPicture(&surface);
  }
  ~ImageNet() { SetNetPicture(nullptr); }
  QRgb At(int x, int y) const { return image.pixel(x, y) | 0xFF000000; }
  QImage image;
  NetImageSurface surface;
};

void NetFace(const Corners &corners) {
  NetFaceCornerX.Clear();
  NetFaceCornerY.Clear();
  for (size_t i = 0; i <= corners.size(); ++i) {
    const QPoint p = corners[i % corners.size()];
    NetFaceCornerX[static_cast<int>(i)] = p.x();
    NetFaceCornerY[static_cast<int>(i)] = p.y();
  }
  NetFaceCornerX[static_cast<int>(corners.size()) + 1] = kCornerListEnd;
}

TEST_F(Templates, TemplatesAreCopiedOntoNetFaces) {
  // A template 20 x 20: red on the left, blue on the right, one black pixel, black around it.
  platform::Surface &scratch = PatternScratch();
  scratch.Image().fill(0);
  for (int y = 0; y <= 20; ++y)
    for (int x = 0; x <= 20; ++x)
      scratch.Image().setPixel(x, y, x < 10 ? kRed : kBlue);
  scratch.Image().setPixel(5, 5, 0xFF000000);
  FaceMapType map;
  map.Axis1X = 20;
  map.Axis2X = 20;
  map.Axis2Y = 20;
  map.Mode = 2;
  const struct {
    const char *name;
    Corners face;
    QRgb left, right; // at (12, 20) and (28, 20)
  } cases[] = {
      {"placed as laid flat", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, kRed, kBlue},
      {"placed mirrored", {{30, 10}, {10, 10}, {10, 30}, {30, 30}}, kBlue, kRed},
      {"turned half round", {{30, 30}, {10, 30}, {10, 10}, {30, 10}}, kBlue, kRed},
      {"degenerate: nothing copied", {{10, 10}, {20, 10}, {30, 10}, {40, 10}}, kWhite, kWhite},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ImageNet net;
    NetFace(c.face);
    FaceMapType m = map;
    MapPatternOntoNetFace(m.OriginX, m.OriginY, m.Axis1X, m.Axis1Y, m.Axis2X, m.Axis2Y, m.Mode);
    EXPECT_EQ(net.At(12, 20), c.left);
    EXPECT_EQ(net.At(28, 20), c.right);
    EXPECT_EQ(net.At(45, 45), kWhite);
    EXPECT_EQ(NetFaceOrigin.X, c.face[0].x());
  }
  // The black pattern pixel lets the net face's own fill show.
  ImageNet net;
  NetFace({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
  FaceMapType m = map;
  MapPatternOntoNetFace(m.OriginX, m.OriginY, m.Axis1X, m.Axis1Y, m.Axis2X, m.Axis2Y, m.Mode);
  EXPECT_EQ(net.At(15, 15), kWhite);
  EXPECT_EQ(net.At(16, 15), kRed);
}

} // namespace
