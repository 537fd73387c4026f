// Start-up on fixture installations: the system list check, the start values, the
// installation record and the whole entry procedure.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/choose_and_read.h"
#include "app/quit.h"
#include "app/replacement_record.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
#include "editor/atsusa.h"
#include "editor/hineri.h"
#include "editor/size_dialog.h"
#include "nets/confwin.h"
#include "nets/tmenu.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "platform/registry.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/settings_folders.h"
#include "test_model_file_support.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "view/anime.h"
#include "view/model_window.h"
#include "view/part_vertex_table.h"
#include "view/view_state.h"

using platform::DialogSeam;

using testsupport::TestScratch;
using testsupport::WriteBytes;

namespace {

class StartupInitTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedRegistry_ = platform::RegistryFile();
    app = TestScratch();
    QDir(app).mkpath(QStringLiteral("moyou"));
    QDir(app).mkpath(QStringLiteral("temp"));
    WriteBytes(app + QStringLiteral("/moyou/system.ttx"), "0,tile.bmp\r\n");
    WriteBytes(app + QStringLiteral("/moyou/tile.bmp"), "BM"); // the picture the list names
    store = app + QStringLiteral("/record.ini");
    QFile::remove(store);
    platform::SetInstallFolder(app);
    platform::SetRegistryFile(store);
    ProgramEnded = false;
    ends = 0;
    platform::ProgramEndHandler() = [this](int) { ++ends; };
  }
  void TearDown() override {
    platform::ProgramEndHandler() = nullptr;
    platform::SetInstallFolder(QCoreApplication::applicationDirPath());
    platform::SetRegistryFile(savedRegistry_);
    ProgramEnded = false;
    GuideEnabled = 0;
    ResetModelStore();
  }
  QString RecordValue(const QString &name) {
    return platform::RegGetString(QString::fromLatin1(platform::kHKeyLocalMachine),
                                  QString::fromLatin1(platform::kInstallKey), name)
        .value_or(QString());
  }
  QString app, store;
  int ends = 0;

private:
  QString savedRegistry_;
};

TEST_F(StartupInitTest, SystemListPresentOrNot) {
  const struct {
    const char *name; // the system list's file in moyou, nullptr: none
    QByteArray content;
    bool ends;
  } cases[] = {
      {"system.ttx", "0,a.bmp\r\n", false},
      {"SYSTEM.TTX", "0,a.bmp\r\n", false},
      {"system.ttx", "", false}, // an empty list still is the installation's list
      {nullptr, "", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name ? c.name : "none");
    DialogSeam::Reset();
    QDir(app + QStringLiteral("/moyou")).removeRecursively();
    QDir(app).mkpath(QStringLiteral("moyou"));
    if (c.name)
      WriteBytes(app + QStringLiteral("/moyou/") + QString::fromUtf8(c.name), c.content);
    ProgramEnded = false;
    ends = 0;
    PatternListPath = QStringLiteral("left over");

    InitApplication();

    EXPECT_EQ(ends, c.ends ? 1 : 0);
    if (c.ends) {
      ASSERT_EQ(DialogSeam::Shown().size(), 1u);
      EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("正しくインストールしてください。"));
      EXPECT_TRUE(PatternListPath.isEmpty());
    } else {
      EXPECT_TRUE(DialogSeam::Shown().empty());
      EXPECT_EQ(PatternListPath, app + QStringLiteral("/moyou/") + QString::fromUtf8(c.name));
    }
  }
}

// A check that itself failed (a folder name the file system cannot hold) is no proof that the
// list is missing: start-up goes on and the list is read for what it holds.
TEST_F(StartupInitTest, AFailedCheckOfTheSystemListLetsStartUpGoOn) {
  const QString folder = app + QChar(0) + QStringLiteral("x");
  platform::SetInstallFolder(folder);
  ASSERT_EQ(CheckFileExists(folder + QStringLiteral("/moyou/system.ttx")), -99);
  InitApplication();
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(DialogSeam::Shown().empty());
  EXPECT_EQ(PatternListPath, SystemPatternListPath(folder));
  EXPECT_TRUE(PatternList[0].isEmpty());
}

TEST_F(StartupInitTest, StartValues) {
  ModelChanged = 1;
  ModelName = QStringLiteral("old");
  LoadMainWindow();
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(AppPath, app);
  EXPECT_EQ(SqrTable[0], 0);
  EXPECT_EQ(SqrTable[499], 1996);
  EXPECT_EQ(ModelChanged, 0);
  EXPECT_TRUE(ModelName.isEmpty());
  EXPECT_EQ(PrintQualityWidth, 16000);
  EXPECT_EQ(ContinuousPrint, 1);
  EXPECT_EQ(SmoothNets, 1);
  EXPECT_EQ(ShowHorizon, 1);
  EXPECT_EQ(ShowShadow, 1);
  EXPECT_EQ(FrameLinesOff, 1);
  EXPECT_EQ(StrongFolds, 1);
  EXPECT_EQ(ShadowColour, platform::RGB(90, 90, 90));
  EXPECT_EQ(PaperSavingOff, 0);
  EXPECT_EQ(SavedPlaybackSteps, 15);
  EXPECT_EQ(SavedPlaybackInterval, 100);
  EXPECT_EQ(LastPreviewFace, -1);
  EXPECT_EQ(GifFrameFile, QStringLiteral("_tmp_frame_.bmp"));
  EXPECT_EQ(DisplayMode, 1);
  EXPECT_EQ(MaxSolids, 127);
  EXPECT_EQ(RowsPerSolid, 800);
  EXPECT_EQ(GridColour, platform::RGB(180, 240, 255));
  // Scheme s takes element s of every preset.
  const int16_t scheme4[6] = {10, 20, 60, 108, 118, 128};
  const CheckedArray<int16_t, 8> *presets[6] = {&ColourPreset1, &ColourPreset2, &ColourPreset3,
                                                &ColourPreset4, &ColourPreset5, &ColourPreset6};
  for (int p = 0; p < 6; ++p)
    EXPECT_EQ((*presets[p])[4], scheme4[p]) << p;
  EXPECT_EQ(ColourPreset3[2], 230);
  EXPECT_EQ(ColourPreset6[5], 118);
  EXPECT_EQ(DarkTheme, 0); // the scratch record holds no theme value: light
  EXPECT_EQ(BackColour, platform::RGB(242, 255, 255));
  EXPECT_EQ(ColourScheme, 0);
  EXPECT_EQ(CanvasGrey, platform::RGB(255, 255, 255));
}

TEST_F(StartupInitTest, DarkThemeFromTheThemeValue) {
  const QString key =
      QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
  const QString hkcu = QString::fromLatin1(platform::kHKeyCurrentUser);
  EXPECT_FALSE(IsDarkTheme()); // no value: the light theme
  platform::RegSetDword(hkcu, key, QStringLiteral("AppsUseLightTheme"), 1);
  EXPECT_FALSE(IsDarkTheme());
  platform::RegSetDword(hkcu, key, QStringLiteral("AppsUseLightTheme"), 0);
  EXPECT_TRUE(IsDarkTheme());
  EXPECT_EQ(DarkTheme, 1);
  InitApplication();
  EXPECT_EQ(BackColour, platform::RGB(0, 0, 0));
  EXPECT_EQ(ColourScheme, 4);
  EXPECT_EQ(ThemeGrey, platform::RGB(72, 72, 72));
}

// The settings folder is read and written only where it is a real folder of the user's own.
// Where it is another user's, or a link (to another user's folder or to any other), the start
// takes no theme from a record planted there, writes no installation record there, and acts on no
// record of begun saves there, and a save records its line nowhere; nothing is reported and the
// start goes on.
TEST_F(StartupInitTest, TheRecordsAreKeptOnlyInARealSettingsFolderOfTheUsersOwn) {
  using testsupport::LaidSettingsFolder;
  const QString saved = app + QStringLiteral("/robo+3.lzh");
  // Each entry of a folder with its bytes.
  const auto holds = [](const QString &folder) {
    QStringList entries;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
      entries << name + QStringLiteral(": ") +
                     QString::fromUtf8(testsupport::ReadBytes(folder + QLatin1Char('/') + name));
    return entries;
  };
  for (const testsupport::SettingsFolderCase &c : testsupport::kSettingsFolderCases) {
    SCOPED_TRACE(c.what);
    const LaidSettingsFolder folder(c, app + QStringLiteral("/settings"));
    if (!folder.laid)
      continue;
    platform::SetRegistryFile(QString());
    WriteBytes(folder.records + QStringLiteral("/registry.ini"),
               "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\"
               "Personalize]\nAppsUseLightTheme=dword:00000000\n"
               "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=/planted\nVER=4\n");
    WriteBytes(folder.records + QStringLiteral("/replacements"), "/planted/robo+3.lzh\n");
    const QStringList planted = holds(folder.records);
    ResetModelStore();
    DialogSeam::Reset();

    InitApplication();
    FinishRecordedReplacements();
    EXPECT_EQ(RecordReplacement(saved), c.used);

    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(DialogSeam::Shown().empty());
    EXPECT_EQ(DarkTheme, c.used ? 1 : 0);
    if (c.used) {
      EXPECT_EQ(RecordValue(QStringLiteral("PATH")), app);
      EXPECT_EQ(testsupport::ReadBytes(ReplacementRecordFile()),
                QFileInfo(app).canonicalFilePath().toUtf8() + "/robo+3.lzh\n");
    } else {
      EXPECT_EQ(RecordValue(QStringLiteral("PATH")), QString());
      EXPECT_EQ(holds(folder.records), planted);
    }
  }
}

// Every start records where the program runs from, whatever else the folder holds.
TEST_F(StartupInitTest, EveryStartWritesTheInstallationRecord) {
  InitApplication();
  EXPECT_EQ(RecordValue(QStringLiteral("PATH")), app);
  EXPECT_EQ(RecordValue(QStringLiteral("VER")), QStringLiteral("4"));

  const QString moved = app + QStringLiteral("/moved");
  QDir().mkpath(moved);
  platform::SetInstallFolder(moved);
  InitApplication();
  EXPECT_EQ(ends, 1); // no system list there
  EXPECT_EQ(RecordValue(QStringLiteral("PATH")), app) << "an ended start writes nothing";
  DialogSeam::Reset();
}

// The tests' own starts write the record too: the test program keeps it out of the user's
// configuration folder.
TEST_F(StartupInitTest, TheTestsRecordLiesOutsideTheUsersConfiguration) {
  platform::SetRegistryFile(QString());
  const QString record = QFileInfo(platform::RegistryFile()).absoluteFilePath();
  EXPECT_TRUE(record.startsWith(QDir::tempPath() + QStringLiteral("/kirevo-test-home-")))
      << record.toStdString();
}

TEST_F(StartupInitTest, MainRunsTheWholeStart) {
  // The model file named on the command line, quoted as the desktop passes a name with a blank.
  ResetModelStore();
  mftest::AddSolid(1, QStringLiteral("Box"), mftest::SquarePrismRows());
  mftest::AddPart(0, 1, 160, 40);
  QByteArray image;
  BuildModelImage(true, image);
  WriteBytes(app + QStringLiteral("/my model.tmo"), image);
  ResetModelStore();
  WriteBytes(app + QStringLiteral("/temp/left.tmo"), "x");
  SetInstanceLockForTests(app + QStringLiteral("/instance.lock"));

  platform::SetScreenPixels(1024, 768);
  ASSERT_TRUE(Main(QLatin1Char('"') + app + QStringLiteral("/my model.tmo\"")));
  platform::SetScreenPixels(0, 0);
  EXPECT_EQ(ModelName, QStringLiteral("my model"));
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Box"));
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
  EXPECT_EQ(LastBaseName, QStringLiteral("my model")); // the name helper the program uses
  EXPECT_EQ(GuideEnabled, 1);
  EXPECT_EQ(PrintQualityWidth, 13100);
  EXPECT_EQ(FullMemoryMode, 1);
  EXPECT_EQ(PrintFinishedPicture, 1);
  EXPECT_EQ(AnimFrameBound, 256);
  EXPECT_EQ(TempFolder, app + QStringLiteral("/temp/"));
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("紙凪(かみなぎ)")) ||
              GuideLabel().contains(QStringLiteral("謹賀新年")));
  EXPECT_EQ(QDir(app + QStringLiteral("/temp")).entryList(QDir::Files),
            QStringList{QStringLiteral("dontdel.bmp")});
  EXPECT_TRUE(DialogSeam::Shown().empty());

  // The tool windows around the main window, placed from its spot on a 1024 x 768 screen
  // (left 740, top 15, 6200 x 7720 twips).
  const int right = 740 + 6200;
  EXPECT_EQ(TheAtsusa().Left(), right);
  EXPECT_EQ(TheAtsusa().Top(), 15);
  EXPECT_EQ(Thesize().Top(), 15 + TheAtsusa().Height());
  EXPECT_EQ(TheHINERI().Top(), Thesize().Top() + Thesize().Height());
  EXPECT_EQ(Thettest().Left(), right);
  EXPECT_EQ(TheTexWin().Top(), 15 + Thettest().Height() * 3 / 2);
  EXPECT_EQ(TheCONFWIN().Left(), 740 + 24 * 15);
  EXPECT_EQ(TheCONFWIN().Top(), 15 + 16 * 15);
  EXPECT_EQ(TheModel().Left(), right + 40);
  EXPECT_EQ(TheModel().Top(), 15);
  EXPECT_FALSE(TheTMENU().Visible());
  EXPECT_FALSE(TheANIME().Visible());

  // Reading a model again clears the zoom halving and the view's per-part tables.
  ZoomHalf = 1;
  PartGroundMarks[1] = 3;
  PartVertexTable(1, 5) = 77;
  int16_t mode = 99;
  QString path = app + QStringLiteral("/my model.tmo");
  ASSERT_TRUE(LoadModelFile(mode, path).ok());
  EXPECT_EQ(ZoomHalf, 0);
  EXPECT_EQ(PartGroundMarks[1], 0);
  EXPECT_EQ(PartVertexTable(1, 5), 0);
  DialogSeam::Reset();

  // A second start while this one runs.
  EXPECT_FALSE(Main(QString()));
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("仕様により２つ出せません"));
  EXPECT_EQ(DialogSeam::Shown()[0].style, platform::kExclamation);
  ReleaseSingleInstance();
  SetInstanceLockForTests(QString());
}

} // namespace
