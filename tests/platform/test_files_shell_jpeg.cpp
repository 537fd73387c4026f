// Opening with the desktop (through the seam) and saving pictures as JPEG.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "platform/files.h"
#include "platform/jpeg.h"
#include "platform/shell.h"
#include "support/grab.h"

using namespace platform;

TEST(Shell, RequestsGoThroughTheSeam) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("shell"));
  QFile f(dir + QStringLiteral("/Movie.html"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ShellSeam::Record();
  EXPECT_TRUE(ShellOpen(QStringLiteral("https://example.com/kirevo/?page=1")));
  EXPECT_TRUE(ShellOpen(JoinPath(dir, QStringLiteral("\\movie.HTML"))));
  EXPECT_FALSE(ShellOpen(QStringLiteral("  ")));
  ASSERT_EQ(ShellSeam::Requests().size(), 2u);
  EXPECT_EQ(ShellSeam::Requests()[0], QUrl(QStringLiteral("https://example.com/kirevo/?page=1")));
  EXPECT_EQ(ShellSeam::Requests()[1], QUrl::fromLocalFile(dir + QStringLiteral("/Movie.html")));
  ShellSeam::Clear();
  // Without a recorder, a headless run still starts nothing and keeps the request.
  EXPECT_TRUE(ShellOpen(QStringLiteral("https://example.com/movie")));
  ASSERT_EQ(ShellSeam::Requests().size(), 1u);
  ShellSeam::Clear();
  EXPECT_TRUE(QDir::isAbsolutePath(DesktopFolder()));
}

// Web addresses go to the browser only as http or https; a path, a file address or another
// scheme is refused and nothing is opened.
TEST(Shell, WebAddressesOpenOnlyAsHttp) {
  ShellSeam::Record();
  struct {
    const char *address;
    bool opened;
  } cases[] = {
      {"https://www.korvell.example/kaminagi/kirevo2/index.html", true},
      {"  http://www.korvell.example/video/a.mp4 ", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(OpenWebAddress(QString::fromUtf8(c.address)), c.opened) << c.address;
  ASSERT_EQ(ShellSeam::Requests().size(), 2u);
  EXPECT_EQ(ShellSeam::Requests()[1],
            QUrl(QStringLiteral("http://www.korvell.example/video/a.mp4")));
  ShellSeam::Clear();
}

TEST(Jpeg, SavesTheShownPartAtTheGivenQuality) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("jpeg"));
  QImage image(120, 90, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x)
      if ((x * 7 + y * 13) % 5 == 0)
        image.setPixel(x, y, qRgb(x * 2, y * 2, 90));

  const QString low = dir + QStringLiteral("/low.jpg");
  const QString high = dir + QStringLiteral("/high.jpg");
  ASSERT_TRUE(SaveJpeg(image, low, 10, 60, 40));
  ASSERT_TRUE(SaveJpeg(image, high, 95, 60, 40));
  QImageReader reader(high);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  const QImage back = reader.read();
  EXPECT_EQ(back.size(), QSize(60, 40));
  EXPECT_LT(QFileInfo(low).size(), QFileInfo(high).size());

  // The whole picture when no size is given; an existing file is replaced.
  ASSERT_TRUE(SaveJpeg(image, high, 90));
  EXPECT_EQ(QImage(high).size(), QSize(120, 90));

  EXPECT_FALSE(SaveJpeg(image, dir + QStringLiteral("/missing/x.jpg"), 90));
  EXPECT_FALSE(SaveJpeg(QImage(), dir + QStringLiteral("/null.jpg"), 90));
  EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/null.jpg")));
}
