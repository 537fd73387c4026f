// The main window's own commands: clearing the model (and undoing it), the print menu and the
// nets' DXF export without a model, the model information, the links to the maker's pages, the
// pattern-list commands and the About window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include "app/form1_commands.h"
#include "app/model_file.h"
#include "app/touroku.h"
#include "app/undo.h"
#include "app/web_links.h"
#include "nets/tmenu.h"
#include "patterns/pattern_list.h"
#include "patterns/texwin.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "test_canvas_fixture.h"
#include "ui/file_names.h"
#include "view/model_window.h"
#include "view/view_state.h"

namespace {

// These tests press the main window's menu items and buttons and check what changes in the model
// tables, the guide line, the files and the other windows. The fixture gives each test its own
// temporary installation, points the program's global paths at it and restores them afterwards.
// Dialog answers are queued before the command that needs them, and requests to open a web page
// are read back from ShellSeam. Much of the state is global, so a test sets values that differ
// from the expected result before it runs a command.
const QString kClearQuestion = QStringLiteral("画面のモデルを消しますか？");

class CommandTest : public EditorTest {
protected:
  // The base fixture comes first, since it provides the window. The folders are made before the
  // files written into them, and the global paths are saved before they are replaced.
  void SetUp() override {
    EditorTest::SetUp();
    // A small installation: the system list and a temporary folder with pictures in it.
    QDir(dir.path()).mkpath(QStringLiteral("moyou"));
    QDir(dir.path()).mkpath(QStringLiteral("temp"));
    WriteFile(QStringLiteral("moyou/system.ttx"), "0,renga.bmp,Renga\r\n");
    for (const char *name : {"temp/pasted1.bmp", "temp/cut.bmp", "temp/keep.tmo"})
      WriteFile(QString::fromUtf8(name), "x");
    savedAppPath = AppPath;
    savedTemp = TempFolder;
    AppPath = dir.path();
    TempFolder = dir.path() + QStringLiteral("/temp");
    savedWorking = platform::WorkingFolder();
    // From here on, requests to open a page are recorded, which lets the tests read them through
    // Requests().
    platform::ShellSeam::Record();
  }
  // Undoes SetUp and clears the globals the tests change, so that no model name or viewing angle
  // reaches the next test. The extra windows are unloaded before the base fixture finishes.
  void TearDown() override {
    platform::ShellSeam::Clear();
    AppPath = savedAppPath;
    TempFolder = savedTemp;
    platform::SetWorkingFolder(savedWorking);
    ModelName.clear();
    ModelText1.clear();
    ViewAzimuth = ViewElevation = 0;
    if (platform::IsLoaded<touroku>())
      Thetouroku().Unload();
    // Resetting the patterns fills the pattern window's page, which loads that window hidden.
    if (platform::IsLoaded<TexWin>())
      TheTexWin().Unload();
    UnloadModelWindow();
    EditorTest::TearDown();
  }
  void WriteFile(const QString &rel, const QByteArray &bytes) {
    QFile f(dir.filePath(rel));
    // A failed ASSERT leaves only this helper, not the test that called it. Opening for writing
    // also empties an existing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Sorted by name, so the result can be compared directly with a written-out list.
  QStringList TempFiles() const {
    return QDir(dir.filePath(QStringLiteral("temp"))).entryList(QDir::Files, QDir::Name);
  }
  // A triangle drawn, closed and named: one solid in slot 1 and its part.
  void OneSolid() {
    NewShape();
    ClickAll(kTriangle);
    // Both answers are queued before the click on the first corner, because that click closes the
    // triangle and opens the question and the name dialog.
    platform::DialogSeam::ScriptReply(platform::kYes);
    AnswerNameDialog(QStringLiteral("Tri"));
    ClickAt(kTriangle[0].x, kTriangle[0].y);
    ASSERT_EQ(SolidList().ListCount(), 1);
    // Set by hand so that the model has a name, which the clearing test then expects to be
    // emptied.
    ModelName = QStringLiteral("Tri");
  }
  static int UsedParts() {
    int n = 0;
    // A row counts as used when its solid number is above zero; the comparison adds 1 or 0.
    for (int p = 0; p < kModelParts; ++p)
      n += PartsTable(p, kPartSolid) > 0;
    return n;
  }

  // The folder is deleted with the fixture object, which is after TearDown has pointed the global
  // paths elsewhere.
  QTemporaryDir dir;
  QString savedAppPath, savedTemp, savedWorking;
};

TEST_F(CommandTest, ClearingAnEmptyModelAsksNothingAndHidesTheModelWindow) {
  // Shown first, so that its being hidden afterwards is the command's doing.
  TheModel().Show();
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->DATA_CLR.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("消す立体がありません")), 1);
  EXPECT_EQ(BoxesWith(kClearQuestion), 0);
  EXPECT_FALSE(TheModel().Visible());
  EXPECT_EQ(ClearAnswer, 0);
}

TEST_F(CommandTest, AnsweringNoKeepsTheModelAndItsWindow) {
  OneSolid();
  TheModel().Show();
  platform::DialogSeam::ScriptReply(platform::kNo);
  form->DATA_CLR2.PerformClick();
  EXPECT_EQ(BoxesWith(kClearQuestion), 1);
  EXPECT_EQ(platform::DialogSeam::Shown().back().title, QStringLiteral("紙凪"));
  EXPECT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(UsedParts(), 1);
  EXPECT_TRUE(TheModel().Visible());
  EXPECT_TRUE(GuideShows(QStringLiteral("中止しました。")));
  EXPECT_EQ(ClearAnswer, 0) << "the refusal is read and set back";
  // All three files from SetUp are still there, so a refusal does not touch the temporary folder
  // either.
  EXPECT_EQ(TempFiles().size(), 3u);
}

TEST_F(CommandTest, AnsweringYesEmptiesTheModelAndUndoBringsItBack) {
  OneSolid();
  // Read before the clearing, because the list entry that holds the slot number is gone
  // afterwards.
  const int slot = SolidList().ItemData(0);
  TheModel().Show();
  TheTexWin().Show();
  // The angle, display mode and list path are given values other than those expected after the
  // clearing, so each check below proves a reset.
  ViewAzimuth = 40;
  DisplayMode = 0;
  PatternListPath = QStringLiteral("mine");
  platform::DialogSeam::ScriptReply(platform::kYes);
  form->DATA_CLR.PerformClick();

  EXPECT_EQ(SolidList().ListCount(), 0);
  EXPECT_EQ(UsedParts(), 0);
  EXPECT_EQ(SlotListIndex[slot], 0);
  EXPECT_EQ(SolidTable(slot, kRowFaceCount), 0);
  EXPECT_TRUE(ModelName.isEmpty());
  EXPECT_TRUE(PatternListPath.endsWith(QStringLiteral("system.ttx"), Qt::CaseInsensitive))
      << PatternListPath.toStdString();
  EXPECT_EQ(ModelChanged, 0);
  EXPECT_EQ(DisplayMode, 1);
  EXPECT_EQ(ViewAzimuth, 0);
  EXPECT_EQ(EditState, 0);
  EXPECT_FALSE(TheModel().Visible());
  EXPECT_FALSE(TheTexWin().Visible());
  // Of cut.bmp, keep.tmo and pasted1.bmp only keep.tmo remains; dontdel.bmp was not there before.
  EXPECT_EQ(TempFiles(), (QStringList{QStringLiteral("dontdel.bmp"), QStringLiteral("keep.tmo")}))
      << "the pictures go, the placeholder stays";

  form->edit.PerformClick(); // the Edit menu offers the undo the clearing's snapshot allows
  EXPECT_TRUE(form->go_undo.Enabled());
  form->go_undo.PerformClick();
  EXPECT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(UsedParts(), 1);
  TheTexWin().Unload();
}

TEST_F(CommandTest, TheHiddenPatternWindowReadsItsPageWhenShown) {
  OneSolid();
  ShowPatternPage();
  // The flag records that the page still has to be read; showing the window does the reading and
  // clears it.
  EXPECT_TRUE(PatternThumbsDue) << "nothing is read for a hidden window";
  TheTexWin().Show();
  EXPECT_FALSE(PatternThumbsDue);
  ShowPatternPage();
  EXPECT_FALSE(PatternThumbsDue) << "a shown window's page is read at once";
  TheTexWin().Unload();
}

TEST_F(CommandTest, PrintMenuAndNetExportNeedAPart) {
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->me3.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("モデルを開いてください")), 1);
  // The refusal comes before the print menu is loaded, and redrawing is not left suppressed.
  EXPECT_FALSE(platform::IsLoaded<TMENU>());
  EXPECT_EQ(SuppressRedraw, 0);
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->DXF_SAVE.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("モデルが画面にありません")), 1);

  OneSolid();
  TheTexWin().Show();
  bool itemOffWhileShown = false;
  // The items are off only while the print menu is open, so they are looked at from inside it.
  // Hiding the form ends the modal wait. The result starts false, so a script that never runs
  // fails the test.
  platform::DialogSeam::ScriptModal([&](platform::Form &f) {
    itemOffWhileShown =
        !form->obj_ten.Enabled() && !TheModel().M_TENKAI.Enabled() && SuppressRedraw == 1;
    f.Hide();
  });
  form->me3.PerformClick();
  EXPECT_TRUE(platform::IsLoaded<TMENU>());
  EXPECT_TRUE(itemOffWhileShown);
  EXPECT_TRUE(form->obj_ten.Enabled());
  EXPECT_TRUE(TheModel().M_TENKAI.Enabled());
  EXPECT_EQ(SuppressRedraw, 0);
  EXPECT_FALSE(TheTexWin().Visible()) << "the tool windows are hidden for the print menu";
  // Hiding left the print menu loaded, and TearDown does not unload it.
  TheTMENU().Unload();
  TheTexWin().Unload();
}

TEST_F(CommandTest, ModelInformationForAKnownModel) {
  form->ModelInfo.PerformClick();
  EXPECT_TRUE(GuideShows(QStringLiteral("紙凪。ちゃ、ちゃんと動いていますか？")));

  OneSolid();
  ModelName = QStringLiteral("Castle");
  ViewElevation = 20;
  ViewAzimuth = 350;
  form->ModelInfo.PerformClick();
  // A positive angle has a space where the minus sign would go: 20 reads "X軸: 20度" and -5 below
  // reads "X軸:-5度".
  EXPECT_EQ(GuideLabel(), QStringLiteral(" ○モデル情報○\n\r  モデル名：Castle\n\r  立体の数： 1\n\r"
                                         "  表示アングル\r\n  X軸: 20度 Y軸: 350度"));
  // When this text is set it is shown in place of ModelName, so the name Castle no longer appears.
  ModelText1 = QStringLiteral("お城");
  ViewElevation = -5;
  EXPECT_TRUE(ModelInformationText().contains(QStringLiteral("モデル名：お城\n\r")));
  EXPECT_TRUE(ModelInformationText().endsWith(QStringLiteral("X軸:-5度 Y軸: 350度")));
}

TEST_F(CommandTest, LinksOpenTheMakersPagesInTheBrowser) {
  form->help1.PerformClick();
  form->help2.PerformClick();
  form->help3.PerformClick();
  const QString site = QString::fromUtf8(kMakerSiteAddress);
  ASSERT_EQ(platform::ShellSeam::Requests().size(), 3u);
  EXPECT_EQ(platform::ShellSeam::Requests()[0].toString(),
            site + QString::fromUtf8(kHelpVideoAbout));
  EXPECT_EQ(platform::ShellSeam::Requests()[2].toString(),
            site + QString::fromUtf8(kHelpVideoUsing));
  form->logo.Click();
  EXPECT_TRUE(GuideShows(site));
}

TEST_F(CommandTest, SavingThePatternListRefusesWhatItMust) {
  // With every entry empty the command reports that there is no data.
  for (int i = 0; i < kPatternEntries; ++i)
    PatternList[i].clear();
  platform::DialogSeam::ScriptReply(platform::kOk);
  form->TEX_SAVE.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("データがありません")), 1);

  PatternList[0] = QStringLiteral("0,renga.bmp,Renga");
  platform::DialogSeam::ScriptText(QString());
  form->TEX_SAVE.PerformClick();
  EXPECT_TRUE(GuideShows(QStringLiteral("中止しました。")));

  const QString existing = dir.filePath(QStringLiteral("Mine.ttx"));
  WriteFile(QStringLiteral("Mine.ttx"), "old");
  // The names cover different letter case, a longer name that begins with the reserved word, and
  // the word without an extension.
  for (const char *name : {"System.ttx", "SYSTEMlist.ttx", "system"}) {
    platform::DialogSeam::ScriptReply(platform::kOk);
    platform::DialogSeam::ScriptText(dir.filePath(QString::fromUtf8(name)));
    form->TEX_SAVE.PerformClick();
    EXPECT_EQ(BoxesWith(QStringLiteral("上書きしてよろしいですか？")), 0) << name;
  }
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.ttx")}, QDir::Files),
            QStringList{QStringLiteral("Mine.ttx")})
      << "a reserved name is refused before anything is written";

  // The guide line still holds the cancel message from the earlier attempt, which would satisfy
  // the check below by itself.
  SetGuideLabel(QString());
  platform::DialogSeam::ScriptText(existing);
  platform::DialogSeam::ScriptReply(platform::kNo);
  form->TEX_SAVE.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("上書きしてよろしいですか？")), 1);
  EXPECT_TRUE(GuideShows(QStringLiteral("中止しました。")));
  QFile old(existing);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old")) << "declining keeps the old list";
  // The list's name is the chosen file without folder and extension, and it is taken even when
  // overwriting is declined.
  EXPECT_EQ(PatternListPath, QStringLiteral("Mine"));
}

TEST_F(CommandTest, SavingThePatternListReplacesTheOldListWhole) {
  for (int i = 0; i < kPatternEntries; ++i)
    PatternList[i].clear();
  // Entry 3 is set before entry 0 and the rest stay empty. The file must come out in index order,
  // without lines for empty entries, each line ending in CR LF.
  PatternList[3] = QStringLiteral("3,renga.bmp,Renga");
  PatternList[0] = QStringLiteral("0,mado.bmp,Mado");
  PatternListChanged = 1;
  WriteFile(QStringLiteral("Mine.ttx"), "old");
  platform::DialogSeam::ScriptText(dir.filePath(QStringLiteral("Mine.ttx")));
  platform::DialogSeam::ScriptReply(platform::kYes);
  form->TEX_SAVE.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("上書きしてよろしいですか？")), 1);
  QFile saved(dir.filePath(QStringLiteral("Mine.ttx")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("0,mado.bmp,Mado\r\n3,renga.bmp,Renga\r\n"));
  EXPECT_EQ(PatternListChanged, 0);
  // Only files directly in the folder are listed, so moyou and temp do not appear and a leftover
  // temporary file would.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Mine.ttx")})
      << "nothing is left beside the list";
}

TEST_F(CommandTest, ResettingThePatternsAsksFirst) {
  platform::DialogSeam::ScriptReply(platform::kNo);
  form->TEX_SYSLOAD.PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("もようを最初の状態に戻しますか？")), 1);
  // No leaves the three files alone; the same command answered with Yes then removes the two
  // pictures.
  EXPECT_EQ(TempFiles().size(), 3u);
  platform::DialogSeam::ScriptReply(platform::kYes);
  form->TEX_SYSLOAD.PerformClick();
  EXPECT_EQ(TempFiles(), (QStringList{QStringLiteral("dontdel.bmp"), QStringLiteral("keep.tmo")}));
}

TEST_F(CommandTest, AboutWindowTakesASnapshotAndItsLinkChangesColour) {
  OneSolid();
  // A zero first element marks the buffer as holding no snapshot, so the one found after the
  // command was taken by it.
  UndoBuffer[0] = 0; // no snapshot yet
  form->version.PerformClick();
  EXPECT_TRUE(HasUndoSnapshot());
  touroku &about = Thetouroku();
  EXPECT_TRUE(about.Visible());
  EXPECT_EQ(about.Caption(), QStringLiteral("ソフトウェア情報 (Version)"));
  EXPECT_EQ(about.Label4.Caption(), QStringLiteral("公式サイト(Official Site)"));
  EXPECT_EQ(about.Label5.Caption(), QStringLiteral("(Click to check updates)"));
  EXPECT_FALSE(about.Command2.Visible());

  about.Show(); // on screen, so the pointer moves over the real labels
  // The colour checked is Label6's, whichever label the pointer is over: red over itself, blue
  // over Label4 or Label5. Alternating them makes each step after the first a real change.
  struct {
    platform::Label *over;
    int colour;
  } moves[] = {{&about.Label6, kLinkRed},
               {&about.Label4, kLinkBlue},
               {&about.Label6, kLinkRed},
               {&about.Label5, kLinkBlue}};
  for (const auto &m : moves) {
    QWidget *w = m.over->Widget();
    // The event goes straight to the label's widget, so the test does not depend on where the real
    // pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    EXPECT_EQ(about.Label6.ForeColor(), m.colour) << m.over->Caption().toStdString();
  }
  about.Label6.Click();
  // Exactly one request: moving over the labels opened nothing, only the click did.
  ASSERT_EQ(platform::ShellSeam::Requests().size(), 1u);
  EXPECT_EQ(platform::ShellSeam::Requests()[0].toString(),
            QString::fromUtf8(kMakerSiteAddress) + QString::fromUtf8(kProductPage));
  about.Command1.PerformClick();
  EXPECT_FALSE(about.Visible());
}

} // namespace
