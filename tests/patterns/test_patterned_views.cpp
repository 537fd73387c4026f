// A patterned cube as the user sees it: its net on the net page and the model view drawn with
// patterns, with and without the depth buffer. The pictures are saved for a look.
#include <QCoreApplication>

#include "core/app_state.h"
#include "core/settings.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "patterns/pattern_list.h"
#include "platform/picture.h"
#include "support/grab.h"
#include "view/face_engine.h"
#include "view/model_view.h"
#include "view/view_fixtures.h"

namespace {

// Brick red of the installation's "renga" picture: no plain face or fold line has it.
bool Brick(QRgb p) { return qRed(p) > 130 && qRed(p) > qGreen(p) + 60 && qBlue(p) < 80; }

int Bricks(const QImage &image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += Brick(image.pixel(x, y));
  return n;
}

class PatternedCube : public viewtest::ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    keepApp_ = AppPath;
    AppPath = QCoreApplication::applicationDirPath();
    for (int s = 0; s < kPatternEntries; ++s)
      PatternList[s].clear();
    PatternList[0] = QStringLiteral("0,renga.bmp,レンガ");
    PatternList[6] = QStringLiteral("6,mado.bmp,窓");
    PatternListFolder.clear();
    NetPatternsOff = 0;
    viewtest::MakeCube(1, 40);
    // Bricks on every face but the front cap, which shows windows once, on a blue face.
    for (int f = 1; f < 6; ++f)
      SolidTable(1, FindFaceRecord(1, f) + FaceAttrOffset(4, 3)) = 1;
    SolidTable(1, FindFaceRecord(1, 0) + FaceAttrOffset(4, 3)) = 7;
    SolidTable(1, FindFaceRecord(1, 0) + FaceAttrOffset(4, 6)) = 1;
    viewtest::ColourFace(1, 0, 60, 90, 200);
    SolidList().Clear();
    SolidList().AddItem(QStringLiteral("箱"));
    SolidList().SetItemData(0, 1);
    SlotListIndex[1] = 1;
    viewtest::PlacePart(0, 1, 0, 0, 0);
  }
  void TearDown() override {
    for (int s = 0; s < kPatternEntries; ++s)
      PatternList[s].clear();
    SolidList().Clear();
    AppPath = keepApp_;
    FullMemoryMode = 0;
    DisplayMode = 1;
    ViewTest::TearDown();
  }
  QString keepApp_;
};

TEST_F(PatternedCube, TheNetShowsThePatternsOnItsFaces) {
  ResetNetState();
  static platform::Bitmap page(500, 500);
  SetNetPage(&page);
  struct Case {
    const char *name;
    int16_t patternsOff;
    bool bricks;
  } cases[] = {{"patterns on", 0, true}, {"patterns off", 1, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    page.Cls();
    NetPatternsOff = c.patternsOff;
    MakePartNet(0);
    EXPECT_EQ(Bricks(page.Image()) > 2000, c.bricks) << Bricks(page.Image());
    if (c.bricks)
      testsupport::SaveImagePng(page.Image(), QStringLiteral("patterned_cube_net"));
  }
  NetPatternsOff = 0;
  SetNetPage(nullptr);
}

TEST_F(PatternedCube, TheModelViewShowsThePatternsInPerspective) {
  ViewAzimuth = 30;
  ViewElevation = 20;
  for (int16_t memory : {int16_t(1), int16_t(0)}) {
    SCOPED_TRACE(memory);
    FullMemoryMode = memory;
    DisplayMode = 2;
    DrawModelView();
    const QImage image = View().Image();
    EXPECT_GT(Bricks(image), 300);
    testsupport::SaveImagePng(image, memory ? QStringLiteral("patterned_cube_view_depth")
                                            : QStringLiteral("patterned_cube_view"));
  }
}

TEST_F(PatternedCube, NearerFacesWinWhateverTheDrawingOrder) {
  // Two cubes one behind the other: with the depth buffer the nearer cube's bricks cover the far
  // one, so the view of both looks like the view of the near one where they overlap.
  viewtest::MakeCube(2, 40);
  for (int f = 0; f < 6; ++f)
    SolidTable(2, FindFaceRecord(2, f) + FaceAttrOffset(4, 3)) = 7;
  FullMemoryMode = 1;
  DisplayMode = 2;
  DrawModelView();
  const QImage nearOnly = View().Image();
  viewtest::PlacePart(1, 2, 0, 0, 200); // farther from the eye
  DisplayMode = 2;
  DrawModelView();
  const QImage both = View().Image();
  const QPoint centre(nearOnly.width() / 2, nearOnly.height() / 2);
  for (int d = -20; d <= 20; d += 10)
    EXPECT_EQ(both.pixel(centre + QPoint(d, d)), nearOnly.pixel(centre + QPoint(d, d))) << d;
}

} // namespace
