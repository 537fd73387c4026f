// Start-up: the screen rules, the main window's place, the single instance and the temporary
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/startup.h"
#include "core/temp_folder.h"
#include "platform/files.h"
#include "support/file_bytes.h"
#include "support/grab.h"

using testsupport::ReadBytes;
using testsupport::TestScratch;
using testsupport::WriteBytes;

namespace {

QStringList Entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

TEST(StartupScreenTest, NormalisingTheScreen) {
  const struct {
    ScreenMetrics in, out;
  } cases[] = {
      {{15, 0, 12000, 9000}, {15, 15, 12000, 9000}},
      {{0, 12, 12000, 9000}, {15, 15, 12000, 9000}},
      {{15, 15, 0, 9000}, {15, 15, 10000, 10000}},
      {{12, 12, 15360, -1}, {12, 12, 10000, 10000}},
      {{12, 12, 15360, 11520}, {12, 12, 15360, 11520}},
  };
  for (const auto &c : cases) {
    const ScreenMetrics s = NormaliseScreen(c.in);
    EXPECT_EQ(s.twipsPerPixelX, c.out.twipsPerPixelX);
    EXPECT_EQ(s.twipsPerPixelY, c.out.twipsPerPixelY);
    EXPECT_EQ(s.widthTwips, c.out.widthTwips);
    EXPECT_EQ(s.heightTwips, c.out.heightTwips);
  }
}

TEST(StartupScreenTest, MainWindowPlaceAndModelWindowWidth) {
  const struct {
    ScreenMetrics screen;
    int left, top;
    bool narrow;
  } cases[] = {
      // 1024 x 768 pixels: t = 7680 - 6200 = 1480, left = 1480 - 740 = 740;
      // top = 5760 - 7720 + 900 = -1060 -> 15.
      {{15, 15, 15360, 11520}, 740, 15, false},
      // 1920 x 1080: t = 14400 - 6200 = 8200; left 4100; top = 8100 - 7720 + 900 = 1280.
      {{15, 15, 28800, 16200}, 4100, 1280, false},
      // 800 x 600: t = 6000 - 6200 = -200 -> left -200 + 100 = -100 -> 150 (10 pixels).
      {{15, 15, 12000, 9000}, 150, 15, true},
      {{15, 15, 12465, 11520}, 150, 15, false}, // 831 pixels wide; t = round(32.5) = 32
      {{15, 15, 12480, 7800}, 150, 15, true},   // 832 x 520 pixels: too low
      {{12, 12, 15360, 11520}, 740, 12, true},  // fewer than 15 twips per pixel
  };
  for (const auto &c : cases) {
    const WindowSpot spot = PlaceMainWindow(c.screen, 6200, 7720);
    EXPECT_EQ(spot.left, c.left) << c.screen.widthTwips;
    EXPECT_EQ(spot.top, c.top) << c.screen.widthTwips;
    EXPECT_EQ(NarrowModelWindow(c.screen), c.narrow) << c.screen.widthTwips;
  }
}

TEST(StartupInstanceTest, SecondInstanceIsRefused) {
  const QString lock = TestScratch() + QStringLiteral("/k.lock");
  ASSERT_TRUE(AcquireSingleInstance(lock));
  // A second program sees the lock taken (a second lock of the file in one process is refused
  // as it would be in another).
  EXPECT_FALSE(platform::InstanceLock(lock).Held());
  EXPECT_FALSE(AcquireSingleInstance(lock));
  ReleaseSingleInstance();
  EXPECT_TRUE(platform::InstanceLock(lock).Held());
  // A lock file left behind by a program that ended without letting go is no obstacle.
  EXPECT_TRUE(AcquireSingleInstance(lock));
  ReleaseSingleInstance();
}

TEST(StartupInstanceTest, TheLockIsNeverTakenThroughALink) {
  const QString dir = TestScratch();
  const QString target = dir + QStringLiteral("/elsewhere");
  WriteBytes(target, "keep");
  ASSERT_TRUE(QFile::link(target, dir + QStringLiteral("/k.lock")));
  EXPECT_FALSE(AcquireSingleInstance(dir + QStringLiteral("/k.lock")));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    app = TestScratch();
    QDir(app).mkpath(QStringLiteral("moyou"));
    QDir(app).mkpath(QStringLiteral("temp"));
    WriteBytes(app + QStringLiteral("/moyou/system.ttx"), "0,tile.bmp\r\n");
  }
  QString app;
};

TEST_F(TempFolderTest, LeavesOnlyThePlaceholderOfTheOrdinaryFiles) {
  const QString temp = app + QStringLiteral("/temp/");
  WriteBytes(temp + QStringLiteral("model.tmo"), "m");
  WriteBytes(temp + QStringLiteral("readonly.bmp"), "r");
  QFile::setPermissions(temp + QStringLiteral("readonly.bmp"), QFile::ReadOwner);
  WriteBytes(temp + QStringLiteral("noext"), "n");
  WriteBytes(temp + QStringLiteral("dontdel.bmp"), "old");
  WriteBytes(temp + QStringLiteral(".hidden"), "h");
  QDir(temp).mkpath(QStringLiteral("sub"));
  WriteBytes(temp + QStringLiteral("sub/inner.bmp"), "i");
  // A link to a file outside the folder: neither the link is followed nor its target touched.
  WriteBytes(app + QStringLiteral("/outside.txt"), "keep");
  QFile::link(app + QStringLiteral("/outside.txt"), temp + QStringLiteral("link.bmp"));

  // A file marked as a system file stays too, where the file system keeps the mark.
  WriteBytes(temp + QStringLiteral("marked.sys"), "s");
  const bool marked =
      platform::SetAttributes(temp + QStringLiteral("marked.sys"), platform::kAttrSystem);
  if (!marked)
    QFile::remove(temp + QStringLiteral("marked.sys"));

  EXPECT_EQ(ResetTempFolder(app), 5); // the four files and the system list copied in first
  QStringList left{QStringLiteral(".hidden"), QStringLiteral("dontdel.bmp"),
                   QStringLiteral("link.bmp")};
  if (marked)
    left << QStringLiteral("marked.sys");
  left << QStringLiteral("sub");
  EXPECT_EQ(Entries(temp), left);
  EXPECT_EQ(ReadBytes(temp + QStringLiteral("dontdel.bmp")), QByteArray("0,tile.bmp\r\n"));
  EXPECT_EQ(ReadBytes(app + QStringLiteral("/outside.txt")), QByteArray("keep"));
  EXPECT_EQ(ReadBytes(temp + QStringLiteral("sub/inner.bmp")), QByteArray("i"));
}

TEST_F(TempFolderTest, EmptyFolderAndCaseOfTheSystemList) {
  QFile::rename(app + QStringLiteral("/moyou/system.ttx"),
                app + QStringLiteral("/moyou/System.TTX"));
  ResetTempFolder(app);
  EXPECT_EQ(Entries(app + QStringLiteral("/temp")), QStringList{QStringLiteral("dontdel.bmp")});
}

TEST_F(TempFolderTest, AFolderThatIsALinkOrMissingIsLeftAlone) {
  const QString elsewhere = app + QStringLiteral("/elsewhere");
  QDir(app).mkpath(QStringLiteral("elsewhere"));
  WriteBytes(elsewhere + QStringLiteral("/precious.doc"), "p");
  QDir(app + QStringLiteral("/temp")).removeRecursively();
  EXPECT_EQ(ResetTempFolder(app), 0);
  EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/temp")));
  QFile::link(elsewhere, app + QStringLiteral("/temp"));
  EXPECT_EQ(ResetTempFolder(app), 0);
  EXPECT_EQ(Entries(elsewhere), QStringList{QStringLiteral("precious.doc")});
}

} // namespace
