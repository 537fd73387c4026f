#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPolygonF>
#include <cmath>
#include <cstdio>

#include "platform/colour.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view/part_geometry.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;
using ModelView = ViewTest;

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// The face id under pixel (x, y): the last recorded pick polygon that holds it, or -1.
int FaceAt(int x, int y) {
  int found = -1;
  QPolygonF poly;
  for (size_t i = 0; i + 1 < ModelPickPolys.size(); i += 2) {
    const int a = ModelPickPolys[i], b = ModelPickPolys[i + 1];
    if (a == kListEnd)
      break;
    if (a == 5000) {
      if (poly.containsPoint(QPointF(x, y), Qt::OddEvenFill))
        found = b;
      poly.clear();
    } else {
      poly << QPointF(a, b);
    }
  }
  return found;
}

TEST_F(ModelView, SkyGroundAndHorizonRows) {
  ShowHorizon = 1;
  struct Case {
    int elevation, scheme;
    std::vector<std::pair<int, QRgb>> rows; // row, colour at column 5
  } cases[] = {
      {0,
       0,
       {{0, Rgb(230, 255, 255)},
        {226, Rgb(230, 255, 255)},
        {227, Rgb(153, 170, 160)},
        {228, Rgb(230, 255, 240)},
        {453, Rgb(230, 255, 240)}}},
      {0, 4, {{226, Rgb(10, 20, 60)}, {227, Rgb(72, 79, 85)}, {228, Rgb(108, 118, 128)}}},
      // Looking down 10 degrees: the horizon row is the tilted far point, 85.
      {350, 0, {{84, Rgb(230, 255, 255)}, {85, Rgb(153, 170, 160)}, {86, Rgb(230, 255, 240)}}},
      // Above the horizon row 0: all ground, no line.
      {300, 0, {{0, Rgb(230, 255, 240)}, {300, Rgb(230, 255, 240)}}},
      {90, 0, {{0, Rgb(230, 255, 255)}, {453, Rgb(230, 255, 255)}}},
      {10, 0, {{453, Rgb(230, 255, 255)}}},
  };
  // The window's menu bar takes its share of the height.
  ASSERT_EQ(View().ScaleHeight(), 454);
  for (const Case &c : cases) {
    ViewElevation = static_cast<int16_t>(c.elevation);
    ColourScheme = static_cast<int16_t>(c.scheme);
    DrawModelView();
    for (auto [row, colour] : c.rows)
      EXPECT_EQ(View().Pixel(5, row), colour) << "elevation " << c.elevation << " row " << row;
  }
}

TEST_F(ModelView, OutOfFrameBeyond760) {
  viewtest::MakeCube(1, 10);
  struct Case {
    int x, y, z;
    int16_t out;
  } cases[] = {{750, 0, 0, 0},  {751, 0, 0, 1}, {0, -750, 0, 0},
               {0, -751, 0, 1}, {0, 0, 751, 1}, {0, 0, -750, 0}};
  for (const Case &c : cases) {
    viewtest::PlacePart(0, 1, c.x, c.y, c.z);
    DrawModelView();
    EXPECT_EQ(OutOfFrame, c.out) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(ModelView, SkippedDrawingStillReportsTheFrame) {
  viewtest::MakeCube(1, 10);
  viewtest::PlacePart(0, 1, 751, 0, 0);
  struct Case {
    bool visible;
    int16_t suppress, suppressAfter;
  } cases[] = {{false, 0, 0}, {false, 1, 1}, {true, 1, 0}, {true, 3, 3}};
  for (const Case &c : cases) {
    View().SetBackColor(platform::RGB(1, 2, 3));
    View().Cls();
    if (c.visible)
      TheModel().Show();
    else
      TheModel().Hide();
    SuppressRedraw = c.suppress;
    OutOfFrame = 0;
    DrawModelView();
    EXPECT_EQ(OutOfFrame, 1);
    EXPECT_EQ(SuppressRedraw, c.suppressAfter);
    EXPECT_EQ(View().Pixel(200, 200), Rgb(1, 2, 3)) << "nothing is drawn";
  }
}

TEST_F(ModelView, PickPolygonsFindTheFaceUnderAPixel) {
  viewtest::MakeCube(3, 40);
  viewtest::ColourFace(3, 0, 200, 0, 0);
  viewtest::PlacePart(0, 3, 0, 0, 0);
  struct Case {
    int azimuth;
    int face;
  } cases[] = {{0, 0}, {180, 5}, {90, 4}}; // at 90 the side x = -40 faces the eye
  for (const Case &c : cases) {
    ViewAzimuth = static_cast<int16_t>(c.azimuth);
    DrawModelView();
    EXPECT_EQ(FaceAt(ScreenCentre.X, ScreenCentre.Y), 3 * 256 + c.face) << c.azimuth;
    EXPECT_EQ(FaceAt(2, 2), -1);
  }
  ViewAzimuth = 0;
  DrawModelView();
  EXPECT_EQ(View().Pixel(ScreenCentre.X, ScreenCentre.Y), Rgb(200, 0, 0));
}

TEST_F(ModelView, ZoomIsWholeAfterDrawingAndDivisorZeroCountsAsOne) {
  ZoomDivisor = 0;
  DrawModelView();
  EXPECT_EQ(ZoomDivisor, 1.0);
  EXPECT_EQ(ViewZoom, 1.0f); // 439 * 0.00148 = 0.65 rounds to 1
  EXPECT_EQ(OutOfFrame, 0);
  EXPECT_EQ(RenderAngleX, 0);
}

TEST_F(ModelView, ShadowOnlyWhenTheModelIsOffTheGroundPlane) {
  ShowHorizon = 1;
  ShowShadow = 1;
  viewtest::MakeCube(1, 20);
  viewtest::MakeCube(2, 20);
  viewtest::PlacePart(1, 2, 250, 150,
                      0); // a box in the air, away from the first
  struct Case {
    int lowestY;
    bool shadow;
  } cases[] = {{-40, false}, {-41, true}};
  for (const Case &c : cases) {
    viewtest::PlacePart(0, 1, 0, c.lowestY + 20, 0);
    DrawModelView();
    int shadowPixels = 0;
    const QImage &img = View().Image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) == Rgb(90, 90, 90))
          ++shadowPixels;
    EXPECT_EQ(shadowPixels > 0, c.shadow) << c.lowestY;
  }
}

TEST_F(ModelView, JoinedPartsFollowTheirParentAndFailedOnesAreLeftOut) {
  viewtest::MakeCube(1, 10);
  viewtest::MakeCube(2, 10);
  viewtest::MakeCube(3, 10);
  // Part 0 is joined to part 1 (solid 2), which is joined to the free part 2 (solid 3): the
  // grandchild comes first in part order and still takes the place its parent has now.
  viewtest::PlacePart(0, 1, 0, 0, 0);
  viewtest::PlacePart(1, 2, 0, 0, 0);
  viewtest::PlacePart(2, 3, 100, 50, -20);
  for (int p : {0, 1}) {
    PartsTable(p, kPartParent) = static_cast<int16_t>(p + 2);
    PartsTable(p, kPartParentFace) = 1;
    PartsTable(p, kPartOwnFace) = 3;
    PartsTable(p, kPartJointOffset1) = -50;
    PartsTable(p, kPartJointOffset2) = 50;
  }
  DrawModelView();
  for (int r = kPartX; r <= kPartZ; ++r) {
    EXPECT_EQ(PartsTable(0, r), PartsTable(2, r));
    EXPECT_EQ(PartsTable(1, r), PartsTable(2, r));
  }
  EXPECT_EQ(PartSolidOrder, (std::vector<int16_t>{1, 2, 3}));

  // Part 1 names a face its parent does not have: it is left out; its child still aligns to the
  // place part 1 was given last.
  PartsTable(1, kPartParentFace) = 40;
  DrawModelView();
  EXPECT_EQ(PartSolidOrder, (std::vector<int16_t>{1, 3}));
}

TEST_F(ModelView, EveryPartRowInUseIsReportedInEachRun) {
  viewtest::MakeCube(1, 5);
  for (int p = 0; p < kModelParts; ++p)
    viewtest::PlacePart(p, 1, 0, 0, 0);
  platform::DialogSeam::ScriptReply(platform::kOk);
  platform::DialogSeam::ScriptReply(platform::kOk);
  DrawModelView();
  EXPECT_EQ(platform::DialogSeam::Shown().size(), 2u);
}

TEST_F(ModelView, SectionCutOfAVerticalSquareIsOneLine) {
  ImageTarget ct(200, 200);
  struct Case {
    FaceList face;
    int bluePixels;
  } cases[] = {
      {{{-50, -10, 0}, {-50, 10, 0}, {50, 10, 0}, {50, -10, 0}, {-50, -10, 0}}, 51},
      {{{-50, 5, -50}, {50, 5, -50}, {50, 5, 50}, {-50, 5, 50}, {-50, 5, -50}}, 0},
  };
  for (Case &c : cases) {
    ct.Cls();
    CutSection(c.face, &ct);
    int blue = 0;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 200; ++y)
        if (ct.Pixel(x, y) == Rgb(0, 0, 255))
          ++blue;
    EXPECT_NEAR(blue, c.bluePixels, 1);
  }
  EXPECT_EQ(ct.Pixel(100, 100), Rgb(255, 255, 255));
}

// A cube and a coloured hexagonal prism, drawn from two angles, saved for a look.
TEST_F(ModelView, ScreenshotOfACubeAndAPrism) {
  ShowHorizon = 1;
  ShowShadow = 1;
  FrameLinesOff = 0;
  viewtest::MakeCube(1, 60);
  viewtest::MakePrism(2, {{-40, -60}, {40, -60}, {70, 0}, {40, 60}, {-40, 60}, {-70, 0}}, 40);
  for (int f = 0; f < 8; ++f)
    viewtest::ColourFace(2, f, 230, 120, 40);
  viewtest::PlacePart(0, 1, -120, 0, 0);
  viewtest::PlacePart(1, 2, 120, 20, 0, 0, 30);
  const struct {
    int elevation, azimuth;
    const char *name;
  } views[] = {{340, 30, "model_view_a"}, {0, 300, "model_view_b"}};
  for (const auto &v : views) {
    ViewElevation = static_cast<int16_t>(v.elevation);
    ViewAzimuth = static_cast<int16_t>(v.azimuth);
    DrawModelView();
    EXPECT_EQ(OutOfFrame, 0);
    int coloured = 0;
    const QImage &img = View().Image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) == Rgb(230, 120, 40))
          ++coloured;
    EXPECT_GT(coloured, 500);
    testsupport::SaveImagePng(img, v.name);
  }
}
} // namespace

namespace {
// Not a timed test: reports how long one drawing of a full model takes. Run
// with
//   build-test/test_view --gtest_also_run_disabled_tests
//   --gtest_filter='*Benchmark*'
TEST_F(ModelView, DISABLED_BenchmarkFullModel) {
  ShowHorizon = 1;
  ShowShadow = 1;
  FrameLinesOff = 0;
  viewtest::MakeFullModel();
  ViewElevation = 340;
  ViewAzimuth = 30;
  DrawModelView();
  ASSERT_EQ(OutOfFrame, 0);
  const int runs = 50;
  QElapsedTimer timer;
  timer.start();
  for (int r = 0; r < runs; ++r)
    DrawModelView();
  const double ms = timer.nsecsElapsed() / 1e6 / runs;
  std::printf("DrawModelView, 127 solids of 12 corners, %dx%d pixels: %.2f ms\n",
              View().ScaleWidth(), View().ScaleHeight(), ms);
  testsupport::SaveImagePng(View().Image(), "model_view_benchmark");
}
} // namespace

namespace {
// A view picture that also keeps what was printed on it and where.
class PrintRecorder : public ImageTarget {
public:
  using ImageTarget::ImageTarget;
  void Print(int x, int y, const QString &text) override {
    printed.push_back({QPoint(x, y), text});
    ImageTarget::Print(x, y, text);
  }
  std::vector<std::pair<QPoint, QString>> printed;
};

TEST_F(ModelView, CoordinateLabelsAtEveryFaceStart) {
  PrintRecorder view(439, 434);
  SetModelViewPicture(&view);
  CoordinatesOn = 1;
  viewtest::MakeCube(1, 10);
  viewtest::PlacePart(0, 1, 22, -20, 15); // the first corner lands on (12, -30, 5)
  DrawModelView();
  ASSERT_EQ(view.printed.size(), 6u);
  EXPECT_EQ(view.printed[0].second, QStringLiteral("( 12,-30, 5)"));
  // Column 227 + 0.6497 * R(11400 / 1005), row 194 + 0.6497 * 28358 / 1005, both rounded.
  EXPECT_EQ(view.printed[0].first, QPoint(234, 212));
  EXPECT_EQ(view.ForeColor(), 0) << "black on a light background";
  SetModelViewPicture(&TheModel().View());
}
} // namespace

namespace {
TEST_F(ModelView, WindowKeepsItsProportionsAndLaysOutTheView) {
  struct Case {
    int w, h;
    int windowW, windowH, viewW, viewH;
  } cases[] = {
      // The view is the inside less its margins; the inside is less the borders, the title bar
      // and the menu bar.
      {6000, 6300, 7000, 7300, 349, 364},   // the small-screen request
      {7005, 9000, 8700, 9000, 462, 477},   // a height change sets the width
      {9000, 2000, 9000, 9300, 482, 497},   // a width change sets the height
      {9004, 9303, 9000, 9300, 482, 497},   // within 10 twips: the remembered size
      {12000, 100, 10100, 10400, 555, 570}, // too wide
  };
  for (const Case &c : cases) {
    TheModel().Move(0, 0, c.w, c.h);
    EXPECT_EQ(TheModel().Width(), c.windowW) << c.w << "x" << c.h;
    EXPECT_EQ(TheModel().Height(), c.windowH);
    EXPECT_EQ(View().ScaleWidth(), c.viewW);
    EXPECT_EQ(View().ScaleHeight(), c.viewH);
  }
}
} // namespace

namespace {
// The user's Escape key in one of the program's windows, as the application sees it.
void PressEscape() {
  platform::InstallInputFilter();
  QObject window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
}

TEST_F(ModelView, PatternDrawingIsBusyAndEscapeFallsBackToFaces) {
  viewtest::MakeCube(1, 40);
  viewtest::PlacePart(0, 1, 0, 0, 0);
  // Face 2 carries a pattern. Turned by -45 degrees, faces 0 and 2 face the eye at the same
  // depth, so face 0 is painted first.
  SolidTable(1, FindFaceRecord(1, 2) + FaceAttrOffset(4, 3)) = 1;
  ViewAzimuth = 315;
  // The face's pattern entry is unusable (the list is empty): its white template is mapped.
  auto whitePixels = [this] {
    const QImage &image = View().Image();
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        white += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return white;
  };
  struct Case {
    bool pressedBefore; // an Escape nothing read, pressed before the drawing starts
    bool escape;        // pressed while the drawing runs
    bool mapped;
    int16_t modeAfter;
  } cases[] = {{false, false, true, 2},
               {false, true, false, 1},
               {true, false, true, 2},
               {true, true, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "before " << c.pressedBefore << " during " << c.escape);
    DisplayMode = 2;
    platform::ClearEscapeLatch();
    if (c.pressedBefore)
      PressEscape();
    // Escape is polled before each patterned face.
    platform::ScriptEscapePolls({c.escape});
    DrawModelView();
    if (c.mapped) {
      EXPECT_GT(whitePixels(), 100);
    }
    EXPECT_EQ(BusyPointer, 0) << "busy while drawing, idle again";
    EXPECT_TRUE(TheModel().AngleButtonsEnabled());
    EXPECT_EQ(DisplayMode, c.modeAfter);
    EXPECT_EQ(BatchAbortCount, 0);
  }
  platform::ClearEscapeLatch();
  // The face drawn before Escape stays pickable, and the pick list ends after it.
  ASSERT_GE(ModelPickPolys.size(), 4u);
  EXPECT_EQ(ModelPickPolys[ModelPickPolys.size() - 3], 256);
  EXPECT_EQ(ModelPickPolys[ModelPickPolys.size() - 2], kListEnd);
  EXPECT_EQ(std::count(ModelPickPolys.begin(), ModelPickPolys.end(), 5000), 1);
}
} // namespace
