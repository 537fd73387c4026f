// The updater's dialog: its controls, Cancel, and the update run from its button.
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <vector>

#include "update_fixture.h"
#include "updater/setup_dlg.h"
#include "updater/update.h"

using namespace updatertest;
using updater::BoxIcon;
using updater::BoxSeam;
using updater::CSetupDlg;

namespace {

// Builds the updater's dialog on a scratch package, drives it with simulated clicks and keys, and
// checks its controls, its signals, the files on disk and the boxes recorded by BoxSeam. The
// UpdaterTest fixture supplies the folders, the installation record and the trees to compare.
// Tests that end the dialog attach a signal spy first and compare the files afterwards, so they
// cover both how it ended and what it wrote. The outcome test needs no dialog: it hands made-up
// results to OutcomeIcon and OutcomeLines.
TEST_F(UpdaterTest, DialogShowsItsTemplate) {
  CSetupDlg dialog(Package(), "kirevo_update");
  EXPECT_EQ(dialog.windowTitle(), "Update Tool <Kirevo>");
  EXPECT_EQ(dialog.IDOK.text(), "Latest KIREVO Update");
  EXPECT_TRUE(dialog.IDOK.isDefault());
  EXPECT_EQ(dialog.IDCANCEL.text(), "Cancel");
  EXPECT_EQ(dialog.Static1000.text(), "");
  // QFont::pixelSize() is -1 for a font sized in points, so the dialog's font is measured through
  // QFontInfo, and the button's font must be sized in pixels for this to hold.
  EXPECT_GT(dialog.IDOK.font().pixelSize(), QFontInfo(dialog.font()).pixelSize());
  // The update button lies on the banner, Cancel below it, the wait line under the banner.
  EXPECT_TRUE(dialog.banner.geometry().contains(dialog.IDOK.geometry()));
  EXPECT_GT(dialog.IDCANCEL.geometry().top(), dialog.IDOK.geometry().bottom());
  // QRect::bottom() is top + height - 1: a banner at 0 with height 100 has its bottom at 99, and
  // the wait line starts at 100.
  EXPECT_EQ(dialog.Static1000.geometry().top(), dialog.banner.geometry().bottom() + 1);
  EXPECT_FALSE(dialog.banner.pixmap().isNull());
}

// A screen reader hears each control that Tab reaches as a button named by its caption.
TEST_F(UpdaterTest, EachTabStopIsANamedButton) {
  CSetupDlg dialog(Package(), "kirevo_update");
  dialog.show();
  // Without an active window focusWidget() is null and the walk below would find no stops.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.IDOK.setFocus(Qt::TabFocusReason);
  std::vector<QWidget *> stops;
  // Tab is pressed until focus is gone or reaches a widget already seen: IDOK, IDCANCEL, then IDOK
  // again ends the walk.
  for (QWidget *at = QApplication::focusWidget();
       at && std::find(stops.begin(), stops.end(), at) == stops.end();
       at = QApplication::focusWidget()) {
    stops.push_back(at);
    QTest::keyClick(at, Qt::Key_Tab);
  }
  EXPECT_EQ(stops, (std::vector<QWidget *>{&dialog.IDOK, &dialog.IDCANCEL}));
  for (QWidget *stop : stops) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(stop);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), static_cast<QPushButton *>(stop)->text());
    // Two empty strings would pass the comparison above, so an empty caption is ruled out here.
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
  }
}

TEST_F(UpdaterTest, CancelAndTheCloseBoxTouchNothing) {
  MakeInstallation(OtherInstall());
  WriteRecord(OtherInstall(), "4");
  const Tree before = ReadTree(Root());
  for (const bool closeBox : {false, true}) {
    CSetupDlg dialog(Package(), "kirevo_update");
    // QDialog turns a close into reject() only while it is visible.
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    if (closeBox)
      dialog.close();
    else
      QTest::mouseClick(&dialog.IDCANCEL, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(ReadTree(Root()), before);
  EXPECT_TRUE(BoxSeam::Shown().empty());
}

TEST_F(UpdaterTest, UpdateButtonRunsTheUpdateAndEndsWithItsBox) {
  MakeInstallation(OtherInstall());
  // The version matters: without it the models are still merged, but the program files stay and
  // the outcome is NotInstalled.
  WriteRecord(OtherInstall(), "4");
  CSetupDlg dialog(Package(), "kirevo_update");
  dialog.show();
  QSignalSpy accepted(&dialog, &QDialog::accepted);

  QTest::mouseClick(&dialog.IDOK, Qt::LeftButton);

  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(dialog.Static1000.text(), "### お待ちください ###");
  EXPECT_EQ(dialog.IDOK.text(), "");
  EXPECT_EQ(ReadTree(OtherInstall()), Updated(true));
  ASSERT_EQ(BoxSeam::Shown().size(), 1u);
  const updater::ShownBox &box = BoxSeam::Shown()[0];
  EXPECT_EQ(box.icon, BoxIcon::Information);
  EXPECT_EQ(box.caption, "kirevo_update");
  EXPECT_EQ(box.lines,
            QStringList({"新規モデルを確認し応じて追加", "ソフトウェアは最新版に更新しました"}));
}

TEST_F(UpdaterTest, EachOutcomeHasItsBox) {
  using updater::UpdateOutcome;
  const struct {
    UpdateOutcome outcome;
    BoxIcon icon;
    QStringList lines;
  } cases[] = {
      {UpdateOutcome::NotInstalled,
       BoxIcon::Information,
       {"製品「紙凪」が正しく", "インストール(セットアップ)されていません"}},
      {UpdateOutcome::NotFound,
       BoxIcon::Information,
       {"製品「紙凪」が見つかりません", "このツールで製品のセットはできません"}},
      {UpdateOutcome::ProgramFilesFailed,
       BoxIcon::Warning,
       {"新規モデルは追加しましたが、このファイルを更新できませんでした", "/x/kirevo2"}},
      {UpdateOutcome::ManifestUnreadable,
       BoxIcon::Warning,
       {"更新するファイルの一覧が読めません", "/x/kirevo2"}},
  };
  for (const auto &c : cases) {
    updater::UpdateResult result;
    result.outcome = c.outcome;
    // Set for each outcome, so the first two cases also check that the file is left out where
    // their lines do not name one.
    result.file = "/x/kirevo2";
    EXPECT_EQ(updater::OutcomeIcon(result), c.icon);
    EXPECT_EQ(updater::OutcomeLines(result), c.lines);
  }
}

} // namespace
