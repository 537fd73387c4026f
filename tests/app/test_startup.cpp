// Start-up: the screen rules, the main window's place, the single instance, the temporary
// folder, and the program itself started under a file size limit.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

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

// Every file under the folder, hidden ones included, relative to it, but those in `before`;
// one a line.
std::string FilesUnder(const QString &dir, const QStringList &before = {}) {
  QStringList files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(dir).relativeFilePath(it.next());
    if (!before.contains(file))
      files << file;
  }
  files.sort();
  return files.join(QLatin1Char('\n')).toStdString();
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

// The built program under a file size limit of nothing at all, as a shell's `ulimit -f 0` sets
// it, with a home of its own: its first writes (the installation record, the temporary folder's
// placeholder) fail and are passed over, the program keeps running, and no temporary file is
// left in its folders.
TEST(StartupSizeLimitTest, TheProgramRunsUnderAFileSizeLimitAndLeavesNoTemporary) {
  const QString dir = TestScratch();
  const QString inst = dir + QStringLiteral("/inst");
  const QString home = dir + QStringLiteral("/home");
  const QString config = home + QStringLiteral("/.config");
  const QString data = home + QStringLiteral("/.local/share");
  for (const QString &folder : {inst, config, data, home + QStringLiteral("/.cache"),
                                home + QStringLiteral("/.local/state"),
                                dir + QStringLiteral("/run"), dir + QStringLiteral("/tmp")})
    ASSERT_TRUE(QDir().mkpath(folder));
  QFile::setPermissions(dir + QStringLiteral("/run"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // A scratch installation: the program's own folder is its installation.
  QDirIterator install(QStringLiteral(KIREVO_SOURCE_DIR "/install"), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
  while (install.hasNext()) {
    const QString from = install.next();
    const QString to = inst + QLatin1Char('/') +
                       QDir(QStringLiteral(KIREVO_SOURCE_DIR "/install")).relativeFilePath(from);
    QDir().mkpath(QFileInfo(to).absolutePath());
    ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
  }
  const QString program = inst + QStringLiteral("/kirevo2");
  const QByteArray built = QFile::encodeName(QStringLiteral(KIREVO_BINARY_DIR "/kirevo2"));
  if (::link(built.constData(), QFile::encodeName(program).constData()) != 0) {
    ASSERT_TRUE(QFile::copy(QFile::decodeName(built), program));
  }
  const QStringList installed = QString::fromStdString(FilesUnder(inst)).split(QLatin1Char('\n'));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  env.insert(QStringLiteral("XDG_DATA_HOME"), data);
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/run"));
  env.insert(QStringLiteral("TMPDIR"), dir + QStringLiteral("/tmp")); // the instance lock
  QProcess child;
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(dir);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.setChildProcessModifier([] {
    // An ignored signal stays ignored across exec: the program starts with the signal's
    // default, as from a shell, not with this test program's handling of it.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
  });
  child.start(program, {});
  ASSERT_TRUE(child.waitForStarted(30000));
  // The record's folder is made just before the record is written: from then on the program
  // has met the limit, however slowly this machine starts it.
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo(config + QStringLiteral("/kirevo")).isDir() && clock.elapsed() < 60000 &&
         !child.waitForFinished(50) && child.state() == QProcess::Running) {
  }
  child.waitForFinished(3000);
  const bool running = child.state() == QProcess::Running;
  if (running) {
    child.kill();
    child.waitForFinished(30000);
  }
  EXPECT_TRUE(running) << "the program ended: "
                       << (child.exitStatus() == QProcess::CrashExit ? "killed by signal "
                                                                     : "exit code ")
                       << child.exitCode() << "\n"
                       << child.readAll().toStdString();
  EXPECT_TRUE(QFileInfo(config + QStringLiteral("/kirevo")).isDir());
  EXPECT_EQ(FilesUnder(config), "");
  EXPECT_EQ(FilesUnder(data), "");
  EXPECT_EQ(FilesUnder(inst, installed), "");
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

// The hidden temporary files that the program's writers, stopped half-way, left in the folder
// go at the next start too; other hidden files stay, and so do a link, a folder, a file marked as
// a system file and another user's file, whatever their names.
TEST_F(TempFolderTest, RemovesTheTemporariesOfWritersStoppedHalfWay) {
  const QString temp = app + QStringLiteral("/temp/");
  const QStringList left{
      QStringLiteral(".robo.tmo.Ab12Cd"),       QStringLiteral(".robo.ttx.xY98Zq"),
      QStringLiteral(".wood.bmp.000000"),       QStringLiteral(".dontdel.bmp.zzzzzz"),
      QStringLiteral(".system.ttx.Q1w2E3"),     QStringLiteral(".kirevo.AAAAAA"),
      QStringLiteral("..robo.tmo.part.Ab12Cd"),
  };
  QStringList kept{
      QStringLiteral(".hidden"),
      QStringLiteral(".robo.tmo"),
      QStringLiteral(".robo.tmo.Ab12C"),
      QStringLiteral(".robo.tmo.Ab12Cde"),
      QStringLiteral(".robo.tmo.Ab_2Cd"),
      QStringLiteral("..Ab12Cd"),
      QStringLiteral(".robo.tmo.Ab12Cd.bak"),
  };
  for (const QString &name : left + kept)
    WriteBytes(temp + name, "left");
  WriteBytes(app + QStringLiteral("/outside.txt"), "keep");
  ASSERT_TRUE(QFile::link(app + QStringLiteral("/outside.txt"), temp + ".link.bmp.Lk12Mn"));
  ASSERT_TRUE(QDir(temp).mkpath(QStringLiteral(".folder.Dr12Fo")));
  kept << QStringLiteral(".link.bmp.Lk12Mn") << QStringLiteral(".folder.Dr12Fo");
  WriteBytes(temp + QStringLiteral(".marked.sys.Mk12Sy"), "left");
  if (platform::SetAttributes(temp + QStringLiteral(".marked.sys.Mk12Sy"), platform::kAttrSystem))
    kept << QStringLiteral(".marked.sys.Mk12Sy");
  else
    QFile::remove(temp + QStringLiteral(".marked.sys.Mk12Sy"));
  WriteBytes(temp + QStringLiteral(".others.tmo.Ot12Hr"), "left");
  if (::geteuid() == 0 &&
      ::chown(QFile::encodeName(temp + QStringLiteral(".others.tmo.Ot12Hr")).constData(), 4242,
              4242) == 0)
    kept << QStringLiteral(".others.tmo.Ot12Hr");
  else
    QFile::remove(temp + QStringLiteral(".others.tmo.Ot12Hr"));

  // The system list copied in first is deleted too, and its copy took away the leftover of its
  // own writer, so the count comes out as the number of leftovers.
  EXPECT_EQ(ResetTempFolder(app), left.size());
  kept << QStringLiteral("dontdel.bmp");
  kept.sort();
  EXPECT_EQ(Entries(temp), kept);
  EXPECT_EQ(ReadBytes(app + QStringLiteral("/outside.txt")), QByteArray("keep"));
}

// The temporary folder is the program's own: a placeholder that is a link is replaced by the
// copy, and the file it named elsewhere is not written.
TEST_F(TempFolderTest, APlaceholderThatIsALinkIsReplacedNotFollowed) {
  WriteBytes(app + QStringLiteral("/outside.txt"), "keep");
  ASSERT_TRUE(
      QFile::link(app + QStringLiteral("/outside.txt"), app + QStringLiteral("/temp/dontdel.bmp")));
  ResetTempFolder(app);
  EXPECT_FALSE(QFileInfo(app + QStringLiteral("/temp/dontdel.bmp")).isSymLink());
  EXPECT_EQ(ReadBytes(app + QStringLiteral("/temp/dontdel.bmp")), QByteArray("0,tile.bmp\r\n"));
  EXPECT_EQ(ReadBytes(app + QStringLiteral("/outside.txt")), QByteArray("keep"));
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

// The temporary folder is closed to every user but its owner, who keeps the access it had; a
// folder that is a link, or another user's, is left as it is, and the answer says it is not
// private.
TEST_F(TempFolderTest, TheFolderIsMadeTheOwnersAlone) {
  const QString temp = app + QStringLiteral("/temp");
  const QByteArray native = QFile::encodeName(temp);
  const struct {
    mode_t before, after;
  } cases[] = {
      {0755, 0700}, {0777, 0700}, {0750, 0700}, {0700, 0700}, {0500, 0500}, {01777, 01700},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.before);
    ASSERT_EQ(::chmod(native.constData(), c.before), 0);
    EXPECT_TRUE(MakeTempFolderPrivate(temp + QLatin1Char('/')));
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after);
  }
  ::chmod(native.constData(), 0755);

  const QString elsewhere = app + QStringLiteral("/elsewhere");
  QDir(app).mkpath(QStringLiteral("elsewhere"));
  ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
  const QString link = app + QStringLiteral("/linked");
  ASSERT_TRUE(QFile::link(elsewhere, link));
  EXPECT_FALSE(MakeTempFolderPrivate(link + QLatin1Char('/')));
  EXPECT_EQ(QFileInfo(elsewhere).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
  if (::geteuid() == 0 && ::chown(native.constData(), 4242, 4242) == 0) {
    EXPECT_FALSE(MakeTempFolderPrivate(temp));
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
  }
}

} // namespace
