// Files written whole or not at all: a full disk or a missing folder leaves the old file as it
// was, reports the failure and leaves no temporary file behind.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/font_setup.h"
#include "platform/jpeg.h"
#include "platform/lha.h"
#include "platform/picture.h"
#include "platform/registry.h"
#include "platform/steps.h"
#include "platform/whole_file.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/link_cases.h"

using namespace platform;
using testsupport::DiskLimit;
using testsupport::EntriesOf;
using testsupport::Listing;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

QByteArray Bytes(int size, char fill) { return QByteArray(size, fill); }

// Every name in the folder, hidden ones included, so a temporary left behind shows.
QStringList Entries(const QString &folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A save of several files as the program makes one: each file written whole under a hidden name
// beside the file its target finally names, then all of them put in place together. Nothing is
// written when a target names no file to write, nothing is put in place when a file cannot be
// written, and no hidden file is left.
bool SaveTogether(const std::vector<std::pair<QString, QByteArray>> &files) {
  std::vector<FileMove> moves;
  for (const auto &[target, bytes] : files) {
    const std::optional<QString> real = WriteTarget(target);
    if (!real)
      return false;
    moves.push_back(
        {QFileInfo(*real).absolutePath() + QStringLiteral("/.part%1").arg(moves.size()), target});
  }
  bool whole = true;
  for (size_t i = 0; i < files.size(); ++i)
    whole = whole && WriteFileWhole(moves[i].from, files[i].second);
  const bool ok = whole && RenameTogether(moves);
  for (const FileMove &m : moves)
    QFile::remove(m.from);
  return ok;
}

// Every entry below `folder` by its bytes, links not followed: a file's bytes, a link's text,
// "/" for a folder.
std::map<std::string, std::string> RawTree(const std::string &folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> tree;
  const fs::path root(folder);
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).native();
    if (e.is_symlink())
      tree[name] = "-> " + fs::read_symlink(e.path()).native();
    else if (e.is_directory())
      tree[name] = "/";
    else
      tree[name] = std::string(std::istreambuf_iterator<char>(std::ifstream(e.path()).rdbuf()), {});
  }
  return tree;
}

} // namespace

// The reason for the whole-file writer: Qt 6.4's QSaveFile buffers a small write, its commit()
// fails to flush it to a full disk and still renames the cut-off file over the target and
// returns true. Should Qt mend this, this test says so; the writer stays right either way.
TEST(WholeFile, QtSaveFileCommitsACutOffSmallWrite) {
  const QString dir = testsupport::TestScratch();
  const QString path = dir + QStringLiteral("/model.tmo");
  WriteBytes(path, Bytes(4251, 'o'));
  bool committed = false;
  QFileDevice::FileError error = QFileDevice::NoError;
  qint64 written = 0;
  {
    DiskLimit limit(1000);
    QSaveFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    written = f.write(Bytes(4000, 'n'));
    committed = f.commit();
    error = f.error();
  }
  EXPECT_EQ(written, 4000);
  EXPECT_EQ(error, QFileDevice::WriteError);
  EXPECT_TRUE(committed) << "QSaveFile now refuses a failed flush";
  EXPECT_EQ(ReadBytes(path).size(), 1000);
}

TEST(WholeFile, FailedWritesLeaveTheOldFileAndNoTemporary) {
  enum class Fault {
    None,
    DiskFullSmall,
    DiskFullLarge,
    OneByteShort,
    FolderIsAFile,
    TargetIsAFolder
  };
  const struct {
    const char *name;
    Fault fault;
    int newSize;
  } cases[] = {
      {"whole", Fault::None, 4000},
      {"small file on a full disk", Fault::DiskFullSmall, 4000},
      {"large file on a full disk", Fault::DiskFullLarge, 200000},
      {"one byte short", Fault::OneByteShort, 4000},
      {"folder replaced by a file", Fault::FolderIsAFile, 4000},
      {"target is a folder", Fault::TargetIsAFolder, 4000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = testsupport::TestScratch() + QStringLiteral("/out");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/model.tmo");
    const QByteArray old = Bytes(4251, 'o');
    const QByteArray fresh = Bytes(c.newSize, 'n');
    if (c.fault == Fault::TargetIsAFolder)
      QDir().mkpath(path);
    else
      WriteBytes(path, old);
    bool ok = false;
    switch (c.fault) {
    case Fault::None:
    case Fault::TargetIsAFolder:
      ok = WriteFileWhole(path, fresh);
      break;
    case Fault::DiskFullSmall:
    case Fault::DiskFullLarge: {
      DiskLimit limit(c.newSize / 2);
      ok = WriteFileWhole(path, fresh);
      break;
    }
    case Fault::OneByteShort: {
      DiskLimit limit(c.newSize - 1);
      ok = WriteFileWhole(path, fresh);
      break;
    }
    case Fault::FolderIsAFile: {
      testsupport::FolderReplacedByFile gone(dir);
      ok = WriteFileWhole(path, fresh);
      EXPECT_TRUE(QFileInfo(dir).isFile());
      break;
    }
    }
    if (c.fault == Fault::None) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(ReadBytes(path), fresh);
    } else {
      EXPECT_FALSE(ok);
      if (c.fault == Fault::TargetIsAFolder) {
        EXPECT_TRUE(QFileInfo(path).isDir());
      } else if (c.fault != Fault::FolderIsAFile) {
        EXPECT_EQ(ReadBytes(path), old);
      }
    }
    if (QFileInfo(dir).isDir()) {
      QStringList expected{QStringLiteral("model.tmo")};
      if (c.fault == Fault::FolderIsAFile)
        expected.clear();
      EXPECT_EQ(Entries(dir), c.fault == Fault::TargetIsAFolder ? QStringList{} : expected);
    }
  }
}

TEST(WholeFile, KeepsTheOldFilesModeAndTakesARelativeNameAgainstTheWorkingFolder) {
  const QString dir = testsupport::TestScratch();
  const QString saved = WorkingFolder();
  ASSERT_TRUE(SetWorkingFolder(dir));
  WriteBytes(dir + QStringLiteral("/kept.bmp"), "old");
  QFile::setPermissions(dir + QStringLiteral("/kept.bmp"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_TRUE(WriteFileWhole(QStringLiteral("kept.bmp"), "new"));
  SetWorkingFolder(saved);
  EXPECT_EQ(ReadBytes(dir + QStringLiteral("/kept.bmp")), QByteArray("new"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir + QStringLiteral("/kept.bmp")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The system's administrator saving over a user's file leaves it the user's: owner and group stay
// with the mode, as a file written whole and as files put in place together.
TEST(WholeFile, KeepsTheOldFilesOwnerWhereTheWriterMayGiveIt) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only the administrator gives a file to another user";
  const QString dir = testsupport::TestScratch();
  const QString alone = dir + QStringLiteral("/alone.tob");
  const QString together = dir + QStringLiteral("/together.lzh");
  for (const QString &path : {alone, together}) {
    WriteBytes(path, "old");
    ASSERT_EQ(::chown(Native(path).constData(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(Native(path).constData(), 0640), 0);
  }
  EXPECT_TRUE(WriteFileWhole(alone, "new"));
  EXPECT_TRUE(SaveTogether({{together, "new"}}));
  for (const QString &path : {alone, together}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(ReadBytes(path), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(Native(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

// A file written under a name of its own, to be renamed over another file later, is open to no
// more users than that file from the moment its temporary is made, before a byte is in it: it
// takes that file's mode (the usual mode under the umask when there is none yet), or the mode of
// the file it replaces when it names none.
TEST(WholeFile, ATemporaryTakesTheModeOfTheFileItWillBecomeBeforeAByteIsWritten) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const QString dir = testsupport::TestScratch();
  const QString target = dir + QStringLiteral("/.new.part");
  const QString becomes = dir + QStringLiteral("/model.lzh");
  const struct {
    const char *what;
    mode_t target, becomes; // 0: no such file
    bool named;             // the file it becomes is given
    mode_t made;
  } cases[] = {
      {"a private file to become", 0, 0600, true, 0600},
      {"a file for the group to become", 0644, 0640, true, 0640},
      {"a file to become that is not there yet", 0600, 0, true, 0666 & ~mask},
      {"none named: the file it replaces", 0640, 0600, false, 0640},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto &[path, mode] : {std::pair{target, c.target}, {becomes, c.becomes}}) {
      QFile::remove(path);
      if (mode != 0) {
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(Native(path).constData(), mode), 0);
      }
    }
    std::vector<std::pair<mode_t, qint64>> seen; // mode and size of each temporary as it is made
    StepSeam() = [&](std::string_view step, const QString &path) {
      struct stat st {};
      if (step == kStepTemporaryMade && ::stat(Native(path).constData(), &st) == 0)
        seen.push_back({st.st_mode & 07777, st.st_size});
    };
    const bool written =
        WriteFileWhole(target, "new", WholeFile::Links::kFollow, c.named ? becomes : QString());
    StepSeam() = nullptr;
    EXPECT_TRUE(written);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, c.made);
    EXPECT_EQ(seen[0].second, 0);
    struct stat st {};
    ASSERT_EQ(::stat(Native(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.made);
  }
}

// A marker is made only where no file of its name is, and is on the disk when the call returns.
TEST(WholeFile, ANewFileIsMadeOnlyWhereNoneIs) {
  const QString dir = testsupport::TestScratch();
  const QString marker = dir + QStringLiteral("/.a.part.pair");
  EXPECT_TRUE(MakeNewFile(marker, "told"));
  EXPECT_EQ(ReadBytes(marker), QByteArray("told"));
  EXPECT_FALSE(MakeNewFile(marker, "again"));
  EXPECT_EQ(ReadBytes(marker), QByteArray("told"));
  const QString link = dir + QStringLiteral("/.b.part.pair");
  ASSERT_TRUE(QFile::link(dir + QStringLiteral("/missing"), link));
  EXPECT_FALSE(MakeNewFile(link, "told"));
  EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/missing")));
}

// A writer stopped half-way leaves its temporary file; the next writer of the same file removes
// it before it makes its own, and leaves the temporary names of other files' writers.
TEST(WholeFile, AWriterRemovesWhatAWriterOfTheSameFileLeftHalfWay) {
  const QString dir = testsupport::TestScratch();
  const QString target = dir + QStringLiteral("/house.tmo");
  WriteBytes(target, "old");
  WriteBytes(dir + QStringLiteral("/.house.tmo.Ab12Cd"), "left by a killed writer");
  WriteBytes(dir + QStringLiteral("/.house.tob.Ab12Cd"), "another file's");
  EXPECT_TRUE(WriteFileWhole(target, "new"));
  EXPECT_EQ(ReadBytes(target), QByteArray("new"));
  EXPECT_EQ(Entries(dir),
            (QStringList{QStringLiteral(".house.tob.Ab12Cd"), QStringLiteral("house.tmo")}));
}

// A target whose name is long, up to as long as the file system takes, is written too, alone
// and together with another: neither the temporary names nor the kept copies of the old files
// grow past the limit. 243 bytes is the longest name a temporary name is still made from.
TEST(WholeFile, ATargetWithALongNameIsWritten) {
  for (const int length : {200, 243, 244, 255}) {
    SCOPED_TRACE(length);
    const QString dir = testsupport::TestScratch() + QStringLiteral("/n%1").arg(length);
    QDir().mkpath(dir);
    const QString name = dir + QLatin1Char('/') + QString(length - 4, QLatin1Char('n')) + ".tmo";
    WriteBytes(name, "old");
    EXPECT_TRUE(WriteFileWhole(name, "new"));
    EXPECT_EQ(ReadBytes(name), QByteArray("new"));
    WriteBytes(dir + "/thumb.bmp", "old picture");
    EXPECT_TRUE(SaveTogether({{name, "newer"}, {dir + "/thumb.bmp", "picture"}}));
    EXPECT_EQ(ReadBytes(name), QByteArray("newer"));
    EXPECT_EQ(ReadBytes(dir + "/thumb.bmp"), QByteArray("picture"));
    EXPECT_EQ(Entries(dir).size(), 2);
  }
}

TEST(WholeFile, DroppedWithoutCommitLeavesTheOldFile) {
  const QString dir = testsupport::TestScratch();
  const QString path = dir + QStringLiteral("/a.ttx");
  WriteBytes(path, "old");
  {
    WholeFile f(path);
    ASSERT_TRUE(f.isOpen());
    EXPECT_TRUE(f.WriteAll(QByteArray("half of it")));
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("old"));
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("a.ttx")});
}

// A save of several files replaces them all or none: here the second file does not fit, so
// the first keeps its old bytes too.
TEST(WholeFile, FilesWrittenTogetherReplaceAllOrNone) {
  const QString dir = testsupport::TestScratch();
  const QString archive = dir + QStringLiteral("/house.tmz");
  const QString thumb = dir + QStringLiteral("/house.bmp");
  WriteBytes(archive, "old archive");
  WriteBytes(thumb, "old thumbnail");
  {
    DiskLimit limit(3000);
    EXPECT_FALSE(SaveTogether({{archive, Bytes(100, 'a')}, {thumb, Bytes(5000, 't')}}));
  }
  EXPECT_EQ(ReadBytes(archive), QByteArray("old archive"));
  EXPECT_EQ(ReadBytes(thumb), QByteArray("old thumbnail"));
  EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("house.bmp"), QStringLiteral("house.tmz")}));

  const QString fresh = dir + QStringLiteral("/new.bmp");
  EXPECT_TRUE(SaveTogether({{archive, "new archive"}, {fresh, "new thumbnail"}}));
  EXPECT_EQ(ReadBytes(archive), QByteArray("new archive"));
  EXPECT_EQ(ReadBytes(fresh), QByteArray("new thumbnail"));
  EXPECT_EQ(Entries(dir).size(), 3);
}

// Every writer of the platform layer, through its own entry point: a write that fails keeps
// the old file and reports the failure.
TEST(WholeFile, EveryPlatformWriterKeepsTheOldFileWhenTheWriteFails) {
  const QString dir = testsupport::TestScratch();
  const QString out = dir + QStringLiteral("/out");
  const QString source = dir + QStringLiteral("/source.bin");
  QByteArray noise; // packs no smaller
  for (quint32 x = 1; noise.size() < 5000;)
    noise.append(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
  WriteBytes(source, noise);
  QImage picture(40, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      picture.setPixel(x, y, qRgb(x * 6, y * 6, (x * y) % 256));
  const QFont font = QApplication::font();
  bool ok = true;
  LhaStatus packed;
  const auto failed = [&] { EXPECT_FALSE(ok); };
  const testsupport::FailingWriter writers[] = {
      {"archive", out + QStringLiteral("/a.lzh"), 1000,
       [&] { packed = LhaPack(out + QStringLiteral("/a.lzh"), {source}); },
       [&] { EXPECT_EQ(packed.code, kLhaCannotWrite); }},
      {"installation record", out + QStringLiteral("/registry.ini"), 20,
       [&] {
         SetRegistryFile(out + QStringLiteral("/registry.ini"));
         ok = WriteInstallationRecord(QStringLiteral("/opt/kirevo"), QStringLiteral("4"));
         SetRegistryFile(QString());
       },
       failed},
      {"BMP picture", out + QStringLiteral("/p.bmp"), 1000,
       [&] { ok = SavePictureBmp(picture, out + QStringLiteral("/p.bmp")); }, failed},
      {"JPEG picture", out + QStringLiteral("/p.jpg"), 100,
       [&] { ok = SavePictureJpeg(picture, out + QStringLiteral("/p.jpg"), 90); }, failed},
      {"JPEG part of a picture", out + QStringLiteral("/q.jpg"), 100,
       [&] { ok = SaveJpeg(picture, out + QStringLiteral("/q.jpg"), 90, 30, 30); }, failed},
      {"copied file", out + QStringLiteral("/copy.bin"), 1000,
       [&] { ok = CopyFile(source, out + QStringLiteral("/copy.bin")); }, failed},
      // Nothing is shown: without a record the next start measures again.
      {"line-height record", out + QStringLiteral("/line-height"), 5,
       [&] {
         SetLineHeightRecordFile(out + QStringLiteral("/line-height"));
         FontSetup::ForetellLineHeight(font);
         KeepLineHeight(font);
         SetLineHeightRecordFile(QString());
       },
       [] {}},
  };
  for (const testsupport::FailingWriter &w : writers)
    testsupport::ExpectFailedWritesKeepTheOldFile(w);
}

// A second target that is a folder stops the save before anything is written; when a rename still
// fails after the first target was replaced (here the second new file is gone), the first gets its
// old bytes back.
TEST(WholeFile, ARenameThatFailsPutsBackTheFilesAlreadyReplaced) {
  const QString dir = testsupport::TestScratch();
  const QString archive = dir + QStringLiteral("/house.lzh");
  const QString thumb = dir + QStringLiteral("/house.jpg");
  WriteBytes(archive, "old archive");
  QDir().mkpath(thumb);
  EXPECT_FALSE(SaveTogether({{archive, "new archive"}, {thumb, "new thumbnail"}}));
  EXPECT_EQ(ReadBytes(archive), QByteArray("old archive"));
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("house.lzh")});

  const QString part = dir + QStringLiteral("/.house.lzh.part");
  WriteBytes(part, "new archive");
  EXPECT_FALSE(RenameTogether(
      {{part, archive}, {dir + QStringLiteral("/missing"), dir + QStringLiteral("/house.bmp")}}));
  EXPECT_EQ(ReadBytes(archive), QByteArray("old archive"));
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("house.lzh")});
}

// A save through a symbolic link writes the file the links finally name, alone and together
// with another file, and the links stay links: nothing is left beside a link or beside its file,
// neither the temporary file nor the kept copy of the old one.
TEST(WholeFile, ASaveThroughALinkWritesTheFileTheLinkNames) {
  for (const testsupport::LinkCase &c : testsupport::kLinkCases) {
    SCOPED_TRACE(c.what);
    const QString dir = testsupport::TestScratch();
    const QString links = dir + QStringLiteral("/links"), other = dir + QStringLiteral("/shelf");
    const testsupport::LaidLink model(c, links + QStringLiteral("/house.tmo"), other, "old model");
    const testsupport::LaidLink thumb(c, links + QStringLiteral("/house.bmp"), other, "old thumb");
    const QStringList before = EntriesOf({links, other});

    EXPECT_TRUE(WriteFileWhole(model.link, "new model"));
    model.ExpectKept();
    EXPECT_EQ(ReadBytes(model.file), QByteArray("new model"));
    EXPECT_EQ(Listing(EntriesOf({links, other})), Listing(before + model.Made()));

    EXPECT_TRUE(SaveTogether({{model.link, "newer model"}, {thumb.link, "new thumb"}}));
    model.ExpectKept();
    thumb.ExpectKept();
    EXPECT_EQ(ReadBytes(model.file), QByteArray("newer model"));
    EXPECT_EQ(ReadBytes(thumb.file), QByteArray("new thumb"));
    EXPECT_EQ(Listing(EntriesOf({links, other})), Listing(before + model.Made() + thumb.Made()));
  }
}

// A link planted in a folder that others may write to leads a write only where the system's rule
// for such folders would let an open() follow it, whatever the machine's setting of that rule.
// Where it would not, the write fails and changes nothing: the link stays as planted, the file it
// names keeps its bytes and nothing is left in either folder. The same for one file written whole
// and for files put in place together.
TEST(WholeFile, ALinkPlantedInASharedFolderIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  for (const testsupport::PlantedCase &c : testsupport::kPlantedCases) {
    SCOPED_TRACE(c.what);
    const QByteArray result = c.followed ? "new notes" : "old notes";
    {
      const testsupport::PlantedLink planted(c, testsupport::TestScratch(), "notes.tmo",
                                             "old notes");
      EXPECT_EQ(WriteFileWhole(planted.path, "new notes"), c.followed);
      planted.ExpectFileHolds(result);
    }
    {
      const testsupport::PlantedLink planted(c, testsupport::TestScratch(), "notes.tmo",
                                             "old notes");
      EXPECT_EQ(SaveTogether({{planted.path, "new notes"}}), c.followed);
      planted.ExpectFileHolds(result);
    }
    {
      // The renames themselves refuse such a link, whoever wrote the new file.
      const QString root = testsupport::TestScratch();
      const testsupport::PlantedLink planted(c, root, "notes.tmo", "old notes");
      WriteBytes(root + QStringLiteral("/new"), "new notes");
      EXPECT_EQ(RenameTogether({{root + QStringLiteral("/new"), planted.path}}), c.followed);
      planted.ExpectFileHolds(result);
      QFile::remove(root + QStringLiteral("/new"));
    }
  }
}

// Link texts and folder names whose bytes are no UTF-8: a write through them writes the file the
// bytes name or fails, and never makes a file of another name (the text decoded with U+FFFD in
// place of the bytes). A folder of that decoded name is laid beside, where a wrong write would go.
// In the names of the table, "%" stands for the byte FF and "$" for the bytes of U+FFFD.
TEST(WholeFile, ALinkWhoseBytesAreNoTextWritesNoFileOfAnotherName) {
  const auto bytes = [](const char *name) {
    return QByteArray(name).replace('%', "\xff").replace('$', "\xef\xbf\xbd");
  };
  const struct {
    const char *what;
    std::vector<const char *> folders;
    std::vector<const char *> files;                          // holding "old"
    std::vector<std::pair<const char *, const char *>> links; // name, text
    const char *written;                                      // the name the save is made to
    const char *named;                                        // the file the bytes name
  } cases[] = {
      {"a link to a file",
       {},
       {"%-target.tmo"},
       {{"link.tmo", "%-target.tmo"}},
       "link.tmo",
       "%-target.tmo"},
      {"a link to a missing file", {}, {}, {{"link.tmo", "%-new.tmo"}}, "link.tmo", "%-new.tmo"},
      {"a link in a folder reached through a link",
       {"%docs", "$docs"},
       {"%docs/notes.tmo"},
       {{"docs", "%docs"}, {"%docs/link.tmo", "notes.tmo"}},
       "docs/link.tmo",
       "%docs/notes.tmo"},
      {"a file in a folder reached through a link",
       {"%docs", "$docs"},
       {"%docs/notes.tmo"},
       {{"docs", "%docs"}},
       "docs/notes.tmo",
       "%docs/notes.tmo"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied by bytes: names that are no text cannot be removed by their decoded names.
    const std::string dir = QFile::encodeName(testsupport::TestScratch()).toStdString();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const QByteArray base = QByteArray::fromStdString(dir) + '/';
    for (const char *folder : c.folders)
      ASSERT_EQ(::mkdir((base + bytes(folder)).constData(), 0755), 0);
    for (const char *file : c.files)
      std::ofstream((base + bytes(file)).toStdString()) << "old";
    for (const auto &[name, text] : c.links)
      ASSERT_EQ(::symlink(bytes(text).constData(), (base + bytes(name)).constData()), 0);
    std::map<std::string, std::string> expected = RawTree(dir);
    const bool ok = WriteFileWhole(QFile::decodeName(base + c.written), "new");
    if (ok)
      expected[bytes(c.named).toStdString()] = "new";
    EXPECT_EQ(RawTree(dir), expected) << (ok ? "written" : "refused");
    std::filesystem::remove_all(dir);
  }
}

// A link that names a folder where a file is to be written, by its chain of links or by a slash
// after its last name, is no file to write: the whole-file writer, a save of several files and the
// renames that put files in place fail before they make, rename or remove anything anywhere, the
// temporary file included. Dots and dot-dots inside a link's text resolve as they always have.
TEST(WholeFile, ALinkThatNamesAFolderIsNoFileToWrite) {
  for (const testsupport::FolderNameCase &c : testsupport::kFolderNameCases) {
    SCOPED_TRACE(c.what);
    const QString at = QStringLiteral("/watched/a/lib/house.tmo");
    {
      testsupport::FolderNameLink laid(c, testsupport::TestScratch() + at, "old");
      laid.ExpectWrite(WriteFileWhole(laid.link, "new"), "new");
    }
    {
      testsupport::FolderNameLink laid(c, testsupport::TestScratch() + at, "old");
      laid.ExpectWrite(SaveTogether({{laid.link, "new"}}), "new");
    }
    {
      // The new file is written outside the folders watched, before the watch starts.
      const QString root = testsupport::TestScratch();
      WriteBytes(root + QStringLiteral("/new"), "new");
      testsupport::FolderNameLink laid(c, root + at, "old");
      laid.ExpectWrite(RenameTogether({{root + QStringLiteral("/new"), laid.link}}), "new");
    }
  }
}
