// A face of the model view filled with its pattern: the flat template carried onto the face's
// screen pixels behind the depth buffer, the faces it refuses, and the screen-space fallback.
#include <gtest/gtest.h>

#include "core/shared_state.h"
#include "nets/net_state.h"
#include "patterns/face_template.h"
#include "platform/picture.h"
#include "view/draw_target.h"
#include "view/model_window.h"
#include "view/pattern_fill.h"
#include "view/view_state.h"

namespace {

constexpr QRgb kRed = 0xFFC80A0A;
constexpr QRgb kBlue = 0xFF0A0AC8;
constexpr QRgb kBack = 0xFFFFFFFF;

class PerspectiveFill : public ::testing::Test {
protected:
  void SetUp() override {
    ResetViewState();
    // The template 100 x 100: red on the left half, blue on the right, black around it; the mask
    // lets every pixel through.
    PatternScratch().Image().fill(0xFF000000);
    for (int y = 0; y <= 100; ++y)
      for (int x = 0; x <= 100; ++x)
        PatternScratch().Image().setPixel(x, y, x < 50 ? kRed : kBlue);
    PatternMask().Image().fill(kBack);
    // The windows' own pictures, put back afterwards for the tests that draw in the windows.
    keptView_ = ModelViewPicture();
    keptCanvas_ = PreviewCanvasPicture();
    SetModelViewPicture(&view);
    SetPreviewCanvasPicture(&canvas);
    ScreenCentre = {100, 100};
    ViewZoom = 1;
    FullMemoryMode = 1;
    ZBuffer.assign(static_cast<size_t>(301) * 301 + 2, 0);
    PatternMapFailed = 0;
    // A square 100 units across at depth 0, facing the eye: 95 pixels on the screen.
    Face({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {0, 0, 0, 0});
    map = ModelFaceMapType{0, 0, 100, 100, -100, 100, 3};
  }
  void TearDown() override {
    SetModelViewPicture(keptView_);
    SetPreviewCanvasPicture(keptCanvas_);
    FullMemoryMode = 0;
    ResetViewState();
  }
  // The face's corners in view space (x, y up) projected onto the screen, with their depths.
  void Face(const std::vector<QPoint> &corners, const std::vector<int> &depths) {
    TexPolyX.Clear();
    TexPolyY.Clear();
    TexPolyZ.Clear();
    for (size_t j = 0; j < corners.size(); ++j) {
      const double f = 950.0 / (depths[j] + 1000);
      TexPolyX[static_cast<int>(j)] = static_cast<int32_t>(100 + corners[j].x() * f);
      TexPolyY[static_cast<int>(j)] = static_cast<int32_t>(100 - corners[j].y() * f);
      TexPolyZ[static_cast<int>(j)] = depths[j];
    }
    TexPolyX[static_cast<int>(corners.size())] = kCornerListEnd;
  }
  void Map(int16_t modelFace) {
    ModelFaceMapType m = map;
    MapPatternOntoFace(m.OriginX, m.OriginY, m.Axis1X, m.Axis1Y, m.Axis2X, m.Axis2Y, m.Mode,
                       modelFace);
  }
  static QRgb At(ImageTarget &t, int x, int y) { return t.Image().pixel(x, y) | 0xFF000000; }
  ImageTarget view{300, 300}, canvas{300, 300};
  ModelFaceMapType map;
  DrawTarget *keptView_ = nullptr, *keptCanvas_ = nullptr;
};

TEST_F(PerspectiveFill, TheTemplateLandsOnTheFaceBehindTheDepthBuffer) {
  Map(1);
  EXPECT_EQ(PatternMapFailed, 0);
  EXPECT_EQ(At(view, 110, 50), kRed);
  EXPECT_EQ(At(view, 185, 50), kBlue);
  EXPECT_EQ(At(view, 250, 50), kBack);
  // The depth stored is the face's depth + 1000 - 4096.
  EXPECT_EQ(ZBuffer[50 * 300 + 110], 1000 - 4096);

  // A nearer face drawn before hides this one.
  view.Cls();
  ZBuffer.assign(ZBuffer.size(), -5000);
  Map(1);
  EXPECT_EQ(At(view, 110, 50), kBack);

  // Without the depth buffer the pixels are copied all the same.
  FullMemoryMode = 0;
  Map(1);
  EXPECT_EQ(At(view, 110, 50), kRed);

  // The main window's solid while the model window is not there: no buffer, the canvas's size.
  FullMemoryMode = 1;
  SetModelViewPicture(nullptr);
  ZBuffer.assign(2, 0);
  Map(0);
  EXPECT_EQ(At(canvas, 110, 50), kRed);
}

TEST_F(PerspectiveFill, DegenerateFacesAreRefused) {
  const struct {
    const char *name;
    std::vector<QPoint> corners;
    int16_t modelFace;
    bool failed, drawn;
  } cases[] = {
      {"edges parallel, even on the canvas",
       {{0, 0}, {100, 0}, {100, 100}, {200, 100}},
       0,
       true,
       false},
      {"seen edge-on in y on the model view", {{0, 0}, {100, 0}, {100, 9}, {0, 9}}, 1, true, false},
      {"the same on the main window's canvas is still mapped",
       {{0, 0}, {100, 0}, {100, 9}, {0, 9}},
       0,
       true,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    view.Cls();
    canvas.Cls();
    PatternMapFailed = 0;
    Face(c.corners, {0, 0, 0, 0});
    Map(c.modelFace);
    EXPECT_EQ(PatternMapFailed, c.failed ? 1 : 0);
    ImageTarget &target = c.modelFace ? view : canvas;
    EXPECT_EQ(At(target, 110, 97) != kBack, c.drawn);
  }
}

TEST_F(PerspectiveFill, TheFallbackCopiesTheScreenPictureButNeverColumnZero) {
  // The screen polygon's picture at (0, 0) of the scratch picture; the face's box from x = 0.
  TexPolyX.Clear();
  TexPolyY.Clear();
  TexPolyZ.Clear();
  const QPoint corners[] = {{0, 10}, {50, 10}, {50, 60}, {0, 60}};
  for (int j = 0; j < 4; ++j) {
    TexPolyX[j] = corners[j].x();
    TexPolyY[j] = corners[j].y();
    TexPolyZ[j] = 0;
  }
  TexPolyX[4] = kCornerListEnd;
  ModelFaceMapType m = map;
  int16_t modelFace = 1;
  FillFaceWithPatternZ(m.OriginX, m.OriginY, m.Axis1X, m.Axis1Y, m.Axis2X, m.Axis2Y, m.Mode,
                       modelFace);
  EXPECT_EQ(At(view, 0, 30), kBack);
  EXPECT_EQ(At(view, 1, 30), kRed); // the scratch picture's (1, 20)
  EXPECT_EQ(At(view, 50, 60), kBlue);
  // Nothing at all for a face of the main window's solid.
  modelFace = 0;
  canvas.Cls();
  FillFaceWithPatternZ(m.OriginX, m.OriginY, m.Axis1X, m.Axis1Y, m.Axis2X, m.Axis2Y, m.Mode,
                       modelFace);
  EXPECT_EQ(At(canvas, 1, 30), kBack);
}

} // namespace
