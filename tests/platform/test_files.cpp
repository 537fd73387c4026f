// Files as the program expects them: wildcards, case-blind names, attributes, copies.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "platform/whole_file.h"
#include "support/file_bytes.h"
#include "support/grab.h"

using namespace platform;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// A folder of model files in mixed case, with a hidden, a system-marked and a folder entry.
class FilesTest : public testing::Test {
protected:
  void SetUp() override {
    dir_ = testsupport::ScratchDir(
        QStringLiteral("files_") +
        QLatin1String(testing::UnitTest::GetInstance()->current_test_info()->name()));
    for (const char *name :
         {"b.TMO", "a.tmo", "C.tmo", "noext", ".hidden.tmo", "sys.tmo", " lead.tmo", "x.ttx"})
      WriteBytes(dir_ + QLatin1Char('/') + QLatin1String(name), name);
    QDir().mkpath(dir_ + QStringLiteral("/dir.tmo"));
    ASSERT_TRUE(SetAttributes(dir_ + QStringLiteral("/sys.tmo"), kAttrSystem));
    saved_ = WorkingFolder();
  }
  void TearDown() override {
    SetWorkingFolder(saved_);
    if (!savedInstall_.isEmpty())
      SetInstallFolder(savedInstall_);
    // Read-only files would survive the next scratch folder otherwise.
    for (const QString &n : QDir(dir_).entryList(QDir::Files | QDir::Hidden))
      SetAttributes(dir_ + QLatin1Char('/') + n, kAttrNormal);
  }
  // Makes `inst` the installation, with its system list spelt MOYOU/System.TTX.
  void UseInstallation(const QString &inst) {
    QDir().mkpath(inst + QStringLiteral("/MOYOU"));
    WriteBytes(inst + QStringLiteral("/MOYOU/System.TTX"), "list");
    savedInstall_ = InstallFolder();
    SetInstallFolder(inst);
  }
  QString dir_, saved_, savedInstall_;
};

} // namespace

TEST(Wildcards, MatchAsTheProgramExpects) {
  const struct {
    const char *pattern;
    const char *name;
    bool match;
  } cases[] = {
      {"*.*", "model.tmo", true},         {"*.*", "noext", true},
      {"*.*", ".hidden", true},           {"*.tmo", "A.TMO", true},
      {"*.tmo", "a.tmox", false},         {"*.tmo", "tmo", false},
      {"?.bmp", "x.bmp", true},           {"?.bmp", "xy.bmp", false},
      {"*+3.jpg", "kame+3.jpg", true},    {"*+3.jpg", "kame+5.jpg", false},
      {"a*b*c", "aXXbYYc", true},         {"a*b*c", "aXXcYYb", false},
      {"system.ttx", "SYSTEM.TTX", true}, {"*", "", true},
      {"kame.*", "kame", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WildcardMatch(QLatin1String(c.pattern), QLatin1String(c.name)), c.match)
        << c.pattern << " / " << c.name;
}

// A program's own name joins its folder with one "/", its backslashes read as separators; the
// folder keeps its own. A path's last separator is its last "/", or in a path without one (a name
// in the home platform's form) its last "\".
TEST(Paths, JoinAndSplitAsTheirNamesSay) {
  const struct {
    const char *folder, *name, *joined;
  } joins[] = {
      {"/a/b", "c.bmp", "/a/b/c.bmp"},
      {"/a/b/", "\\moyou\\system.ttx", "/a/b/moyou/system.ttx"},
      {"/a/b//", "//c", "/a/b/c"},
      {"/", "temp\\", "/temp/"},
      {"/x/back\\slash", "\\moyou\\eyes.bmp", "/x/back\\slash/moyou/eyes.bmp"},
      {"/x/ends\\", "a", "/x/ends\\/a"},
  };
  for (const auto &c : joins)
    EXPECT_EQ(JoinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)),
              QString::fromUtf8(c.joined))
        << c.folder << " + " << c.name;
  const struct {
    const char *path;
    qsizetype separator;
  } splits[] = {
      {"/home/u/my\\model.tmo", 7}, {"/home/u/", 7},   {"C:\\models\\model.tmo", 9},
      {"\\pics\\a.bmp", 5},         {"model.tmo", -1}, {"", -1},
  };
  for (const auto &c : splits)
    EXPECT_EQ(LastSeparator(QString::fromUtf8(c.path)), c.separator) << c.path;
}

TEST_F(FilesTest, ListingIsSortedAndHoldsOrdinaryFilesOnly) {
  const struct {
    QString pattern;
    int flags;
    QStringList names;
  } cases[] = {
      {dir_ + QStringLiteral("/*.tmo"),
       kListFiles,
       {QStringLiteral(" lead.tmo"), QStringLiteral("a.tmo"), QStringLiteral("b.TMO"),
        QStringLiteral("C.tmo")}},
      {JoinPath(dir_, QStringLiteral("\\?.TMO")),
       kListFiles,
       {QStringLiteral("a.tmo"), QStringLiteral("b.TMO"), QStringLiteral("C.tmo")}},
      {dir_ + QStringLiteral("//*.*"),
       kListFiles,
       {QStringLiteral(" lead.tmo"), QStringLiteral("a.tmo"), QStringLiteral("b.TMO"),
        QStringLiteral("C.tmo"), QStringLiteral("noext"), QStringLiteral("x.ttx")}},
      {dir_ + QStringLiteral("/*.tmo"),
       kListHidden | kListFolders,
       {QStringLiteral(" lead.tmo"), QStringLiteral(".hidden.tmo"), QStringLiteral("a.tmo"),
        QStringLiteral("b.TMO"), QStringLiteral("C.tmo"), QStringLiteral("dir.tmo"),
        QStringLiteral("sys.tmo")}},
      {dir_ + QStringLiteral("/missing/*.*"), kListFiles, {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ListFiles(c.pattern, c.flags), c.names) << c.pattern.toStdString();
  // Relative patterns use the working folder.
  ASSERT_TRUE(SetWorkingFolder(dir_));
  EXPECT_EQ(ListFiles(QStringLiteral("*.ttx")), QStringList{QStringLiteral("x.ttx")});
}

TEST_F(FilesTest, ExistenceCountsOrdinaryFilesOnly) {
  const struct {
    QString path;
    bool exists;
  } cases[] = {
      {dir_ + QStringLiteral("/a.tmo"), true},
      {JoinPath(dir_, QStringLiteral("\\A.TMO")), true},
      {dir_ + QStringLiteral("/ lead.tmo"), true},
      {dir_ + QStringLiteral("/.hidden.tmo"), false},
      {dir_ + QStringLiteral("/sys.tmo"), false},
      {dir_ + QStringLiteral("/dir.tmo"), false},
      {dir_ + QStringLiteral("/missing.tmo"), false},
      {QString(), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
  EXPECT_TRUE(FolderExists(dir_ + QStringLiteral("/DIR.TMO")));
  EXPECT_FALSE(FolderExists(dir_ + QStringLiteral("/a.tmo")));
}

// The program's own names resolve whatever their case and separators: "\moyou\system.ttx" finds
// MOYOU/System.TTX; parts that do not exist are kept as written.
TEST_F(FilesTest, InstallationNamesResolveWithoutCase) {
  const QString inst = dir_ + QStringLiteral("/inst");
  UseInstallation(inst);
  QDir().mkpath(inst + QStringLiteral("/temp"));
  const struct {
    QString path;
    QString real;
  } cases[] = {
      {QStringLiteral("\\moyou\\system.ttx"), inst + QStringLiteral("/MOYOU/System.TTX")},
      {QStringLiteral("/Moyou/SYSTEM.ttx"), inst + QStringLiteral("/MOYOU/System.TTX")},
      {QStringLiteral("moyou//system.ttx"), inst + QStringLiteral("/MOYOU/System.TTX")},
      {QStringLiteral("\\TEMP\\"), inst + QStringLiteral("/temp")},
      {QStringLiteral("\\moyou\\new.ttx"), inst + QStringLiteral("/MOYOU/new.ttx")},
      {QStringLiteral("\\Nothing\\Here.ttx"), inst + QStringLiteral("/Nothing/Here.ttx")},
  };
  for (const auto &c : cases)
    EXPECT_EQ(InstallPath(c.path), c.real) << c.path.toStdString();
  EXPECT_EQ(RealPath(JoinPath(inst, QStringLiteral("\\moyou\\System.ttx"))),
            inst + QStringLiteral("/MOYOU/System.TTX"));
  ASSERT_TRUE(SetWorkingFolder(inst));
  EXPECT_EQ(RealPath(QStringLiteral("Moyou/system.ttx")),
            inst + QStringLiteral("/MOYOU/System.TTX"));
  EXPECT_EQ(ReadBytes(RealPath(QStringLiteral("moyou/SYSTEM.TTX"))), "list");
}

// A backslash in a path that the file system gives is a letter of its name, as this system
// allows: an installation in ".../back\slash" finds its own "\moyou\system.ttx", and a model
// named "my\model.tmo" in a folder "my\models" is that file, found, listed, copied and deleted
// as itself. Only the program's own names below a folder read "\" as a separator.
TEST_F(FilesTest, BackslashesOfTheFileSystemsNamesAreLetters) {
  const QString inst = dir_ + QStringLiteral("/back\\slash");
  const QString models = dir_ + QStringLiteral("/my\\models");
  UseInstallation(inst);
  QDir().mkpath(models);
  WriteBytes(models + QStringLiteral("/my\\model.tmo"), "model");
  // Where the backslashes were separators, these names would be found instead.
  QDir().mkpath(dir_ + QStringLiteral("/back/slash/moyou"));
  WriteBytes(dir_ + QStringLiteral("/back/slash/moyou/system.ttx"), "other");
  const struct {
    QString path;
    QString real;
  } cases[] = {
      {InstallPath(QStringLiteral("\\moyou\\system.ttx")),
       inst + QStringLiteral("/MOYOU/System.TTX")},
      {InstallPath(QStringLiteral("/temp/")), inst + QStringLiteral("/temp")},
      {JoinPath(inst, QStringLiteral("moyou\\SYSTEM.ttx")),
       inst + QStringLiteral("/MOYOU/System.TTX")},
      {inst + QStringLiteral("/moyou/system.ttx"), inst + QStringLiteral("/MOYOU/System.TTX")},
      {models + QStringLiteral("/MY\\MODEL.TMO"), models + QStringLiteral("/my\\model.tmo")},
      {models + QStringLiteral("/new\\model.tmo"), models + QStringLiteral("/new\\model.tmo")},
      {dir_ + QStringLiteral("/MY\\Models/"), models},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RealPath(c.path), c.real) << c.path.toStdString();
  EXPECT_EQ(ReadBytes(InstallPath(QStringLiteral("\\moyou\\system.ttx"))), "list");
  EXPECT_TRUE(FileExists(models + QStringLiteral("/my\\model.tmo")));
  EXPECT_TRUE(FolderExists(inst + QStringLiteral("/moyou")));
  EXPECT_EQ(ListFiles(models + QStringLiteral("/*.tmo")),
            QStringList{QStringLiteral("my\\model.tmo")});
  EXPECT_EQ(ListFiles(models + QStringLiteral("/my\\MODEL.*")),
            QStringList{QStringLiteral("my\\model.tmo")});
  ASSERT_TRUE(
      CopyFile(models + QStringLiteral("/my\\model.tmo"), inst + QStringLiteral("/temp\\x.tmo")));
  EXPECT_EQ(ReadBytes(inst + QStringLiteral("/temp\\x.tmo")), "model");
  EXPECT_TRUE(DeleteFile(inst + QStringLiteral("/temp\\x.tmo")));
  ASSERT_TRUE(SetWorkingFolder(models));
  EXPECT_EQ(WorkingFolder(), models);
  EXPECT_EQ(RealPath(QStringLiteral("my\\model.tmo")), models + QStringLiteral("/my\\model.tmo"));
}

// A symbolic link that names no file is still an entry of that name: the case-blind lookup takes
// it as the name asked for and does not pick an entry of the name in another case. A write through
// it then makes the file it names, and the other entry keeps its bytes.
TEST_F(FilesTest, ALinkThatNamesNoFileIsTheNameItself) {
  WriteBytes(dir_ + QStringLiteral("/Notes.tmo"), "other notes");
  ASSERT_TRUE(QFile::link(QStringLiteral("target.tmo"), dir_ + QStringLiteral("/notes.tmo")));
  EXPECT_EQ(RealPath(dir_ + QStringLiteral("/notes.tmo")), dir_ + QStringLiteral("/notes.tmo"));
  EXPECT_FALSE(FileExists(dir_ + QStringLiteral("/notes.tmo")));
  EXPECT_TRUE(WriteFileWhole(dir_ + QStringLiteral("/notes.tmo"), "new notes"));
  EXPECT_EQ(ReadBytes(dir_ + QStringLiteral("/target.tmo")), "new notes");
  EXPECT_EQ(ReadBytes(dir_ + QStringLiteral("/Notes.tmo")), "other notes");
  EXPECT_TRUE(QFileInfo(dir_ + QStringLiteral("/notes.tmo")).isSymLink());
}

TEST_F(FilesTest, WorkingFolderIsAValue) {
  const QString process = QDir::currentPath();
  ASSERT_TRUE(SetWorkingFolder(JoinPath(dir_, QStringLiteral("\\DIR.TMO"))));
  EXPECT_EQ(WorkingFolder(), dir_ + QStringLiteral("/dir.tmo"));
  EXPECT_FALSE(SetWorkingFolder(dir_ + QStringLiteral("/missing")));
  EXPECT_FALSE(SetWorkingFolder(dir_ + QStringLiteral("/a.tmo")));
  EXPECT_EQ(WorkingFolder(), dir_ + QStringLiteral("/dir.tmo"));
  EXPECT_EQ(QDir::currentPath(), process);
}

TEST_F(FilesTest, CopyReplacesOnlyWhenAllowed) {
  const QString src = dir_ + QStringLiteral("/a.tmo");
  const QString dst = dir_ + QStringLiteral("/copy.tmo");
  ASSERT_TRUE(CopyFile(src, dst));
  EXPECT_EQ(ReadBytes(dst), "a.tmo");
  EXPECT_TRUE(CopyFile(dir_ + QStringLiteral("/C.TMO"), dst)); // replaces
  EXPECT_EQ(ReadBytes(dst), "C.tmo");
  EXPECT_FALSE(CopyFile(src, dst, /*failIfExists=*/true));
  EXPECT_EQ(ReadBytes(dst), "C.tmo");
  ASSERT_TRUE(SetAttributes(dst, kAttrReadOnly));
  EXPECT_FALSE(CopyFile(src, dst)); // a read-only target stays
  EXPECT_EQ(ReadBytes(dst), "C.tmo");
  EXPECT_FALSE(CopyFile(dir_ + QStringLiteral("/missing"), dir_ + QStringLiteral("/m2")));
  EXPECT_FALSE(CopyFile(src, dir_ + QStringLiteral("/no/such/folder/x")));
  EXPECT_TRUE(CopyFile(src, src));
  // No temporary copies are left behind.
  EXPECT_TRUE(
      QDir(dir_).entryList({QStringLiteral(".copy*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FilesTest, AttributesAndDeletion) {
  const QString a = dir_ + QStringLiteral("/a.tmo");
  EXPECT_EQ(GetAttributes(a), kAttrNormal);
  EXPECT_EQ(GetAttributes(dir_ + QStringLiteral("/.hidden.tmo")), kAttrHidden);
  EXPECT_EQ(GetAttributes(dir_ + QStringLiteral("/sys.tmo")), kAttrSystem);
  EXPECT_EQ(GetAttributes(dir_ + QStringLiteral("/dir.tmo")), kAttrDirectory);
  EXPECT_EQ(GetAttributes(dir_ + QStringLiteral("/missing")), -1);

  ASSERT_TRUE(SetAttributes(a, kAttrReadOnly | kAttrHidden));
  EXPECT_EQ(GetAttributes(a), kAttrReadOnly | kAttrHidden);
  EXPECT_FALSE(ListFiles(dir_ + QStringLiteral("/*.tmo")).contains(QStringLiteral("a.tmo")));
  ASSERT_TRUE(SetAttributes(a, kAttrReadOnly));
  // A read-only file is not deleted, by name or by wildcard; the others are.
  EXPECT_FALSE(DeleteFile(a));
  EXPECT_EQ(DeleteFiles(dir_ + QStringLiteral("/*.tmo")), -1);
  EXPECT_EQ(
      ListFiles(dir_ + QStringLiteral("/*.*")),
      (QStringList{QStringLiteral("a.tmo"), QStringLiteral("noext"), QStringLiteral("x.ttx")}));
  // Cleared to normal, it goes like any other; hidden and system files stay.
  ASSERT_TRUE(SetAttributes(a, kAttrNormal));
  EXPECT_EQ(DeleteFiles(JoinPath(dir_, QStringLiteral("\\*.*"))), 3);
  EXPECT_TRUE(ListFiles(dir_ + QStringLiteral("/*.*")).isEmpty());
  EXPECT_TRUE(QFile::exists(dir_ + QStringLiteral("/.hidden.tmo")));
  EXPECT_TRUE(QFile::exists(dir_ + QStringLiteral("/sys.tmo")));
  EXPECT_EQ(DeleteFiles(dir_ + QStringLiteral("/*.bmp")), 0);
  EXPECT_FALSE(DeleteFile(dir_ + QStringLiteral("/dir.tmo")));
}

TEST_F(FilesTest, DateSizeAndRename) {
  const QString a = dir_ + QStringLiteral("/a.tmo");
  const QDateTime when = QDateTime::fromSecsSinceEpoch(1600000000);
  {
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(FileDate(JoinPath(dir_, QStringLiteral("\\A.TMO"))), when);
  EXPECT_FALSE(FileDate(dir_ + QStringLiteral("/missing")).isValid());
  EXPECT_EQ(FileSize(a), 5);
  EXPECT_EQ(FileSize(dir_ + QStringLiteral("/missing")), -1);
  ASSERT_TRUE(RenameFile(a, dir_ + QStringLiteral("/x.ttx"))); // replaces
  EXPECT_EQ(ReadBytes(dir_ + QStringLiteral("/x.ttx")), "a.tmo");
  EXPECT_FALSE(QFile::exists(a));
}
