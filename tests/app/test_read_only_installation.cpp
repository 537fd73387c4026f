// The program with an installation folder it cannot write (a read-only mount, as an installation
// of another user is to this one): it keeps its temporary files in a folder of the user's own, so
// saving elsewhere, opening, printing and the pattern pictures work, and a save into the
// installation names the folder. Run in a mount namespace of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <string>
#include <vector>

#include "app/package_open.h"
#include "app/package_pair.h"
#include "app/package_save.h"
#include "app/quit.h"
#include "app/replacement_record.h"
#include "app/startup.h"
#include "core/message_catalogue.h"
#include "core/temp_folder.h"
#include "editor/form1.h"
#include "genre_answer.h"
#include "nets/pr_size.h"
#include "patterns/pattern_list.h"
#include "patterns/texwin.h"
#include "platform/files.h"
#include "platform/font_setup.h"
#include "platform/lha.h"
#include "platform/print/printer.h"
#include "platform/program_end.h"
#include "platform/registry.h"
#include "stopped_saves.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/own_mounts.h"
#include "test_model_file_support.h"

using platform::DialogSeam;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

const char kInstallationVariable[] = "KIREVO_READ_ONLY_INSTALLATION";

// The user's temporary folder, in the cache folder the test program gives itself.
QString UsersTempFolder() {
  return QFileInfo(qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/kirevo/temp"))
      .absoluteFilePath();
}

QStringList Entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

int Mode(const QString &path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : -1;
}

TEST(ReadOnlyInstallation, TheProgramWorksWithItsTemporaryFilesInTheUsersOwnFolder) {
  const QString inst = testsupport::TestScratch() + QStringLiteral("/inst");
  for (const char *folder : {"moyou", "temp", "original", "model", "newmodel"})
    ASSERT_TRUE(QDir().mkpath(inst + QLatin1Char('/') + QLatin1String(folder)));
  WriteBytes(inst + QStringLiteral("/moyou/system.ttx"), "0,tile.bmp\r\n");
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(Qt::blue);
  ASSERT_TRUE(tile.save(inst + QStringLiteral("/moyou/tile.bmp"), "BMP"));
  WriteBytes(inst + QStringLiteral("/temp/dontdel.bmp"), "0,tile.bmp\r\n");
  WriteBytes(inst + QStringLiteral("/temp/earlier.tmo"), "an earlier session's model");
  const QByteArray folder = QFile::encodeName(inst);
  QProcessEnvironment env;
  env.insert(QLatin1String(kInstallationVariable), inst);
  EXPECT_TRUE(testsupport::RunWithOwnMounts(QStringLiteral("ReadOnlyInstallationInside.*"), 4,
                                            {{folder, folder, {}, {}, testsupport::kReadOnlyBind}},
                                            env));
  // Nothing reached the installation, inside the namespace or out of it.
  EXPECT_EQ(Entries(inst + QStringLiteral("/temp")),
            (QStringList{QStringLiteral("dontdel.bmp"), QStringLiteral("earlier.tmo")}));
  EXPECT_EQ(Entries(inst + QStringLiteral("/original")), QStringList{});
}

// Run by the test above, in the child whose installation is mounted read-only.
class ReadOnlyInstallationInside : public mftest::FileTest {
protected:
  void SetUp() override {
    mftest::FileTest::SetUp();
    inst = qEnvironmentVariable(kInstallationVariable);
    ASSERT_FALSE(inst.isEmpty());
    ASSERT_FALSE(QFile(inst + QStringLiteral("/temp/probe")).open(QIODevice::WriteOnly))
        << "the installation is to be read-only";
  }

  // The message boxes of a save as `chosen` in genre 3, whose error box is answered.
  static std::vector<std::string> BoxesOfAFailedSave(const QString &chosen) {
    DialogSeam::Reset();
    apptest::ScriptGenre(3);
    DialogSeam::ScriptText(chosen);
    DialogSeam::ScriptReply(platform::kOk);
    SaveModelCommand();
    std::vector<std::string> boxes;
    for (const platform::ShownBox &box : DialogSeam::Shown())
      if (box.kind == QLatin1String("msgbox"))
        boxes.push_back(box.prompt.toStdString());
    return boxes;
  }

  QString inst;
};

// Start-up, a pattern picture, a save elsewhere, a save into the installation, an open and a print
// to PDF, as a user meets them.
TEST_F(ReadOnlyInstallationInside, DISABLED_TheProgramsCommands) {
  const QString scratch = testsupport::TestScratch();
  platform::SetInstallFolder(inst);
  platform::SetRegistryFile(scratch + QStringLiteral("/record.ini"));
  SetInstanceLockForTests(scratch + QStringLiteral("/instance.lock"));
  platform::SetScreenPixels(1280, 1024);
  platform::ProgramEndHandler() = [](int) {};
  ASSERT_TRUE(Main(QString()));
  EXPECT_TRUE(DialogSeam::Shown().empty()) << "start-up says nothing";
  const QString temp = UsersTempFolder();
  ASSERT_EQ(TempFolder.toStdString(), (temp + QLatin1Char('/')).toStdString());
  EXPECT_EQ(Mode(temp), 0700);
  EXPECT_EQ(Entries(temp), QStringList{QStringLiteral("dontdel.bmp")});

  mftest::AddSolid(1, QStringLiteral("箱"), mftest::SquarePrismRows());
  SolidList().SetListIndex(SolidList().NewIndex());
  mftest::AddPart(0, 1, 160, 40);

  // A picture taken into the pattern list goes to the temporary folder.
  const QString picture = scratch + QStringLiteral("/mine.bmp");
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(picture, "BMP"));
  TexWin &w = TheTexWin();
  PatternPage = 1;
  SelectedThumb = 0;
  w.selebox();
  DialogSeam::ScriptText(picture);
  w.clipbord_p(0);
  const QString added = temp + QStringLiteral("/_textureCA.bmp");
  EXPECT_EQ(PatternList[10], QStringLiteral(" 10,") + added + QStringLiteral(",新規登録"));
  EXPECT_FALSE(platform::LoadPicture(added).isNull());

  // Saved into a folder of the user's: the package holds the model and the picture.
  const QString saved = scratch + QStringLiteral("/models");
  ASSERT_TRUE(QDir().mkpath(saved));
  DialogSeam::Reset();
  apptest::ScriptGenre(3);
  DialogSeam::ScriptText(saved + QStringLiteral("/rosaved.jpg"));
  SaveModelCommand();
  EXPECT_EQ(GuideLabel(), ComposeGuide(kGuideModelSaved, QDateTime::currentDateTime()));
  EXPECT_EQ(ModelChanged, 0);
  std::vector<platform::LhaEntry> entries;
  ASSERT_TRUE(platform::LhaList(saved + QStringLiteral("/rosaved+3.lzh"), entries).ok());
  QStringList names;
  for (const platform::LhaEntry &e : entries)
    names << e.name;
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("_textureCA.bmp"), QStringLiteral("dontdel.bmp"),
                                QStringLiteral("rosaved.tmo"), QStringLiteral("rosaved.ttx")}));
  EXPECT_TRUE(QFileInfo(saved + QStringLiteral("/rosaved+3.jpg")).isFile());

  // Into the installation's own library: one message names the folder, and the model stays.
  ModelChanged = 1;
  EXPECT_EQ(BoxesOfAFailedSave(inst + QStringLiteral("/original/inside.jpg")),
            std::vector<std::string>{(QStringLiteral("エラーが起きました。\r\r") +
                                      QStringLiteral("フォルダに書き込めません: ") + inst +
                                      QStringLiteral("/original"))
                                         .toStdString()});
  EXPECT_EQ(ModelChanged, 1);
  EXPECT_EQ(ModelName, QStringLiteral("rosaved"));
  EXPECT_EQ(SolidList().ListCount(), 1);

  // The pattern entry deleted: its picture goes from the temporary folder.
  PatternPage = 1;
  SelectedThumb = 0;
  DialogSeam::Reset();
  DialogSeam::ScriptReply(platform::kYes);
  w.Command2_Click();
  EXPECT_TRUE(PatternList[10].isEmpty());
  EXPECT_FALSE(QFile::exists(added));

  // Opened again: the package comes back through the temporary folder.
  ResetModelStore();
  SolidList().Clear();
  DialogSeam::Reset();
  OpenModelPackage(saved + QStringLiteral("/rosaved+3.lzh"));
  EXPECT_TRUE(DialogSeam::Shown().empty());
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("箱"));
  EXPECT_TRUE(QFileInfo(added).isFile());
  EXPECT_TRUE(QFileInfo(temp + QStringLiteral("/kaitou.lzh")).isFile());

  // Printed to a PDF file.
  const QString pdf = scratch + QStringLiteral("/view.pdf");
  platform::SetPrintersForTest({{QStringLiteral("PDF"), QStringLiteral("pdf"),
                                 QStringLiteral("PDF:"), platform::PrinterKind::Pdf, pdf}});
  platform::Printer().SelectEntry(0);
  DialogSeam::Reset();
  DialogSeam::ScriptReply(platform::kYes); // "画面を印刷しますか？"
  DialogSeam::ScriptReply(platform::kYes); // "背景を白くしますか？"
  DialogSeam::ScriptModal([](platform::Form &) { ThePr_Size().Command1.PerformClick(); });
  ShowModelWindow();
  TheModel().hardcopy.PerformClick();
  EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF-")) << "the view's PDF";
  platform::SetPrintersForTest({});

  // The end copies the placeholder into the user's folder too.
  QFile::remove(temp + QStringLiteral("/dontdel.bmp"));
  DialogSeam::Reset();
  ModelChanged = 0;
  DialogSeam::ScriptReply(platform::kYes); // "終了しますか？"
  QuitProgram();
  EXPECT_EQ(ReadBytes(temp + QStringLiteral("/dontdel.bmp")), QByteArray("0,tile.bmp\r\n"));
  ReleaseSingleInstance();
}

// Which folder the program takes: the user's own only where the installation's cannot be written,
// and only when it is a real folder of the user's; kept to the user alone.
TEST_F(ReadOnlyInstallationInside, DISABLED_TheUsersFolderIsTakenOnlyWhenItIsTheUsersOwn) {
  const QString scratch = testsupport::TestScratch();
  const QString installed = inst + QStringLiteral("/temp");
  const QString elsewhere = scratch + QStringLiteral("/elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  WriteBytes(elsewhere + QStringLiteral("/precious.doc"), "p");
  enum class Kind { kMissing, kOpenToOthers, kLink, kOthers };
  const struct {
    const char *name;
    Kind kind;
    bool taken;
  } cases[] = {
      {"made where missing", Kind::kMissing, true},
      {"an existing folder readable by others is closed to them", Kind::kOpenToOthers, true},
      {"a link to another folder is not followed", Kind::kLink, false},
      {"another user's folder is not taken", Kind::kOthers, false},
  };
  const QByteArray keepCache = qgetenv("XDG_CACHE_HOME");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString cache = scratch + QStringLiteral("/cache-%1").arg(static_cast<int>(c.kind));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const QString own = cache + QStringLiteral("/kirevo/temp");
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/kirevo")));
    switch (c.kind) {
    case Kind::kMissing:
      break;
    case Kind::kOpenToOthers:
      ASSERT_TRUE(QDir().mkpath(own));
      ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
      WriteBytes(own + QStringLiteral("/left.tmo"), "left by an earlier session");
      break;
    case Kind::kLink:
      ASSERT_TRUE(QFile::link(elsewhere, own));
      break;
    case Kind::kOthers:
      ASSERT_TRUE(QDir().mkpath(own));
      ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 4242, 4242), 0);
      break;
    }
    EXPECT_EQ(TempFolderOf(inst).toStdString(), (c.taken ? own : installed).toStdString());
    ResetTempFolder(inst);
    if (c.taken) {
      EXPECT_EQ(Mode(own), 0700);
      EXPECT_EQ(Entries(own), QStringList{QStringLiteral("dontdel.bmp")});
    }
    EXPECT_EQ(Entries(elsewhere), QStringList{QStringLiteral("precious.doc")});
  }
  qputenv("XDG_CACHE_HOME", keepCache);
}

// Every save goes to a folder of the user's: one stopped at whatever step is put right by the
// next start, from the record of begun saves, and by an open of the package.
TEST_F(ReadOnlyInstallationInside, DISABLED_AStoppedSaveInTheUsersFolderIsPutRight) {
  const QString scratch = testsupport::TestScratch();
  platform::SetInstallFolder(inst);
  platform::SetRegistryFile(scratch + QStringLiteral("/record.ini"));
  AppPath = inst;
  TempFolder = TempFolderOf(inst) + QLatin1Char('/');
  ASSERT_EQ(TempFolder.toStdString(), (UsersTempFolder() + QLatin1Char('/')).toStdString());
  MakeTempFolderPrivate(TempFolder);
  ResetTempFolder(inst);
  for (int e = 0; e < kPatternEntries; ++e)
    PatternList[e].clear(); // the earlier test's pictures are gone
  stopped::ExpectStoppedSavesPutRight(
      scratch + QStringLiteral("/models"), scratch,
      [](bool parts) {
        ResetModelStore();
        mftest::AddSolid(1, QStringLiteral("箱"), mftest::SquarePrismRows());
        SolidList().SetListIndex(SolidList().NewIndex());
        if (parts)
          mftest::AddPart(0, 1, 160, 40);
      },
      [](const QString &chosen, bool overwrite) {
        DialogSeam::Reset();
        apptest::ScriptGenre(3);
        DialogSeam::ScriptText(chosen);
        if (overwrite)
          DialogSeam::ScriptReply(platform::kYes);
        return SaveModelPackage();
      },
      [this] {
        ClearModelFolderLeftovers(inst);
        FinishRecordedReplacements();
      });
  platform::SetRegistryFile(QString());
}

// Where the user's temporary folder cannot be used either, a save names that folder, the one the
// program would have written; nothing is made in another user's folder on the way, neither the
// temporary folder nor the line-height record.
TEST_F(ReadOnlyInstallationInside, DISABLED_ASaveNamesTheUsersTemporaryFolderThatCannotBeUsed) {
  const QString scratch = testsupport::TestScratch();
  const QString models = scratch + QStringLiteral("/models");
  ASSERT_TRUE(QDir().mkpath(models));
  enum class Kind { kFile, kOthers, kOthersOnItsPath, kLinkToOthers, kPathLinkToOthers };
  const struct {
    const char *what;
    Kind kind;
  } cases[] = {
      {"a file in its place", Kind::kFile},
      {"another user's folder", Kind::kOthers},
      {"another user's folder on its path", Kind::kOthersOnItsPath},
      {"a link to another user's folder", Kind::kLinkToOthers},
      {"a link on its path to another user's folder", Kind::kPathLinkToOthers},
  };
  const QByteArray keepCache = qgetenv("XDG_CACHE_HOME");
  AppPath = inst;
  mftest::AddSolid(1, QStringLiteral("箱"), mftest::SquarePrismRows());
  SolidList().SetListIndex(SolidList().NewIndex());
  mftest::AddPart(0, 1, 160, 40);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const QString cache = scratch + QStringLiteral("/cache-%1").arg(static_cast<int>(c.kind));
    const QString others = scratch + QStringLiteral("/others-%1").arg(static_cast<int>(c.kind));
    ASSERT_TRUE(QDir().mkpath(others));
    ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 4242, 4242), 0);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const QString kirevo = cache + QStringLiteral("/kirevo");
    const QString own = kirevo + QStringLiteral("/temp");
    ASSERT_TRUE(QDir().mkpath(cache));
    switch (c.kind) {
    case Kind::kFile:
      ASSERT_TRUE(QDir().mkpath(kirevo));
      WriteBytes(own, "a file");
      break;
    case Kind::kOthers:
      ASSERT_TRUE(QDir().mkpath(own));
      ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 4242, 4242), 0);
      break;
    case Kind::kOthersOnItsPath:
      ASSERT_TRUE(QDir().mkpath(kirevo));
      ASSERT_EQ(::chown(QFile::encodeName(kirevo).constData(), 4242, 4242), 0);
      break;
    case Kind::kLinkToOthers:
      ASSERT_TRUE(QDir().mkpath(kirevo));
      ASSERT_TRUE(QFile::link(others, own));
      break;
    case Kind::kPathLinkToOthers:
      ASSERT_TRUE(QFile::link(others, kirevo));
      break;
    }
    TempFolder = TempFolderOf(inst) + QLatin1Char('/');
    EXPECT_EQ(TempFolder.toStdString(), (inst + QStringLiteral("/temp/")).toStdString());

    ModelChanged = 1;
    EXPECT_EQ(BoxesOfAFailedSave(models + QStringLiteral("/rosaved.jpg")),
              std::vector<std::string>{(QStringLiteral("エラーが起きました。\r\r") +
                                        QStringLiteral("フォルダに書き込めません: ") + own)
                                           .toStdString()});
    EXPECT_EQ(ModelChanged, 1);
    EXPECT_EQ(Entries(models), QStringList{});

    // The line-height record is not written there either.
    platform::SetLineHeightRecordFile(QString());
    platform::FontSetup::ForetellLineHeight(QApplication::font());
    platform::KeepLineHeight(QApplication::font());
    EXPECT_EQ(Entries(others), QStringList{});
    if (c.kind == Kind::kOthersOnItsPath) {
      EXPECT_EQ(Entries(kirevo), QStringList{});
    }
  }
  qputenv("XDG_CACHE_HOME", keepCache);
}

} // namespace
