// Net pictures: numbered BMP and JPEG files, the name rule and its questions, and the smoothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "core/app_state.h"
#include "core/guide_texts.h"
#include "core/message_catalogue.h"
#include "nets/net_page.h"
#include "nets/net_pictures.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "print_fixture.h"
#include "support/disk_limit.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "ui/window_calls.h"

namespace {

constexpr int kWhite = platform::RGB(255, 255, 255);
constexpr int kBlack = platform::RGB(0, 0, 0);

class NetPictures : public testing::Test {
protected:
  void SetUp() override {
    printfix::Reset();
    SetNetPage(&page_);
    page_.Cls();
    dir_ = testsupport::TestScratch();
    for (const QString &f : QDir(dir_).entryList(QDir::Files))
      QFile::remove(dir_ + "/" + f);
  }
  void TearDown() override {
    SetNetPage(nullptr);
    printfix::TearDown();
  }
  QStringList Files() const { return QDir(dir_).entryList(QDir::Files); }
  platform::Bitmap page_{60, 80};
  QString dir_;
};

TEST_F(NetPictures, NamesAreNumberedFromTheChosenName) {
  platform::DialogSeam::ScriptText(dir_ + "/net.bmp");
  EXPECT_EQ(SaveNetImages(), 0);
  EXPECT_EQ(SaveNetImages(), 0);
  EXPECT_EQ(Files(), (QStringList{"net1.bmp", "net1.jpg", "net2.bmp", "net2.jpg"}));
  EXPECT_EQ(NetFileCounter, 3);
  EXPECT_EQ(platform::LoadPicture(dir_ + "/net2.bmp").size(), QSize(60, 80));
}

TEST_F(NetPictures, ALongNameIsAskedForAgainAndAMissingExtensionAdded) {
  platform::DialogSeam::ScriptText(dir_ + "/abcdefg.bmp");
  platform::DialogSeam::ScriptReply(platform::kOk); // "６文字以内にしてください"
  platform::DialogSeam::ScriptText(dir_ + "/abc");
  EXPECT_EQ(SaveNetImages(), 0);
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"６文字以内にしてください"}));
  EXPECT_EQ(Files(), (QStringList{"abc1.bmp", "abc1.jpg"}));
}

TEST_F(NetPictures, AnExistingFirstFileIsReplacedOnlyAfterAsking) {
  QFile existing(dir_ + "/net1.bmp");
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  platform::DialogSeam::ScriptText(dir_ + "/net.bmp");
  platform::DialogSeam::ScriptReply(platform::kNo);
  EXPECT_EQ(SaveNetImages(), -1);
  EXPECT_TRUE(NetOutputPath.isEmpty()) << "the next page asks again";
  EXPECT_EQ(QFile(dir_ + "/net1.bmp").size(), 0);
  platform::DialogSeam::ScriptText("");
  EXPECT_EQ(SaveNetImages(), -1) << "a cancelled dialog";
}

TEST_F(NetPictures, TheNinetyNinthFileEndsTheJob) {
  NetOutputPath = dir_ + "/n.bmp";
  NetFileCounter = 99;
  platform::DialogSeam::ScriptReply(platform::kOk);
  EXPECT_EQ(SaveNetImages(), -1);
  EXPECT_TRUE(QFile::exists(dir_ + "/n99.bmp"));
}

// A name without a folder is taken against the program's working folder, for the BMP and its
// JPEG copy alike, wherever the process itself runs.
TEST_F(NetPictures, ARelativeNamePutsBothPicturesInTheWorkingFolder) {
  const QString saved = platform::WorkingFolder();
  ASSERT_TRUE(platform::SetWorkingFolder(dir_));
  ASSERT_NE(QDir::currentPath(), dir_);
  const QStringList processFolder = QDir::current().entryList(QDir::Files);
  platform::DialogSeam::ScriptText(QStringLiteral("rel.bmp"));
  EXPECT_EQ(SaveNetImages(), 0);
  platform::SetWorkingFolder(saved);
  EXPECT_EQ(Files(), (QStringList{"rel1.bmp", "rel1.jpg"}));
  EXPECT_EQ(QDir::current().entryList(QDir::Files), processFolder);
}

// A page that cannot be written keeps the old picture, shows guide 12 and does not count.
TEST_F(NetPictures, AFailedWriteKeepsTheOldPictureAndTheCounter) {
  const QString out = dir_ + QStringLiteral("/out");
  int result = 0;
  const testsupport::FailingWriter writer{
      "net picture", out + QStringLiteral("/n1.bmp"), 1000,
      [&] {
        NetOutputPath = out + QStringLiteral("/n.bmp");
        NetFileCounter = 1;
        SetGuideLabel(QString());
        result = SaveNetImages();
      },
      [&] {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(NetFileCounter, 1);
        EXPECT_EQ(GuideLabel(), ComposeGuide(kGuideCancelled, QDateTime::currentDateTime()));
      }};
  testsupport::ExpectFailedWritesKeepTheOldFile(writer);
}

TEST(NetPictureName, ShortNamesGiveNoName) {
  EXPECT_EQ(NetPictureName("/a/net.bmp", 12, ".jpg"), "/a/net12.jpg");
  EXPECT_EQ(NetPictureName("x.b", 1, ".bmp"), "");
}

TEST(Smoothing, SoftensEdgesAndKeepsTheCaptionCorner) {
  platform::Bitmap uniform(20, 20, platform::RGB(90, 120, 150));
  SmoothPicture(uniform, 0, 0, 18, 18, 0, 0);
  EXPECT_EQ(uniform.GetPixel(7, 7), platform::RGB(90, 120, 150)) << "a uniform area stays";

  platform::Bitmap line(20, 20, kWhite);
  line.Line(0, 10, 20, 10, kBlack);
  SmoothPicture(line, 0, 0, 18, 18, 0, 0);
  // A grey band: the line's row takes white from the row below, the row above takes black.
  EXPECT_EQ(line.GetPixel(5, 10), platform::RGB(64, 64, 64));
  EXPECT_EQ(line.GetPixel(5, 9), platform::RGB(192, 192, 192));
  EXPECT_EQ(line.GetPixel(5, 5), kWhite);

  platform::Bitmap corner(60, 40, kWhite);
  for (int y = 0; y < 40; y += 2)
    corner.Line(0, y, 60, y, kBlack);
  const platform::Bitmap before(corner.Image());
  SmoothPicture(corner, 0, 0, 50, 30, 20, 10);
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(corner.GetPixel(x, y), before.GetPixel(x, y));
  EXPECT_NE(corner.GetPixel(20, 10), before.GetPixel(20, 10));
  EXPECT_NE(corner.GetPixel(5, 11), before.GetPixel(5, 11));

  platform::Bitmap flat(10, 10, kBlack);
  SmoothPicture(flat, 0, 3, 8, 3, 0, 3); // a box one row high has no progress to divide by
  EXPECT_EQ(flat.GetPixel(4, 3), kBlack);
  EndMainWindowProgress(); // as the net's drawing does after its smoothing
}

// The smoothing as written out pixel by pixel from the unsmoothed picture: each channel of
// (x, y) from itself, its right, lower and diagonal neighbours (255 outside the picture), with
// every halving and quartering rounded to the nearest, halves to even.
QImage SmoothedByHand(const QImage &before, int x0, int y0, int x1, int y1, int sx, int sy) {
  auto pixel = [&](int x, int y) {
    return x < 0 || y < 0 || x >= before.width() || y >= before.height() ? 0xFFFFFFFFu
                                                                         : before.pixel(x, y);
  };
  auto nearest = [](int n, int k) { // n / k, k = 2 or 4
    const int q = n / k, r = n % k;
    return 2 * r < k ? q : 2 * r > k ? q + 1 : q + (q & 1);
  };
  QImage after = before.copy();
  for (int y = std::max(y0, 0); y <= std::min(y1, before.height() - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, before.width() - 1); ++x) {
      if (x < sx && y <= sy)
        continue;
      const QRgb p[4] = {pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1)};
      int out[3];
      for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        const int a = (p[0] >> shift) & 0xFF, b = (p[1] >> shift) & 0xFF;
        const int c = (p[2] >> shift) & 0xFF, d = (p[3] >> shift) & 0xFF;
        const int t = nearest(a + c, 2), u = nearest(a + b, 2) + t;
        out[k] = nearest(nearest(a + b + c + d, 4) + u + a, 4);
      }
      after.setPixel(x, y, qRgb(out[0], out[1], out[2]));
    }
  return after;
}

// A picture as a net page holds them: blank paper, faces of one colour, lines, the blended
// colours of an earlier smoothing, and a patch of every colour at random.
platform::Bitmap MixedPicture(int w, int h) {
  platform::Bitmap picture(w, h, kWhite);
  QImage &image = picture.Image();
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      if (x > w / 2 && y > h / 3)
        image.setPixel(x, y, qRgb(190, 205, 205));
      if ((x + 2 * y) % 17 == 0)
        image.setPixel(x, y, qRgb(60, 60, 60));
      if (x < w / 3 && y > h / 2)
        image.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 0xFF, (seed >> 8) & 0xFF));
    }
  return picture;
}

TEST(Smoothing, EveryPixelAsTheRuleWritesIt) {
  const struct {
    int x0, y0, x1, y1, sx, sy;
  } boxes[] = {
      {0, 0, 69, 40, 0, 0},     // the whole picture, up to its right and lower edges
      {5, 3, 50, 30, 5, 3},     // inside it
      {4, 2, 60, 35, 30, 12},   // with the caption's corner left out
      {-3, -2, 75, 45, -3, -2}, // reaching past every edge
      {10, 10, 68, 39, 10, 10}, // ending one pixel before the edges
      {0, 38, 69, 41, 0, 38},   // the last rows
  };
  for (const auto &b : boxes) {
    SCOPED_TRACE(testing::Message() << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1);
    platform::Bitmap picture = MixedPicture(70, 41);
    const QImage want = SmoothedByHand(picture.Image(), b.x0, b.y0, b.x1, b.y1, b.sx, b.sy);
    SmoothPicture(picture, b.x0, b.y0, b.x1, b.y1, b.sx, b.sy);
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x)
        ASSERT_EQ(picture.Image().pixel(x, y), want.pixel(x, y)) << x << "," << y;
  }
  EndMainWindowProgress();
}

} // namespace
