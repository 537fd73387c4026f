// Drawing nets: joint marks follow their faces in part nets, and a drawn net shows its faces
// over its tabs.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "core/model_store.h"
#include "nets/joint_marks.h"
#include "nets/net_fixtures.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/unfold.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "support/grab.h"

namespace {

class UnfoldDrawing : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetNetState();
  }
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
  // The outlines of the parent's face on face 1 (column 200) and of part 7's face on face 2
  // (column 7), as the part net builds them: the same square, in net units.
  const std::vector<int16_t> square = {-10, -10, 10, -10, 10, 10, -10, 10, -10, -10, 9999};
  const auto setColumn = [&](int column) {
    for (int r = 0; r < static_cast<int>(square.size()); ++r)
      JointOutlines(column, r) = square[r];
  };
  const auto column = [](int c) {
    std::vector<int16_t> v;
    for (int r = 0; r < 11; ++r)
      v.push_back(JointOutlines(c, r));
    return v;
  };
  const int faces = netfix::FlattenForRoot(1);
  const auto redOnPage = [] {
    int n = 0;
    const platform::Surface &page = NetPage();
    for (int y = 0; y < page.ScaleHeight(); ++y)
      for (int x = 0; x < page.ScaleWidth(); ++x)
        n += page.GetPixel(x, y) == platform::RGB(255, 0, 0);
    return n;
  };

  // Measuring touches no joint mark: the outlines stay and nothing is drawn.
  platform::Bitmap page(264, 383);
  SetNetPage(&page);
  page.Cls();
  setColumn(7);
  setColumn(kParentJointColumn);
  NetScale = 1.5f;
  NetOrigin = {130, 190};
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 0, 1, 5);
  EXPECT_EQ(NetOverlap, 0);
  EXPECT_EQ(column(7), square);
  EXPECT_EQ(redOnPage(), 0);

  // Drawing: the root face keeps the parent's outline where it is; face 2 is turned and moved
  // onto its place, and part 7's outline with it. Both marks are drawn in red.
  setColumn(7);
  setColumn(kParentJointColumn);
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), 2, 1, 5);
  EXPECT_EQ(NetOverlap, 0);
  EXPECT_EQ(column(kParentJointColumn), square);
  EXPECT_NE(column(7), square);
  EXPECT_GT(redOnPage(), 20);
  SetNetPage(nullptr);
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
