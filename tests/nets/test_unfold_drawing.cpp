// Drawing nets: joint marks follow their faces in part nets, and a drawn net shows its faces
// over its tabs.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "app/model_store.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "nets/unfold.h"
#include "nets/net_surface.h"
#include "platform/forms.h"
#include "support/grab.h"

namespace {

class UnfoldDrawing : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetNetState();
    UnfoldHooks() = {};
  }
  void TearDown() override { UnfoldHooks() = {}; }
};

TEST_F(UnfoldDrawing, JointMarksOfAPartNetFollowTheirFaces) {
  netfix::BuildPrism(1, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, 20);
  // Part 5 is this solid, joined to its parent by face 1; part 7 is joined to this solid's
  // face 2 by its own face 4.
  PartsTable(5, kPartSolid) = 1;
  PartsTable(5, kPartParent) = 3;
  PartsTable(5, kPartOwnFace) = 1;
  PartsTable(7, kPartSolid) = 2;
  PartsTable(7, kPartParent) = 1;
  PartsTable(7, kPartParentFace) = 2;
  PartsTable(7, kPartOwnFace) = 4;
  QStringList calls;
  NetHooks &h = UnfoldHooks();
  h.RasterNetFace = [&](int, int start) { calls << QStringLiteral("raster %1").arg(start); };
  h.JointMarkHook = [&](int col, int) { calls << QStringLiteral("hook %1").arg(col); };
  h.DrawJointMark = [&](int col, int, int part, int face) {
    calls << QStringLiteral("mark %1 %2 %3").arg(col).arg(part).arg(face);
  };
  h.RotateJointOutline = [&](int col, int) { calls << QStringLiteral("turn %1").arg(col); };
  h.ShiftJointOutline = [&](int col, int dx, int dy, int) {
    calls << QStringLiteral("move %1 %2 %3").arg(col).arg(dx).arg(dy);
  };
  netfix::RecordingPicture picture;
  const int faces = netfix::FlattenForRoot(1);
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 2, 1, 5);
  EXPECT_EQ(NetOverlap, 0);
  // Flattened order 1, 2, 3, 4, 0, 5 (starts 0, 16, 32, 48, 64, 80); placed 1, 4, 5, 2, 0, 3.
  EXPECT_EQ(calls, (QStringList{"raster 0", "hook 200", "mark 200 5 1", "raster 48", "raster 80",
                                "turn 7", "move 7 0 -40", "raster 16", "hook 7", "mark 7 7 4",
                                "raster 64", "raster 32"}));

  // Measuring touches no joint mark.
  calls.clear();
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 0, 1, 5);
  EXPECT_FALSE(calls.join(' ').contains(QStringLiteral("mark")));
}

TEST_F(UnfoldDrawing, DrawnNetShowsFacesOverTabs) {
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  NetImageSurface surface(&image);
  SetNetPicture(&surface);
  netfix::BuildPrism(1, netfix::RegularOutline(6, 30), 30);
  const int faces = netfix::FlattenForRoot(1);
  NetScale = 1.5f;
  NetOrigin = {110, 140};
  surface.SetFillColor(platform::RGB(190, 205, 205));
  TabPass = 1;
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 1, 0, 99);
  TabPass = 0;
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 1, 0, 99);
  SetNetPicture(nullptr);
  testsupport::SaveImagePng(image, QStringLiteral("net_hexagonal_prism"));
  EXPECT_EQ(NetOverlap, 0);
  // The root face's inside is the plain face colour.
  EXPECT_EQ(image.pixelColor(110 + 20, 140 - 20), QColor(190, 205, 205));
  int tabPixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      tabPixels += image.pixelColor(x, y) == QColor(105, 205, 255);
  EXPECT_GT(tabPixels, 100);
}

} // namespace
