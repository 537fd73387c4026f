// Model packages: the naming rule, a package written and read back (also by the lhasa tool), the
// save flow's questions and failures, and hostile archives that must change nothing.
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "app/package_open.h"
#include "app/package_pair.h"
#include "app/package_save.h"
#include "app/replacement_record.h"
#include "nets/ten1.h"
#include "platform/input.h"
#include "platform/lha.h"
#include "platform/lha_format.h"
#include "platform/sjis.h"
#include "platform/steps.h"
#include "stopped_saves.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/lha_tool.h"
#include "support/link_cases.h"
#include "test_package_support.h"
#include "view/model_window.h"
#include "view/view_state.h"

using pkgtest::PackageTest;

using stopped::CopyAsItIs;
using stopped::StepWatch;
using testsupport::ReadBytes;
using testsupport::RunLha;
using testsupport::WriteBytes;

namespace {

QStringList EntryNames(const QString &archive) {
  std::vector<platform::LhaEntry> entries;
  platform::LhaList(archive, entries);
  QStringList names;
  for (const auto &e : entries)
    names << e.name;
  return names;
}

// The mode bits of `path` itself (a link is not followed), or -1 when there is none.
int ModeOf(const QString &path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0
             ? static_cast<int>(st.st_mode & 07777)
             : -1;
}

int BoxesWith(const QString &prefix) {
  int n = 0;
  for (const auto &b : platform::DialogSeam::Shown())
    if (b.kind == QLatin1String("msgbox") && b.prompt.startsWith(prefix))
      ++n;
  return n;
}

// A replacement of the package "robo+3" in `folder`, without a thumbnail, begun and stopped before
// its archive went in: the old pair, the hidden new archive and its marker. The start puts the
// new archive in.
const QByteArray kFreshArchive = "new archive";
void BeginStoppedSave(const QString &folder) {
  const QByteArray told =
      "archive " + QByteArray::number(kFreshArchive.size()) + ' ' +
      QCryptographicHash::hash(kFreshArchive, QCryptographicHash::Sha256).toHex() + '\n';
  QDir().mkpath(folder);
  WriteBytes(folder + QStringLiteral("/robo+3.lzh"), "old archive");
  WriteBytes(folder + QStringLiteral("/robo+3.jpg"), "old thumbnail");
  WriteBytes(folder + QStringLiteral("/.robo+3.lzh.part"), kFreshArchive);
  WriteBytes(folder + QStringLiteral("/.robo+3.lzh.part.alone"), told);
}

} // namespace

TEST(PackageNames, StemAndFileNames) {
  const struct {
    const char *chosen;
    const char *stem;
  } cases[] = {
      {"/lib/new.jpg", "/lib/new"},
      {"/lib/a+b.jpg", "/lib/a"}, // sixth from the end is "+": genre digit dropped
      {"/lib/robo+3.jpg", "/lib/robo"},
      {"/lib/my.model+8.JPG", "/lib/my.model"}, // a dot inside the name stays
      {"/lib/typed", "/lib/typed"},             // typed without ".jpg"
      {"/lib/typed+5", "/lib/typed"},
      {"/lib/ab+.jpg", "/lib/ab+"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(PackageStem(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stem)) << c.chosen;

  EXPECT_EQ(PackageFileName(QStringLiteral("/lib/robo"), 3, QStringLiteral(".lzh")),
            QStringLiteral("/lib/robo+3.lzh"));
  EXPECT_EQ(PackageFileName(QStringLiteral("/lib/家"), 8, QStringLiteral(".jpg")),
            QStringLiteral("/lib/家+8.jpg"));
}

TEST(PackageNames, PicturePathsOfPatternEntries) {
  const struct {
    const char *entry;
    const char *picture;
  } cases[] = {
      {"3,C:\\pics\\wood.bmp,1,0", "C:\\pics\\wood.bmp"},
      {"12,/home/u/stone.jpg,0", "/home/u/stone.jpg"},
      {"4,/tmp/last.bmp", "/tmp/last.bmp"},
      {"5,moyou2.bmp,1", ""},                     // relative to the pattern folder: no copy
      {"123456789,C:\\late.bmp", "C:\\late.bmp"}, // the field decides, not where it starts
      {"6,\\pics\\a.bmp,n", "/pics/a.bmp"},       // every "\\" of a Windows-form path separates
      {"7,/pics/a.bmp,name//note", "/pics/a.bmp"},
      {"8,/pics/a.bmp//note", ""}, // the note ends the entry inside its picture field
      {"9,C:\\表\\x.bmp", "C:\\表\\x.bmp"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(PatternEntryPicturePath(QString::fromUtf8(c.entry)), QString::fromUtf8(c.picture))
        << c.entry;
}

class PackageSaveTest : public PackageTest {
protected:
  QString Original(const QString &name) const { return Inst(QStringLiteral("original/") + name); }
  bool Save(const QString &chosen) {
    AnswerGenre();
    platform::DialogSeam::ScriptText(chosen);
    return SaveModelPackage();
  }
  // A save that fails after the overwrite question, answered yes: one error box, whose text it
  // returns.
  std::string SaveThatFails() {
    platform::DialogSeam::Reset();
    platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
    platform::DialogSeam::ScriptReply(platform::kOk);  // the error box
    EXPECT_FALSE(Save(Original(QStringLiteral("robo.jpg"))));
    EXPECT_EQ(BoxesWith(QStringLiteral("エラーが起きました。\r\r")), 1);
    EXPECT_EQ(platform::DialogSeam::Shown().back().style, platform::kCritical);
    return platform::DialogSeam::Shown().back().prompt.toStdString();
  }
  // The save of a changed model fails after the overwrite question: the box shows `boxText`, the
  // guide line tells that the save stopped and the model is still changed.
  void ExpectTheSaveStops(const QString &boxText) {
    ModelChanged = 1;
    SetGuideLabel(QString());
    EXPECT_EQ(SaveThatFails(),
              (QStringLiteral("エラーが起きました。\r\r") + boxText).toStdString());
    EXPECT_TRUE(GuideShows(kGuideCancelled));
    EXPECT_EQ(ModelChanged, 1);
  }
  // The files of the user's library folder, hidden ones included.
  QStringList LibraryFiles() const {
    return QDir(Inst(QStringLiteral("original"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
};

TEST_F(PackageSaveTest, WrittenPackageHoldsTheModelListAndPicturesAndReadsBack) {
  MakeModel();
  ModelChanged = 1;
  Write(QStringLiteral("pics/wood.bmp"), pkgtest::PictureBytes("BMP"));
  Write(QStringLiteral("pics/stone.jpg"), pkgtest::PictureBytes("JPEG"));
  Write(QStringLiteral("pics/notes.bmp"), "not a picture at all");
  PatternList[0] =
      QStringLiteral("0,") + Path(QStringLiteral("pics/wood.bmp")) + QStringLiteral(",1,0");
  PatternList[2] = QStringLiteral("2,moyou2.bmp,0");
  PatternList[7] =
      QStringLiteral("7,") + Path(QStringLiteral("pics/stone.jpg")) + QStringLiteral(",0,0,木目");
  PatternList[9] = QStringLiteral("9,") + Path(QStringLiteral("pics/notes.bmp"));
  // A picture named in the Windows form of an absolute path travels with the package too.
  Write(QStringLiteral("pics/tile.bmp"), pkgtest::PictureBytes("BMP"));
  PatternList[11] =
      QStringLiteral("11,") +
      Path(QStringLiteral("pics/tile.bmp")).replace(QLatin1Char('/'), QLatin1Char('\\')) +
      QStringLiteral(",n");
  // What an earlier session left in the temporary folder.
  Write(QStringLiteral("inst/temp/kaitou.lzh"), "previous package");
  Write(QStringLiteral("inst/temp/_tmp_frame_.bmp"), pkgtest::PictureBytes("BMP"));
  Write(QStringLiteral("inst/temp/older.tmo"), "TMOD");
  Write(QStringLiteral("inst/temp/painted.jpg"), pkgtest::PictureBytes("JPEG", Qt::green));

  ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
  const QString archive = Original(QStringLiteral("robo+3.lzh"));
  EXPECT_EQ(LibraryFiles(),
            (QStringList{QStringLiteral("robo+3.jpg"), QStringLiteral("robo+3.lzh")}));
  EXPECT_EQ(ModelName, QStringLiteral("robo"));
  EXPECT_EQ(ModelChanged, 0);
  EXPECT_EQ(ModelGenre, 3);
  EXPECT_EQ(MessageCount(304), 1); // the text file named as a picture
  EXPECT_TRUE(GuideShows(45));
  EXPECT_FALSE(QImage(Original(QStringLiteral("robo+3.jpg"))).isNull());

  // Entries, bytes and CRCs.
  std::vector<platform::LhaEntry> entries;
  ASSERT_TRUE(platform::LhaList(archive, entries).ok());
  QStringList names;
  for (const auto &e : entries) {
    names << e.name;
    QFile f(Temp(e.name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.name.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(e.size, bytes.size());
    EXPECT_EQ(e.crc, platform::LhaCrc16(bytes.constData(), bytes.size()));
  }
  EXPECT_EQ(names, (QStringList{"dontdel.bmp", "painted.jpg", "robo.tmo", "robo.ttx", "stone.bmp",
                                "tile.bmp", "wood.bmp"}));
  QByteArray image;
  BuildModelImage(true, image);
  EXPECT_EQ(ReadFile(QStringLiteral("inst/temp/robo.tmo")), image);
  EXPECT_EQ(ReadFile(QStringLiteral("inst/temp/robo.ttx")),
            platform::ToSjis(PatternList[0] + "\r\n" + PatternList[2] + "\r\n" + PatternList[7] +
                             "\r\n" + PatternList[9] + "\r\n" + PatternList[11] + "\r\n"));
  EXPECT_EQ(ReadFile(QStringLiteral("inst/temp/stone.bmp")),
            ReadFile(QStringLiteral("pics/stone.jpg")));

  // The lhasa tool tests, lists and extracts it to the same bytes.
  QByteArray out;
  EXPECT_EQ(RunLha({QStringLiteral("t"), archive}, Path(QString()), &out), 0) << out.toStdString();
  EXPECT_EQ(RunLha({QStringLiteral("l"), archive}, Path(QString()), &out), 0) << out.toStdString();
  for (const QString &name : names)
    EXPECT_TRUE(out.contains(name.toUtf8())) << name.toStdString();
  QDir().mkpath(Path(QStringLiteral("byTool")));
  EXPECT_EQ(RunLha({QStringLiteral("xq"), archive}, Path(QStringLiteral("byTool")), &out), 0)
      << out.toStdString();
  for (const QString &name : names)
    EXPECT_EQ(ReadFile(QStringLiteral("byTool/") + name),
              ReadFile(QStringLiteral("inst/temp/") + name))
        << name.toStdString();

  // Opening the package gives the same model back.
  const mftest::StoreCopy saved = mftest::StoreCopy::Take();
  ResetModelStore();
  ModelName.clear();
  OpenModelPackage(archive);
  const mftest::StoreCopy opened = mftest::StoreCopy::Take();
  EXPECT_EQ(opened.solids, saved.solids);
  EXPECT_EQ(opened.parts, saved.parts);
  EXPECT_EQ(opened.names, saved.names);
  EXPECT_EQ(ModelName, QStringLiteral("robo"));
  EXPECT_TRUE(QFile::exists(Temp(QStringLiteral("robo.ttx")))); // the package's pattern list
  EXPECT_EQ(ReadFile(QStringLiteral("inst/temp/kaitou.lzh")),
            ReadFile(QStringLiteral("inst/original/robo+3.lzh")));
  EXPECT_TRUE(QFile::exists(Temp(QStringLiteral("painted.jpg"))));
}

TEST_F(PackageSaveTest, ThumbnailAfterANetClosedWithEscapeShowsTheModel) {
  MakeModel();
  // Every face of the prism carries a pattern, so a drawing stopped at its first patterned face
  // shows no part of the model.
  PatternList[0] = QStringLiteral("0,moyou1.bmp,0");
  ResetViewState();
  TheModel().Show();
  for (int face = 0; face < SolidTable(1, kRowFaceCount); ++face)
    SolidTable(1, FindFaceRecord(1, face) + FaceAttrOffset(4, 3)) = 1;
  const auto thumbnail = [&](const QString &name) {
    const QString path = Original(name);
    EXPECT_EQ(SaveViewJpeg(path), ThumbnailResult::kWritten);
    return QImage(path);
  };
  platform::ClearEscapeLatch();
  const QImage undisturbed = thumbnail(QStringLiteral("plain.jpg"));
  // Escape held while the thumbnail is drawn (the canvas's own drawing reads and ignores it).
  platform::ScriptEscapePolls(std::vector<bool>(50, true));
  const QImage stopped = thumbnail(QStringLiteral("stopped.jpg"));
  platform::ClearEscapeLatch();
  ASSERT_FALSE(undisturbed.isNull());
  ASSERT_NE(undisturbed, stopped) << "the stopped drawing lacks the model";

  // A single net shown and closed with the user's Escape: the net window only hides.
  ten1 &net = Theten1();
  net.Show();
  net.Command1.SetEnabled(false); // no browsing: one net on its own
  QTest::keyClick(net.Window(), Qt::Key_Escape);
  EXPECT_FALSE(net.Visible());
  EXPECT_EQ(thumbnail(QStringLiteral("after+3.jpg")), undisturbed)
      << "the press the net window took does not stop the next drawing";
  platform::ClearEscapeLatch();
  net.Unload();
  UnloadModelWindow();
  ResetViewState();
}

TEST_F(PackageSaveTest, AsksBeforeReplacingAndKeepsOtherGenres) {
  MakeModel();
  ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
  const QByteArray firstArchive = ReadFile(QStringLiteral("inst/original/robo+3.lzh"));

  // Same genre, No: nothing changes.
  SolidList().SetList(0, QStringLiteral("Renamed"));
  platform::DialogSeam::ScriptReply(platform::kNo);
  SetGuideLabel(QString());
  EXPECT_FALSE(Save(Original(QStringLiteral("robo+3.jpg"))));
  EXPECT_TRUE(GuideShows(12));
  EXPECT_EQ(ReadFile(QStringLiteral("inst/original/robo+3.lzh")), firstArchive);

  // Same genre, Yes: both files replaced.
  platform::DialogSeam::ScriptReply(platform::kYes);
  EXPECT_TRUE(Save(Original(QStringLiteral("robo+3.jpg"))));
  EXPECT_NE(ReadFile(QStringLiteral("inst/original/robo+3.lzh")), firstArchive);

  // Another genre: no question, the genre-3 files stay.
  genre = 5;
  const size_t shown = platform::DialogSeam::Shown().size();
  EXPECT_TRUE(Save(Original(QStringLiteral("robo+3.jpg"))));
  EXPECT_EQ(BoxesWith(QStringLiteral("上書き")), 2);
  EXPECT_EQ(platform::DialogSeam::Shown().size(),
            shown + 1); // only the save dialog
  EXPECT_EQ(LibraryFiles(), (QStringList{"robo+3.jpg", "robo+3.lzh", "robo+5.jpg", "robo+5.lzh"}));

  // Only the archive left from before still asks.
  QFile::remove(Original(QStringLiteral("robo+5.jpg")));
  platform::DialogSeam::ScriptReply(platform::kNo);
  EXPECT_FALSE(Save(Original(QStringLiteral("robo.jpg"))));
  EXPECT_EQ(BoxesWith(QStringLiteral("上書き")), 3);
}

TEST_F(PackageSaveTest, StopsBeforeAnyFileWithoutSolidGenreOrName) {
  // No solid.
  EXPECT_FALSE(SaveModelPackage());
  EXPECT_EQ(MessageCount(11), 1);
  EXPECT_EQ(BoxCount(), 1);
  // No genre chosen: not a word.
  MakeModel();
  genre = -1;
  platform::DialogSeam::Reset();
  AnswerGenre();
  EXPECT_FALSE(SaveModelPackage());
  EXPECT_TRUE(platform::DialogSeam::Shown().empty());
  // The dialog cancelled.
  genre = 2;
  AnswerGenre();
  platform::DialogSeam::ScriptText(QString());
  EXPECT_FALSE(SaveModelPackage());
  EXPECT_TRUE(GuideShows(12));
  EXPECT_TRUE(LibraryFiles().isEmpty());
  EXPECT_EQ(pkgtest::Tree(Inst(QStringLiteral("temp"))).keys(),
            QStringList{QStringLiteral("dontdel.bmp")});
}

TEST_F(PackageSaveTest, ModelWithoutPartsGetsMessage307AndAPackageWithoutThumbnail) {
  MakeModel();
  PartsTable(0, kPartSolid) = 0;
  Write(QStringLiteral("inst/original/robo+3.jpg"), "old thumbnail");
  platform::DialogSeam::ScriptReply(platform::kYes);
  ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
  EXPECT_EQ(MessageCount(307), 1);
  EXPECT_EQ(LibraryFiles(), QStringList{QStringLiteral("robo+3.lzh")});
  EXPECT_TRUE(
      EntryNames(Original(QStringLiteral("robo+3.lzh"))).contains(QStringLiteral("robo.tmo")));
}

TEST_F(PackageSaveTest, FailuresReportTheReasonAndLeaveOldFilesAndFlags) {
  const struct {
    const char *what;
    const char *blocker; // a file or folder put in the installation folder first
    const char *boxText;
  } cases[] = {
      {"thumbnail not written", "original/.robo+3.jpg.part/", "サムネイル"},
      {"model file not written", "temp/robo.tmo/", "モデルのファイルを書けません"},
      {"pattern list not written", "temp/robo.ttx/", "もようリストを書けません"},
      {"archive not written", "temp/😀.bmp", "このファイル名は書庫に入れられません"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    MakeModel();
    Write(QStringLiteral("inst/original/robo+3.jpg"), "old thumbnail");
    Write(QStringLiteral("inst/original/robo+3.lzh"), "old archive");
    QDir(Inst(QStringLiteral("temp"))).removeRecursively();
    QDir().mkpath(Inst(QStringLiteral("temp")));
    const QString blocker = QString::fromUtf8(c.blocker);
    if (blocker.endsWith(QLatin1Char('/')))
      QDir().mkpath(Inst(blocker));
    else
      Write(QStringLiteral("inst/") + blocker, pkgtest::PictureBytes("BMP"));
    ModelChanged = 1;
    ModelName = QStringLiteral("before");
    SetGuideLabel(QString());
    EXPECT_TRUE(QString::fromStdString(SaveThatFails()).contains(QString::fromUtf8(c.boxText)));
    EXPECT_TRUE(GuideShows(12));
    EXPECT_FALSE(GuideShows(45));
    EXPECT_EQ(ModelChanged, 1);
    EXPECT_EQ(ModelName, QStringLiteral("before"));
    EXPECT_EQ(LibraryFiles(), (QStringList{"robo+3.jpg", "robo+3.lzh"}));
    EXPECT_EQ(ReadFile(QStringLiteral("inst/original/robo+3.lzh")), "old archive");
    EXPECT_EQ(ReadFile(QStringLiteral("inst/original/robo+3.jpg")), "old thumbnail");
    if (blocker.startsWith(QStringLiteral("original/")))
      QDir(Inst(blocker)).removeRecursively();
  }
}

// A disk that fills during the save: whichever file of the package falls short, the save
// fails with the reason in the box and guide 12, and the old thumbnail and archive stay byte
// for byte, with no temporary file beside them. The limits are one byte below the size each
// file has when the same model is saved whole.
TEST_F(PackageSaveTest, AFullDiskLeavesTheOldPackageAndShowsTheFailure) {
  const auto makeModel = [this](bool parts) {
    ResetModelStore();
    MakeModel();
    if (!parts)
      PartsTable(0, kPartSolid) = 0; // no thumbnail then (message 307)
  };
  // Something in the temporary folder that does not pack small, so the archive is the largest
  // file the save writes.
  QByteArray noise;
  for (quint32 x = 1; noise.size() < 3000;)
    noise.append(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
  Write(QStringLiteral("inst/temp/noise.bin"), noise);
  // The sizes of a whole save.
  qint64 thumbnailSize = 0, modelSize = 0, archiveSize = 0;
  for (bool parts : {true, false}) {
    makeModel(parts);
    platform::DialogSeam::Reset();
    platform::DialogSeam::ScriptReply(platform::kYes);
    ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
    if (parts)
      thumbnailSize = QFileInfo(Original(QStringLiteral("robo+3.jpg"))).size();
    modelSize = QFileInfo(Temp(QStringLiteral("robo.tmo"))).size();
    archiveSize = QFileInfo(Original(QStringLiteral("robo+3.lzh"))).size();
  }
  ASSERT_GT(archiveSize, modelSize);
  // Each message names the file the user knows, never the hidden temporary beside it.
  const struct {
    const char *what;
    bool parts;
    qint64 limit;
    QString boxText;
  } cases[] = {
      {"thumbnail", true, thumbnailSize - 1,
       QStringLiteral("サムネイルを書けません: ") + Original(QStringLiteral("robo+3.jpg"))},
      {"model file", false, modelSize - 1,
       QStringLiteral("モデルのファイルを書けません: ") + Temp(QStringLiteral("robo.tmo"))},
      {"archive", false, archiveSize - 1,
       QStringLiteral("書庫を書けません: ") + Original(QStringLiteral("robo+3.lzh"))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    makeModel(c.parts);
    QDir(Inst(QStringLiteral("original"))).removeRecursively();
    Write(QStringLiteral("inst/original/robo+3.jpg"), "old thumbnail");
    Write(QStringLiteral("inst/original/robo+3.lzh"), "old archive");
    ModelChanged = 1;
    SetGuideLabel(QString());
    platform::DialogSeam::Reset();
    platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
    bool saved = true;
    {
      testsupport::DiskLimit limit(static_cast<rlim_t>(c.limit));
      saved = Save(Original(QStringLiteral("robo.jpg")));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(BoxesWith(QStringLiteral("エラーが起きました。\r\r")), 1);
    EXPECT_EQ(platform::DialogSeam::Shown().back().prompt.toStdString(),
              (QStringLiteral("エラーが起きました。\r\r") + c.boxText).toStdString());
    EXPECT_TRUE(GuideShows(kGuideCancelled));
    EXPECT_FALSE(GuideShows(kGuideModelSaved));
    EXPECT_EQ(ModelChanged, 1);
    EXPECT_EQ(LibraryFiles(), (QStringList{"robo+3.jpg", "robo+3.lzh"}));
    EXPECT_EQ(ReadFile(QStringLiteral("inst/original/robo+3.lzh")), "old archive");
    EXPECT_EQ(ReadFile(QStringLiteral("inst/original/robo+3.jpg")), "old thumbnail");
  }
}

// The thumbnail cannot take the place of the old one (a folder of its name is in the way): the
// save stops before it writes anything, and the old archive stays.
TEST_F(PackageSaveTest, AThumbnailThatCannotBePutInPlaceKeepsTheOldArchive) {
  MakeModel();
  Write(QStringLiteral("inst/original/robo+3.lzh"), "old archive");
  QDir().mkpath(Original(QStringLiteral("robo+3.jpg")));
  platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
  EXPECT_FALSE(Save(Original(QStringLiteral("robo.jpg"))));
  EXPECT_TRUE(GuideShows(kGuideCancelled));
  EXPECT_EQ(ReadFile(QStringLiteral("inst/original/robo+3.lzh")), "old archive");
  EXPECT_EQ(LibraryFiles(), QStringList{QStringLiteral("robo+3.lzh")});
}

// A user who keeps the library's files in another folder through symbolic links: the save
// writes the thumbnail and the archive the links name, the links stay, and nothing is left
// beside a link or beside its file.
TEST_F(PackageSaveTest, ASaveThroughLinksWritesTheFilesTheLinksName) {
  using testsupport::EntriesOf;
  using testsupport::Listing;
  MakeModel();
  const QString library = Inst(QStringLiteral("original")), shelf = Path(QStringLiteral("shelf"));
  for (const testsupport::LinkCase &c : testsupport::kLinkCases) {
    SCOPED_TRACE(c.what);
    QDir(library).removeRecursively();
    QDir(shelf).removeRecursively();
    const testsupport::LaidLink thumbnail(c, Original(QStringLiteral("robo+3.jpg")), shelf,
                                          "old thumbnail");
    const testsupport::LaidLink archive(c, Original(QStringLiteral("robo+3.lzh")), shelf,
                                        "old archive");
    const QStringList before = EntriesOf({library, shelf});
    if (c.kind != testsupport::LinkKind::kDangling)
      platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
    ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
    thumbnail.ExpectKept();
    archive.ExpectKept();
    EXPECT_FALSE(QImage(thumbnail.file).isNull());
    std::vector<platform::LhaEntry> entries;
    EXPECT_TRUE(platform::LhaList(archive.file, entries).ok());
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const platform::LhaEntry &e) { return e.name == "robo.tmo"; }));
    EXPECT_EQ(Listing(EntriesOf({library, shelf})),
              Listing(before + thumbnail.Made() + archive.Made()));
  }
}

// A file of the package whose links name no file that may be written (a link to itself, or a link
// another user planted in a library folder that others may write to): the save stops before it
// writes anything, not even the model file in the temporary folder, and says which file it could
// not write; the links and the files they name stay as they were.
TEST_F(PackageSaveTest, ALinkThatNamesNoFileToWriteStopsTheSaveBeforeAnyFileIsWritten) {
  using testsupport::EntriesOf;
  using testsupport::Listing;
  const QString library = Inst(QStringLiteral("original")), shelf = Path(QStringLiteral("shelf"));
  const QString thumbnail = Original(QStringLiteral("robo+3.jpg"));
  const QString archive = Original(QStringLiteral("robo+3.lzh"));
  const struct {
    const char *what;
    QString link, text; // the link laid in place of a file of the package
    bool shared;        // the library folder is writable by all and sticky, the link another's
    QString boxText;
  } cases[] = {
      {"the archive, a link to itself", archive, QStringLiteral("robo+3.lzh"), false,
       QStringLiteral("書庫を書けません: ") + archive},
      {"the thumbnail, a link to itself", thumbnail, QStringLiteral("robo+3.jpg"), false,
       QStringLiteral("サムネイルを書けません: ") + thumbnail},
      {"the archive, another user's link in a shared folder", archive,
       shelf + QStringLiteral("/robo+3.lzh"), true, QStringLiteral("書庫を書けません: ") + archive},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    MakeModel();
    QDir(library).removeRecursively();
    QDir(shelf).removeRecursively();
    QDir(Inst(QStringLiteral("temp"))).removeRecursively();
    QDir().mkpath(Inst(QStringLiteral("temp")));
    Write(QStringLiteral("shelf/robo+3.lzh"), "old archive");
    for (const QString &file : {thumbnail, archive})
      if (file != c.link)
        Write(QStringLiteral("inst/original/") + QFileInfo(file).fileName(), "old file");
    ASSERT_TRUE(QFile::link(c.text, c.link));
    if (c.shared) {
      const QByteArray folder = QFile::encodeName(library);
      ASSERT_EQ(::lchown(QFile::encodeName(c.link).constData(), testsupport::kPlanter, -1), 0);
      ASSERT_EQ(::chown(folder.constData(), testsupport::kFolderOwner, -1), 0);
      ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
    }
    const QStringList before = EntriesOf({library, shelf, Inst(QStringLiteral("temp"))});
    ExpectTheSaveStops(c.boxText);
    EXPECT_EQ(Listing(EntriesOf({library, shelf, Inst(QStringLiteral("temp"))})), Listing(before));
    EXPECT_TRUE(QFileInfo(c.link).isSymLink());
    EXPECT_EQ(ReadFile(QStringLiteral("shelf/robo+3.lzh")), "old archive");
    ::chmod(QFile::encodeName(library).constData(), 0755);
  }
}

// A file of the package whose links name a folder, by their chain or by a slash after the last
// name: the save stops before it makes, renames or removes anything anywhere, not even for a
// moment (no temporary file beside the folder or in the folder above), and names the file it could
// not write.
TEST_F(PackageSaveTest, AFileWhoseLinksNameAFolderStopsTheSaveBeforeAnyFileIsWritten) {
  const QString thumbnail = Original(QStringLiteral("robo+3.jpg"));
  const QString archive = Original(QStringLiteral("robo+3.lzh"));
  const struct {
    QString file, other, boxText;
  } files[] = {
      {archive, thumbnail, QStringLiteral("書庫を書けません: ") + archive},
      {thumbnail, archive, QStringLiteral("サムネイルを書けません: ") + thumbnail},
  };
  for (const testsupport::FolderNameCase &c : testsupport::kFolderNameCases) {
    if (c.written)
      continue; // texts that name a file are the writers' own tests
    for (const auto &f : files) {
      SCOPED_TRACE(std::string(c.what) + ", as " + QFileInfo(f.file).fileName().toStdString());
      ResetModelStore();
      MakeModel();
      QDir(Inst(QStringLiteral("original"))).removeRecursively();
      QDir(Inst(QStringLiteral("shelf"))).removeRecursively();
      // The other file of the package is there, so the save asks to replace it first.
      Write(QStringLiteral("inst/original/") + QFileInfo(f.other).fileName(), "old file");
      testsupport::FolderNameLink laid(c, f.file, "old", {Inst(QStringLiteral("temp"))});
      ExpectTheSaveStops(f.boxText);
      laid.ExpectWrite(false, {});
    }
  }
}

// A package saved over one the user made private keeps each file's mode, and, where the save may
// give them (the system's administrator may), the owner and group too; a package that is new gets
// the usual mode under the umask.
TEST_F(PackageSaveTest, ASavedPackageKeepsTheModeAndOwnerOfTheFilesItReplaces) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const bool administrator = ::geteuid() == 0;
  const struct {
    const char *what;
    mode_t archive, thumbnail; // 0: no old file
    bool otherOwner;           // the old files belong to another user and group
  } cases[] = {
      {"private archive, thumbnail for the group", 0600, 0640, false},
      {"archive for the group, private thumbnail", 0640, 0600, false},
      {"both open to everyone and executable", 0755, 0755, false},
      {"another user's private files", 0600, 0640, true},
      {"new files", 0, 0, false},
  };
  const uid_t otherUser = 4242;
  const gid_t otherGroup = 4343;
  const QString archive = Original(QStringLiteral("robo+3.lzh"));
  const QString thumbnail = Original(QStringLiteral("robo+3.jpg"));
  for (const auto &c : cases) {
    if (c.otherOwner && !administrator)
      continue; // only the administrator gives a file to another user
    SCOPED_TRACE(c.what);
    ResetModelStore();
    MakeModel();
    QDir(Inst(QStringLiteral("original"))).removeRecursively();
    QDir().mkpath(Inst(QStringLiteral("original")));
    for (const auto &[path, mode] : {std::pair{archive, c.archive}, {thumbnail, c.thumbnail}}) {
      if (mode == 0)
        continue;
      WriteBytes(path, "old");
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
      if (c.otherOwner) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), otherUser, otherGroup), 0);
      }
    }
    if (c.archive != 0)
      platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
    ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
    for (const auto &[path, mode] : {std::pair{archive, c.archive}, {thumbnail, c.thumbnail}}) {
      SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
      EXPECT_NE(ReadBytes(path), QByteArray("old"));
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode != 0 ? mode : (0666 & ~mask));
      EXPECT_EQ(st.st_uid, c.otherOwner ? otherUser : ::geteuid());
      EXPECT_EQ(st.st_gid, c.otherOwner ? otherGroup : ::getegid());
    }
    EXPECT_EQ(LibraryFiles(), (QStringList{"robo+3.jpg", "robo+3.lzh"}));
  }
}

// A save stopped half-way (a killed program, a lost power) leaves hidden temporary files beside
// the package's files and in the temporary folder. The next save of the same package takes them
// away before it writes: the writers' temporary names of these very files, of the user's own,
// and nothing else, neither a name that only looks like one nor a link, folder or another user's
// file of such a name.
TEST_F(PackageSaveTest, ASaveRemovesWhatAnEarlierSaveOfTheSameFilesLeftHalfWay) {
  MakeModel();
  const QString library = Inst(QStringLiteral("original")) + QLatin1Char('/');
  const QString temp = Inst(QStringLiteral("temp")) + QLatin1Char('/');
  WriteBytes(library + QStringLiteral("robo+3.lzh"), "old archive");
  WriteBytes(library + QStringLiteral("robo+3.jpg"), "old thumbnail");
  WriteBytes(Path(QStringLiteral("outside")), "keep");
  const QStringList left{
      // The temporaries of the files written whole, and the save's own names for the new and
      // the kept files.
      library + QStringLiteral("..robo+3.lzh.part.Ab12Cd"),
      library + QStringLiteral("..robo+3.jpg.part.xY98Zq"),
      library + QStringLiteral(".robo+3.lzh.part"),
      library + QStringLiteral(".robo+3.jpg.part"),
      library + QStringLiteral(".robo+3.lzh.part.old"),
      library + QStringLiteral(".robo+3.jpg.part.old"),
      temp + QStringLiteral(".robo.tmo.k0K0k0"),
      temp + QStringLiteral(".robo.ttx.ZZZZZZ"),
      library + QStringLiteral("..robo+5.lzh.part.Ab12Cd"), // another genre's of the same model
      library + QStringLiteral(".robo+5.jpg.part"),
  };
  const QStringList kept{
      library + QStringLiteral("..robo+3.lzh.part.Ab12C"),   // five letters
      library + QStringLiteral("..robo+3.lzh.part.Ab12Cde"), // seven
      library + QStringLiteral("..robo+3.lzh.part.Ab-2Cd"),  // not a letter or digit
      library + QStringLiteral("..robo+3.lzh.part.Ab12Cd~"),
      library + QStringLiteral(".robo+3.lzh.part.Ab12Cd"),   // no writer's name of these files
      library + QStringLiteral("..robot+3.jpg.part.Ab12Cd"), // another model's
      library + QStringLiteral(".robo+3.jpg.part.older"),
      library + QStringLiteral(".kirevo.Ab12Cd"), // whose file it was, nothing tells
      temp + QStringLiteral(".robo.tmo"),
      temp + QStringLiteral(".other.tmo.Ab12Cd"),
      temp + QStringLiteral(".hidden"),
  };
  for (const QString &path : left + kept)
    WriteBytes(path, "left");
  // A link, a folder and, where the test may make one, another user's file of a leftover's name.
  const QString link = library + QStringLiteral("..robo+3.jpg.part.Lk12Mn");
  const QString folder = library + QStringLiteral("..robo+3.lzh.part.Dr12Fo");
  const QString others = library + QStringLiteral("..robo+3.lzh.part.Qw34Er");
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), link));
  ASSERT_TRUE(QDir().mkpath(folder));
  WriteBytes(others, "left");
  const bool otherUser =
      ::geteuid() == 0 && ::chown(QFile::encodeName(others).constData(), 4242, 4242) == 0;
  if (!otherUser)
    QFile::remove(others);

  platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
  ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
  QStringList wanted{QStringLiteral("robo+3.jpg"), QStringLiteral("robo+3.lzh")};
  for (const QString &path : kept + QStringList{link, folder})
    if (path.startsWith(library))
      wanted << QFileInfo(path).fileName();
  if (otherUser)
    wanted << QFileInfo(others).fileName();
  wanted.sort();
  EXPECT_EQ(QDir(library).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            wanted);
  for (const QString &path : left)
    EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  for (const QString &path : kept)
    EXPECT_EQ(ReadBytes(path), QByteArray("left")) << path.toStdString();
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("outside"))), QByteArray("keep"));
  EXPECT_FALSE(ReadBytes(library + QStringLiteral("robo+3.lzh")).startsWith("old"));
}

// Every file a save makes beside the package's files is open to no more users than the file it
// will become, from the moment it is made, before a byte of the model is in it: a save over
// private files leaves no copy that others may read, wherever it is stopped. The writers'
// temporaries take exactly that file's mode; for a new file, the usual mode under the umask.
TEST_F(PackageSaveTest, EveryFileASaveMakesIsOpenToNoMoreUsersThanTheFileItBecomes) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const int fresh = static_cast<int>(0666 & ~mask);
  const struct {
    const char *what;
    int archive, thumbnail; // 0: no old file
  } cases[] = {
      {"private files", 0600, 0600},
      {"files for the group", 0640, 0640},
      {"a private thumbnail beside an archive for the group", 0640, 0600},
      {"new files", 0, 0},
  };
  const QString library = Inst(QStringLiteral("original"));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    MakeModel();
    QDir(library).removeRecursively();
    QDir().mkpath(library);
    for (const auto &[name, mode] : {std::pair{QStringLiteral("robo+3.lzh"), c.archive},
                                     {QStringLiteral("robo+3.jpg"), c.thumbnail}}) {
      if (mode == 0)
        continue;
      WriteBytes(Original(name), "old");
      ASSERT_EQ(::chmod(QFile::encodeName(Original(name)).constData(), mode), 0);
    }
    // The mode a file of the library folder may have at most: that of the file it becomes.
    const auto most = [&](const QString &name) {
      const int mode = name.contains(QStringLiteral("robo+3.jpg")) ? c.thumbnail : c.archive;
      return mode != 0 ? mode : fresh;
    };
    QStringList wider;
    QMap<QString, int> made; // the writers' temporaries in the library folder, as they were made
    {
      const StepWatch watch([&](std::string_view step, const QString &path) {
        const QString at = QString::fromUtf8(step.data(), static_cast<int>(step.size()));
        if (step == platform::kStepTemporaryMade && QFileInfo(path).absolutePath() == library)
          made.insert(QFileInfo(path).fileName(), ModeOf(path));
        for (const QString &name : LibraryFiles()) {
          const int mode = ModeOf(library + QLatin1Char('/') + name);
          if ((mode & ~most(name)) != 0)
            wider << QStringLiteral("%1 at %2: %3").arg(name, at).arg(mode, 0, 8);
        }
      });
      if (c.archive != 0)
        platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
      ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
    }
    EXPECT_EQ(wider.join(QLatin1Char('\n')).toStdString(), "");
    ASSERT_EQ(made.size(), 2) << made.keys().join(QLatin1Char(' ')).toStdString();
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
      EXPECT_TRUE(it.key().startsWith(QStringLiteral("..robo+3.jpg.part.")) ||
                  it.key().startsWith(QStringLiteral("..robo+3.lzh.part.")))
          << it.key().toStdString();
      EXPECT_EQ(it.value(), most(it.key())) << it.key().toStdString();
    }
  }
}

// A save stopped at any of its steps, as a killed program stops (the installation copied aside as
// it is at that moment), with and without a thumbnail, over an old package and as a new one. The
// next start leaves one whole package, the old one or the new one, the archive with its own
// thumbnail (or none, for a model without parts), and none of the files the save makes beside
// them; names that only look like them, and a link, a folder or another user's file of such a
// name, stay. Once the save has begun to replace the old files, the new package stands. The next
// save of the model, in another genre, puts the stopped save right the same way, and so does a
// save of the same package that then fails on a full disk. The start also
// clears what saves of other packages left in the other library folders.
TEST_F(PackageSaveTest, ASaveStoppedAtAnyStepLeavesOneWholePackageAfterTheNextStartOrSave) {
  const QString inst = AppPath;
  const QStringList lookAlikes{
      QStringLiteral("robo+3.jpg.part"),         QStringLiteral(".robo+3.jpg.partial"),
      QStringLiteral(".robo+3.lzh.part.older"),  QStringLiteral(".robo+3.lzh.part.pairs"),
      QStringLiteral("..robo+3.lzh.part.Ab12C"), QStringLiteral("..robo+3.lzh.part.Ab12Cd~"),
      QStringLiteral(".robo+3.tmo.part"),        QStringLiteral(".robo+3.lzh.part.alone~"),
  };
  // The save's own names as a link, a folder and, where the test may make one, another user's file.
  const QString link = QStringLiteral("..robo+3.jpg.part.Lk12Mn");
  const QString folder = QStringLiteral("..robo+3.lzh.part.Dr12Fo");
  const QString others = QStringLiteral("..robo+3.lzh.part.Qw34Er");
  // Left by saves of other packages in the other library folders.
  const QStringList elsewhere{QStringLiteral("newmodel/.kame+8.lzh.part"),
                              QStringLiteral("newmodel/.kame+8.lzh.part.pair"),
                              QStringLiteral("model/..inu+1.jpg.part.Zz99Yy")};
  // The package files of genre 3 in a library folder: each name with its bytes (their digest when
  // they are many).
  const auto packageIn = [](const QString &lib) {
    std::string files;
    for (const QString &name : QDir(lib).entryList(QDir::Files, QDir::Name)) {
      if (!name.startsWith(QStringLiteral("robo+3.")) || name.endsWith(QStringLiteral(".part")))
        continue;
      const QByteArray bytes = ReadBytes(lib + QLatin1Char('/') + name);
      files +=
          name.toStdString() + ": " +
          (bytes.size() < 20 ? bytes
                             : QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
              .toStdString() +
          "\n";
    }
    return files;
  };
  // The hidden names of a library folder, and the names that end as the save's hidden ones do.
  const auto hiddenIn = [](const QString &lib) {
    QStringList names;
    for (const QString &name : QDir(lib).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
      if (name.startsWith(QLatin1Char('.')) || name.endsWith(QStringLiteral(".part")))
        names << name;
    return names.join(QLatin1Char(' ')).toStdString();
  };
  for (const stopped::SaveCase &c : stopped::kSaveCases) {
    SCOPED_TRACE(c.what);
    AppPath = inst;
    TempFolder = inst + QStringLiteral("/temp/");
    platform::SetWorkingFolder(inst);
    genre = 3;
    QDir(Path(QStringLiteral("stopped"))).removeRecursively();
    for (const char *f : {"original", "newmodel", "model"}) {
      QDir(inst + QLatin1Char('/') + QLatin1String(f)).removeRecursively();
      QDir().mkpath(inst + QLatin1Char('/') + QLatin1String(f));
    }
    const QString library = inst + QStringLiteral("/original");
    for (const QString &name : lookAlikes)
      WriteBytes(library + QLatin1Char('/') + name, "look-alike");
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), library + QLatin1Char('/') + link));
    ASSERT_TRUE(QDir().mkpath(library + QLatin1Char('/') + folder));
    WriteBytes(library + QLatin1Char('/') + others, "another user's");
    const bool otherUser =
        ::geteuid() == 0 &&
        ::chown(QFile::encodeName(library + QLatin1Char('/') + others).constData(), 4242, 4242) ==
            0;
    if (!otherUser)
      QFile::remove(library + QLatin1Char('/') + others);
    for (const QString &rel : elsewhere)
      WriteBytes(inst + QLatin1Char('/') + rel, "left");
    QStringList stays = lookAlikes + QStringList{link, folder};
    if (otherUser)
      stays << others;
    if (c.over) {
      WriteBytes(Original(QStringLiteral("robo+3.lzh")), "old archive");
      WriteBytes(Original(QStringLiteral("robo+3.jpg")), "old thumbnail");
    }
    const std::string oldPackage = packageIn(library);
    ResetModelStore();
    MakeModel();
    if (!c.parts)
      PartsTable(0, kPartSolid) = 0;

    // Every step of the save, with the installation as the save leaves it there.
    QStringList steps;
    {
      const StepWatch watch([&](std::string_view step, const QString &) {
        steps << QString::fromUtf8(step.data(), static_cast<int>(step.size()));
        CopyAsItIs(inst, Path(QStringLiteral("stopped/%1").arg(steps.size())));
      });
      if (c.over)
        platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
      ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
    }
    const std::string newPackage = packageIn(library);
    ASSERT_EQ(newPackage.find("old"), std::string::npos);
    const QString replacing = QString::fromUtf8(kStepReplacing.data());
    ASSERT_TRUE(steps.contains(replacing)) << steps.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(steps.count(QString::fromUtf8(platform::kStepRenamed.data())), c.parts ? 2 : 1);

    stays.sort();
    const std::string expectedHidden = stays.join(QLatin1Char(' ')).toStdString();
    for (int i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("stopped at step " + std::to_string(i + 1) + ", " + steps[i].toStdString());
      const bool begun = i >= steps.indexOf(replacing);
      const std::string &whole = begun ? newPackage : oldPackage;
      const QString stopped = Path(QStringLiteral("stopped/%1").arg(i + 1));
      const QString saved = stopped + QStringLiteral("-saved");
      const QString failed = stopped + QStringLiteral("-failed");
      CopyAsItIs(stopped, saved);
      CopyAsItIs(stopped, failed);

      ClearModelFolderLeftovers(stopped);
      EXPECT_EQ(packageIn(stopped + QStringLiteral("/original")), whole);
      EXPECT_EQ(hiddenIn(stopped + QStringLiteral("/original")), expectedHidden);
      for (const QString &rel : elsewhere)
        EXPECT_FALSE(QFileInfo::exists(stopped + QLatin1Char('/') + rel)) << rel.toStdString();

      AppPath = saved;
      TempFolder = saved + QStringLiteral("/temp/");
      platform::SetWorkingFolder(saved);
      genre = 5;
      platform::DialogSeam::Reset();
      EXPECT_TRUE(Save(saved + QStringLiteral("/original/robo.jpg")));
      EXPECT_EQ(packageIn(saved + QStringLiteral("/original")), whole) << "after the next save";
      EXPECT_EQ(hiddenIn(saved + QStringLiteral("/original")), expectedHidden)
          << "after the next save";
      EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/original/robo+5.lzh")));

      // The next save of the same package, which fails on a full disk after its question.
      AppPath = failed;
      TempFolder = failed + QStringLiteral("/temp/");
      platform::SetWorkingFolder(failed);
      genre = 3;
      platform::DialogSeam::Reset();
      if (QFileInfo::exists(failed + QStringLiteral("/original/robo+3.jpg")) ||
          QFileInfo::exists(failed + QStringLiteral("/original/robo+3.lzh")))
        platform::DialogSeam::ScriptReply(platform::kYes); // overwrite
      {
        const testsupport::DiskLimit full(150);
        EXPECT_FALSE(Save(failed + QStringLiteral("/original/robo.jpg")));
      }
      EXPECT_EQ(packageIn(failed + QStringLiteral("/original")), whole) << "after a failed save";
      EXPECT_EQ(hiddenIn(failed + QStringLiteral("/original")), expectedHidden)
          << "after a failed save";
      AppPath = inst;
      TempFolder = inst + QStringLiteral("/temp/");
      platform::SetWorkingFolder(inst);
    }
  }
}

// A save into a folder of the user's outside the installation, which the start does not look
// through, is put right from the record of begun saves, stopped at whatever step.
TEST_F(PackageSaveTest, ASaveStoppedInAFolderOutsideTheInstallationIsPutRightByTheNextStartOrOpen) {
  stopped::ExpectStoppedSavesPutRight(
      Path(QStringLiteral("mine")), Path(QStringLiteral("aside")),
      [&](bool parts) {
        ResetModelStore();
        MakeModel();
        if (!parts)
          PartsTable(0, kPartSolid) = 0;
      },
      [&](const QString &chosen, bool overwrite) {
        platform::DialogSeam::Reset();
        if (overwrite)
          platform::DialogSeam::ScriptReply(platform::kYes);
        return Save(chosen);
      },
      [&] {
        ClearModelFolderLeftovers(AppPath);
        FinishRecordedReplacements();
      });
}

// The start acts on a line of the record of begun saves only where its folder is still there, is
// the user's own and is reached without a link; any other line is dropped with nothing touched.
TEST_F(PackageSaveTest, TheStartDropsARecordedSaveWhoseFolderIsGoneLinkedOrAnotherUsers) {
  const QByteArray &fresh = kFreshArchive;
  const auto begun = BeginStoppedSave;
  const QString good = Path(QStringLiteral("good"));
  const QString linked = Path(QStringLiteral("linked"));
  const QString others = Path(QStringLiteral("others"));
  begun(good);
  begun(linked);
  ASSERT_TRUE(QFile::link(linked, Path(QStringLiteral("link"))));
  begun(others);
  const bool otherUser =
      ::geteuid() == 0 && ::chown(QFile::encodeName(others).constData(), 4242, 4242) == 0;
  const QMap<QString, QByteArray> linkedBefore = pkgtest::Tree(linked);
  const QMap<QString, QByteArray> othersBefore = pkgtest::Tree(others);
  QStringList lines{Path(QStringLiteral("gone/robo+3.lzh")),
                    Path(QStringLiteral("link/robo+3.lzh")), QStringLiteral("robo+3.lzh"),
                    Path(QStringLiteral("good/../linked/robo+3.lzh")),
                    good + QStringLiteral("/robo+3.lzh")};
  if (otherUser)
    lines << others + QStringLiteral("/robo+3.lzh");
  QDir().mkpath(QFileInfo(ReplacementRecordFile()).absolutePath());
  WriteBytes(ReplacementRecordFile(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());

  FinishRecordedReplacements();
  EXPECT_FALSE(QFileInfo::exists(ReplacementRecordFile())) << "every line is gone";
  EXPECT_EQ(ReadBytes(good + QStringLiteral("/robo+3.lzh")), fresh);
  EXPECT_EQ(QDir(good).entryList(QDir::Files | QDir::Hidden), QStringList{"robo+3.lzh"});
  EXPECT_EQ(pkgtest::Tree(linked), linkedBefore);
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("gone"))));
  if (otherUser) {
    EXPECT_EQ(pkgtest::Tree(others), othersBefore);
  }
}

// The record of begun saves is read no further than its bound. A record within it is acted on;
// one past it (by a byte, or a sparse gigabyte) is none the program wrote: a start removes it
// with nothing it names touched, and a save replaces it by its own line, which goes when the save
// has finished.
TEST_F(PackageSaveTest, ARecordOfBegunSavesPastItsBoundIsRemovedUnreadAtAStartAndInASave) {
  const QString folder = Path(QStringLiteral("stopped"));
  const QString line = folder + QStringLiteral("/robo+3.lzh");
  const QString record = ReplacementRecordFile();
  const auto plant = [&](qint64 size) {
    QDir(folder).removeRecursively();
    BeginStoppedSave(folder);
    QDir().mkpath(QFileInfo(record).absolutePath());
    WriteBytes(record, line.toUtf8() + '\n');
    // The rest is a hole in the file: a line of zero bytes that no start can act on.
    ASSERT_TRUE(QFile::resize(record, size));
  };
  const struct {
    const char *what;
    qint64 size;
    bool actedOn;
  } cases[] = {
      {"at the bound", kReplacementRecordBound, true},
      {"a byte past the bound", kReplacementRecordBound + 1, false},
      {"a gigabyte", qint64(1) << 30, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    plant(c.size);
    const QMap<QString, QByteArray> before = pkgtest::Tree(folder);
    FinishRecordedReplacements();
    EXPECT_FALSE(QFileInfo::exists(record));
    if (c.actedOn)
      EXPECT_EQ(ReadBytes(line), kFreshArchive);
    else
      EXPECT_EQ(pkgtest::Tree(folder), before);

    // A save, with the same record in place, records its own line alone where the record is past
    // the bound, and leaves no record once it has finished.
    plant(c.size);
    MakeModel();
    const QString saved =
        QFileInfo(Inst(QStringLiteral("original"))).canonicalFilePath() + "/robo+3.lzh";
    QFile::remove(saved);
    QFile::remove(Original(QStringLiteral("robo+3.jpg")));
    QByteArrayList records;
    {
      const StepWatch watch([&](std::string_view step, const QString &) {
        QFile f(record);
        if (step == kStepArchiveWritten && f.open(QIODevice::ReadOnly))
          records << f.read(2 * kReplacementRecordBound);
      });
      ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
    }
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].endsWith(saved.toUtf8() + '\n'));
    EXPECT_EQ(records[0].startsWith(line.toUtf8() + '\n'), c.actedOn);
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_EQ(pkgtest::Tree(folder), before);
  }
}

// Benchmark (docs/benchmarks.md): the start's pass over the record of begun saves, and a whole
// package save, each timed with no record and with a sparse gigabyte in its place (medians of
// 15). Each case runs in a process of its own, so that /usr/bin/time -v gives its peak memory.
class DISABLED_RecordBenchmark : public PackageSaveTest {
protected:
  void Run(qint64 recordSize) {
    const QString record = ReplacementRecordFile();
    const auto plant = [&] {
      QFile::remove(record);
      if (recordSize > 0) {
        QDir().mkpath(QFileInfo(record).absolutePath());
        WriteBytes(record, QByteArray());
        ASSERT_TRUE(QFile::resize(record, recordSize));
      }
    };
    const auto median = [](std::vector<double> ms) {
      std::sort(ms.begin(), ms.end());
      return ms[ms.size() / 2];
    };
    std::vector<double> start, save;
    for (int round = 0; round < 15; ++round) {
      plant();
      QElapsedTimer clock;
      clock.start();
      FinishRecordedReplacements();
      start.push_back(clock.nsecsElapsed() / 1e6);
      plant();
      MakeModel();
      platform::DialogSeam::Reset();
      if (round > 0)
        platform::DialogSeam::ScriptReply(platform::kYes); // overwrite the last round's package
      clock.restart();
      ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
      save.push_back(clock.nsecsElapsed() / 1e6);
      EXPECT_FALSE(QFileInfo::exists(record));
    }
    std::printf("record of %lld bytes: start's pass %.3f ms, save %.3f ms\n",
                static_cast<long long>(recordSize), median(start), median(save));
  }
};

TEST_F(DISABLED_RecordBenchmark, WithoutARecord) { Run(0); }
TEST_F(DISABLED_RecordBenchmark, WithASparseGigabyte) { Run(qint64(1) << 30); }

// A marker beside a good pair that no replacement of that pair made (its hidden archive gone, or
// telling an archive that is neither hidden nor in place) proves nothing moved in: the start, an
// open of the package and a save of the same name in another genre leave the pair as it is, a
// supplied model's in "model" too, and remove only the marker.
TEST_F(PackageSaveTest, AStrayMarkerLeavesTheGoodPairAsItIs) {
  MakeModel();
  ASSERT_TRUE(Save(Original(QStringLiteral("robo.jpg"))));
  const QByteArray archive = ReadFile(QStringLiteral("inst/original/robo+3.lzh"));
  const QByteArray thumbnail = ReadFile(QStringLiteral("inst/original/robo+3.jpg"));
  ASSERT_FALSE(thumbnail.isEmpty());
  const struct {
    const char *what;
    const char *marker; // the marker's name after the hidden archive's
    QByteArray bytes;
  } markers[] = {
      {"an empty marker without a thumbnail", ".alone", ""},
      {"an empty marker of a pair", ".pair", ""},
      {"a marker telling another archive", ".alone", "archive 11 00ff\n"},
      {"a marker of a pair telling other files", ".pair", "archive 11 00ff\nthumbnail 3 ab\n"},
  };
  enum class Then { kStart, kOpen, kSaveInAnotherGenre };
  const struct {
    const char *what;
    Then then;
  } actions[] = {
      {"the next start", Then::kStart},
      {"an open of the package", Then::kOpen},
      {"a save of the same name in another genre", Then::kSaveInAnotherGenre},
  };
  const struct {
    const char *folder, *package;
  } pairs[] = {{"original", "robo+3"}, {"model", "car+2"}};
  for (const auto &m : markers) {
    for (const auto &a : actions) {
      SCOPED_TRACE(std::string(m.what) + ", " + a.what);
      for (const auto &p : pairs) {
        const QString folder = Inst(QString::fromUtf8(p.folder));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString package = folder + QLatin1Char('/') + QString::fromUtf8(p.package);
        WriteBytes(package + QStringLiteral(".lzh"), archive);
        WriteBytes(package + QStringLiteral(".jpg"), thumbnail);
        WriteBytes(folder + QStringLiteral("/.") + QString::fromUtf8(p.package) +
                       QStringLiteral(".lzh.part") + QString::fromUtf8(m.marker),
                   m.bytes);
      }
      for (const auto &p : pairs) {
        const QString folder = Inst(QString::fromUtf8(p.folder));
        const QString package = folder + QLatin1Char('/') + QString::fromUtf8(p.package);
        platform::DialogSeam::Reset();
        switch (a.then) {
        case Then::kStart:
          ClearModelFolderLeftovers(AppPath);
          break;
        case Then::kOpen:
          OpenModelPackage(package + QStringLiteral(".lzh"));
          EXPECT_EQ(SolidList().ListCount(), 1);
          break;
        case Then::kSaveInAnotherGenre:
          genre = 5;
          EXPECT_TRUE(Save(package.left(package.size() - 2) + QStringLiteral(".jpg")));
          genre = 3;
          break;
        }
        EXPECT_EQ(BoxesWith(QString()), 0);
        EXPECT_EQ(ReadBytes(package + QStringLiteral(".lzh")), archive) << p.folder;
        EXPECT_EQ(ReadBytes(package + QStringLiteral(".jpg")), thumbnail) << p.folder;
        QStringList hidden = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        hidden = hidden.filter(QRegularExpression(QStringLiteral("^\\.")));
        EXPECT_EQ(hidden.join(QLatin1Char(' ')).toStdString(), "") << p.folder;
      }
    }
  }
}

class PackageOpenTest : public PackageTest {};

TEST_F(PackageOpenTest, HostileArchivesChangeNothing) {
  using platform::lha::RawEntry;
  const auto entry = [](const QByteArray &name, const QByteArray &data) {
    RawEntry e;
    e.name = name;
    e.data = data;
    return e;
  };
  RawEntry link = entry("x.bmp", "");
  link.os = 'U';
  link.extraHeaders = {{0x50, QByteArray("\xff\xa1", 2)}}; // a symbolic link
  RawEntry climbFolder = entry("x.bmp", "x");
  climbFolder.dirName = QByteArray("..\xff..\xff", 6);
  RawEntry badCrc = entry("bad.ttx", QByteArray(3000, 'w'));
  badCrc.dataCrcOverride = 0x1234;
  std::vector<RawEntry> many;
  for (int i = 0; i <= platform::kLhaMaxEntries; ++i)
    many.push_back(entry("f" + QByteArray::number(i) + ".bmp", ""));

  const struct {
    const char *what;
    std::vector<RawEntry> entries;
    QByteArray raw; // used instead of the entries when not empty
  } cases[] = {
      {"parent climb", {entry("../../evil.tmo", "TMOD")}, {}},
      {"parent climb from the root", {entry("/tmp/../../evil_abs.tmo", "TMOD")}, {}},
      {"backslash climb", {entry("a\\..\\..\\..\\evil.tmo", "TMOD")}, {}},
      {"climbing folder part", {climbFolder}, {}},
      {"link entry", {link}, {}},
      {"package copy entry", {entry("KAITOU.LZH", "x")}, {}},
      {"animation scratch frame", {entry("_tmp_frame_.bmp", "x")}, {}},
      {"oversize", many, {}},
      {"bad CRC", {badCrc}, {}},
      {"not an archive", {}, QByteArray("this is no archive, only text")},
  };
  MakeModel();
  PatternList[0] = QStringLiteral("0,wood.bmp,0");
  Write(QStringLiteral("inst/temp/current.tmo"), "TMOD current");
  Write(QStringLiteral("inst/temp/current.ttx"), "0,C:\\x\\wood.bmp,0");
  Write(QStringLiteral("inst/temp/wood.bmp"), pkgtest::PictureBytes("BMP"));
  const mftest::StoreCopy model = mftest::StoreCopy::Take();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = c.raw;
    if (bytes.isEmpty()) {
      // A good model file first, so the damage comes after something was extracted.
      std::vector<RawEntry> entries = {entry("good.tmo", "TMOD\xff\x77\x77\x77\x77")};
      entries.insert(entries.end(), c.entries.begin(), c.entries.end());
      for (const auto &e : entries)
        bytes += platform::lha::EncodeEntry(e);
      bytes.append(platform::lha::kEndOfArchive);
    }
    Write(QStringLiteral("pkg/h.lzh"), bytes);
    const auto before = pkgtest::Tree(Path(QString()));
    platform::DialogSeam::Reset();
    platform::DialogSeam::ScriptReply(platform::kOk);
    OpenModelPackage(Path(QStringLiteral("pkg/h.lzh")));

    EXPECT_EQ(BoxesWith(QStringLiteral("エラーが起きました。\r\r")), 1);
    EXPECT_GT(platform::DialogSeam::Shown().back().prompt.size(),
              12); // the archiver's own text
    EXPECT_EQ(pkgtest::Tree(Path(QString())), before);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil_abs.tmo")));
    EXPECT_TRUE(mftest::StoreCopy::Take() == model);
    EXPECT_EQ(PatternList[0], QStringLiteral("0,wood.bmp,0"));
  }
}

TEST_F(PackageOpenTest, ExtractionReplacesOnlyThePackageKindsOfFiles) {
  Write(QStringLiteral("inst/temp/old.tmo"), "old");
  Write(QStringLiteral("inst/temp/old.ttx"), "old");
  Write(QStringLiteral("inst/temp/OLD.lzh"), "old");
  Write(QStringLiteral("inst/temp/painted.jpg"), "kept");
  Write(QStringLiteral("inst/temp/Wood.BMP"), "old bitmap");
  QStringList files;
  for (const char *name : {"a.tmo", "a.ttx", "wood.bmp"}) {
    Write(QStringLiteral("src/") + QLatin1String(name), QByteArray("new ") + name);
    files << Path(QStringLiteral("src/") + QLatin1String(name));
  }
  ASSERT_TRUE(platform::LhaPack(Path(QStringLiteral("src/p.lzh")), files).ok());
  // A relative path is taken against the working folder.
  platform::SetWorkingFolder(Path(QStringLiteral("src")));
  ASSERT_TRUE(ExtractModelArchive(QStringLiteral("p.lzh")));
  EXPECT_EQ(pkgtest::Tree(Inst(QStringLiteral("temp"))).keys(),
            (QStringList{"a.tmo", "a.ttx", "kaitou.lzh", "painted.jpg", "wood.bmp"}));
  EXPECT_EQ(ReadFile(QStringLiteral("inst/temp/wood.bmp")), "new wood.bmp");
}

// A file the package brings replaces every file of its name in any case that the emptying of the
// temporary folder left there (JPEG pattern pictures stay).
TEST_F(PackageOpenTest, AnExtractedFileReplacesTheFilesOfItsNameInAnyCase) {
  Write(QStringLiteral("inst/temp/Photo.JPG"), "old");
  Write(QStringLiteral("inst/temp/PHOTO.jpg"), "older");
  Write(QStringLiteral("inst/temp/painted.jpg"), "kept");
  Write(QStringLiteral("src/photo.jpg"), "new");
  ASSERT_TRUE(
      platform::LhaPack(Path(QStringLiteral("src/p.lzh")), {Path(QStringLiteral("src/photo.jpg"))})
          .ok());
  ASSERT_TRUE(ExtractModelArchive(Path(QStringLiteral("src/p.lzh"))));
  EXPECT_EQ(pkgtest::Tree(Inst(QStringLiteral("temp"))).keys(),
            (QStringList{"kaitou.lzh", "painted.jpg", "photo.jpg"}));
  EXPECT_EQ(ReadFile(QStringLiteral("inst/temp/photo.jpg")), "new");
}
