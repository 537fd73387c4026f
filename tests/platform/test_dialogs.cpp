// The dialog seam: scripted answers for message boxes, file and colour dialogs, unanswered
// dialogs counted instead of blocking, and the clipboard's picture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/picture.h"
#include "support/box_keys.h"
#include "support/grab.h"

using namespace platform;

namespace {

TEST(Dialogs, ScriptedAnswersAreTakenInOrder) {
  DialogSeam::ScriptReply(kYes);
  DialogSeam::ScriptText(QStringLiteral("/models/a.tmo"));
  DialogSeam::ScriptText(QString()); // the user cancels
  DialogSeam::ScriptColour(RGB(1, 2, 3));
  DialogSeam::ScriptColour(-1);
  EXPECT_EQ(MsgBox(QStringLiteral("上書きしてよろしいですか？"), kYesNo + kQuestion), kYes);
  QString folder;
  SetFileDialogFolderHook([&](const QString &f) { folder = f; });
  EXPECT_EQ(
      ShowOpenDialog(QStringLiteral("開く"), QStringLiteral("模型|*.tmo"), QStringLiteral("/x")),
      QStringLiteral("/models/a.tmo"));
  EXPECT_EQ(folder, QStringLiteral("/models"));
  EXPECT_EQ(
      ShowSaveDialog(QStringLiteral("保存"), QStringLiteral("絵|*.bmp"), QStringLiteral("/y")),
      QString());
  SetFileDialogFolderHook(nullptr);
  int colour = 0;
  EXPECT_TRUE(ShowColorDialog(colour));
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_FALSE(ShowColorDialog(colour));
  EXPECT_EQ(colour, RGB(1, 2, 3)) << "a cancelled dialog leaves the colour";

  const auto &shown = DialogSeam::Shown();
  ASSERT_EQ(shown.size(), 5u);
  const char *kinds[] = {"msgbox", "open", "save", "colour", "colour"};
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i].kind, QLatin1String(kinds[i]));
  EXPECT_EQ(shown[1].folder, QStringLiteral("/x"));
  EXPECT_EQ(shown[1].filter, QStringLiteral("模型|*.tmo"));
  EXPECT_EQ(DialogSeam::Unanswered(), 0);
}

TEST(Dialogs, UnansweredDialogsCancelAndAreCounted) {
  int colour = 5;
  EXPECT_EQ(MsgBox(QStringLiteral("?"), kYesNoCancel), kCancel);
  EXPECT_EQ(ShowOpenDialog(QString(), QString(), QString()), QString());
  EXPECT_FALSE(ShowColorDialog(colour));
  EXPECT_EQ(MsgBox(QStringLiteral("ok")), kOk) << "a plain OK box needs no answer";
  EXPECT_EQ(DialogSeam::Unanswered(), 3);
  DialogSeam::Reset();
}

// The toolkit's own save dialog, typed into as a user does: a bare name gets the first filter's
// extension, and a folder that does not exist opens the home folder with an empty name box.
TEST(Dialogs, TheSaveDialogCompletesATypedNameAndStartsInAFolderThatExists) {
  const QString scratch = testsupport::TestScratch();
  const QString gif = QStringLiteral("アニメーションGIFファイル (*.gif)|*.gif|");
  const QString dxf = QStringLiteral("モデルのファイル (*.dxf)|*.dxf|すべてのファイル (*.*)|*.*");
  const QString all = QStringLiteral("すべてのファイル (*.*)|*.*");
  const QString jpeg = QStringLiteral("絵|*.jpg;*.jpeg");
  struct Case {
    const char *what;
    QString filter;
    bool missingFolder;   // the proposed folder does not exist: the home folder opens
    const char *proposed; // the name the program proposes
    const char *typed;    // nullptr: the proposed name is accepted as it stands
    const char *nameBox;  // what the name box shows when the dialog opens
    const char *chosen;   // the name that comes back, in the folder that opened
  } cases[] = {
      {"a bare name", gif, false, "", "turn", "", "turn.gif"},
      {"the proposed name", dxf, false, "tenkai", nullptr, "tenkai", "tenkai.dxf"},
      {"a name with the extension", dxf, false, "", "plan.dxf", "", "plan.dxf"},
      {"a name with another extension", dxf, false, "", "plan.txt", "", "plan.txt"},
      {"a filter of all files", all, false, "", "notes", "", "notes"},
      {"the first of two patterns", jpeg, false, "", "x", "", "x.jpg"},
      {"a missing folder", gif, true, "", "turn", "", "turn.gif"},
      {"a missing folder and a proposed name", dxf, true, "tenkai", nullptr, "tenkai",
       "tenkai.dxf"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DialogSeam::Reset();
    QString nameBox, opened;
    DialogSeam::ScriptFileDialog([&](QFileDialog &dlg) {
      opened = dlg.directory().absolutePath();
      auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      nameBox = edit->text();
      if (c.typed) {
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
      }
      QTest::keyClick(edit, Qt::Key_Return);
    });
    const QString folder = c.missingFolder ? scratch + QStringLiteral("/Desktop") : scratch;
    const QString expectedFolder = c.missingFolder ? QDir::homePath() : scratch;
    const QString chosen =
        ShowSaveDialog(QStringLiteral("保存"), c.filter, folder, QString::fromUtf8(c.proposed));
    EXPECT_EQ(chosen, expectedFolder + QLatin1Char('/') + QString::fromUtf8(c.chosen));
    EXPECT_EQ(opened, expectedFolder);
    EXPECT_EQ(nameBox, QString::fromUtf8(c.nameBox));
    EXPECT_EQ(DialogSeam::Unanswered(), 0);
  }
}

TEST(Dialogs, ToolkitDialogsSpeakJapanese) {
  const QLocale before;
  ASSERT_TRUE(InstallToolkitTranslations()) << "the toolkit's Japanese translations are missing";
  EXPECT_TRUE(InstallToolkitTranslations()) << "a second call keeps the one translator";
  struct Case {
    const char *context;
    const char *source;
  };
  // The standard buttons and the file dialog's own texts.
  for (const Case &c : {Case{"QPlatformTheme", "Cancel"}, Case{"QPlatformTheme", "Open"},
                        Case{"QFileDialog", "Look in:"}, Case{"QFileDialog", "File &name:"}}) {
    const QString shown = QCoreApplication::translate(c.context, c.source);
    EXPECT_NE(shown, QLatin1String(c.source)) << c.context << " " << c.source;
    EXPECT_TRUE(
        std::any_of(shown.begin(), shown.end(), [](QChar ch) { return ch.unicode() > 0x3000; }))
        << c.source << " -> " << shown.toStdString();
  }
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
  QLocale::setDefault(before);
}

TEST(Dialogs, DialogsOpenOverTheActiveWindow) {
  Form asking;
  asking.Move(3000, 3000, 4800, 3600);
  asking.Show();
  asking.SetFocus();
  ASSERT_NE(asking.Window(), nullptr);
  EXPECT_EQ(DialogOwner(), asking.Window());
  asking.Unload();
}

// A box opens with the default button its style names focused, so that a screen reader says that
// button first, and Enter alone answers it; a style without one, or naming a button the box has
// not got, takes the first. The style's default was dropped once: every box focused its first
// button, and Enter answered Yes to a question whose safe answer is No.
TEST(Dialogs, EnterAnswersTheDefaultButtonOfTheStyle) {
  const struct {
    int style;
    const char *focused;
    int reply;
  } cases[] = {
      {kYesNo | kQuestion, "はい", kYes},
      {kYesNo | kQuestion | kDefaultButton2, "いいえ", kNo},
      {kYesNoCancel | kDefaultButton2, "いいえ", kNo},
      {kYesNoCancel | kDefaultButton3, "キャンセル", kCancel},
      {kOkCancel | kDefaultButton2, "キャンセル", kCancel},
      {kYesNo | kDefaultButton3, "はい", kYes},
      {kOkOnly | kDefaultButton2, "OK", kOk},
  };
  Form asking;
  asking.Show();
  asking.SetFocus();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.style);
    testsupport::EnterAnswersBoxes enter;
    EXPECT_EQ(MsgBox(QStringLiteral("消しますか？"), c.style), c.reply);
    ASSERT_EQ(enter.Met().size(), 1u);
    EXPECT_EQ(enter.Met()[0].focused, QString::fromUtf8(c.focused));
    EXPECT_EQ(enter.Met()[0].heard, QString::fromUtf8(c.focused));
  }
  asking.Unload();
}

TEST(Dialogs, ClipboardHoldsAPicture) {
  ClipboardClear();
  EXPECT_FALSE(ClipboardHasPicture());
  EXPECT_TRUE(ClipboardPicture().isNull());
  Bitmap b(7, 5, RGB(9, 8, 7));
  EXPECT_TRUE(ClipboardSetPicture(b.Image()));
  ASSERT_TRUE(ClipboardHasPicture());
  const QImage back = ClipboardPicture();
  EXPECT_EQ(back.size(), QSize(7, 5));
  EXPECT_EQ(FromQRgb(back.pixel(3, 3)), RGB(9, 8, 7));
  EXPECT_FALSE(ClipboardSetPicture(QImage()));
  ClipboardClear();
  EXPECT_FALSE(ClipboardHasPicture());
}

} // namespace

namespace {

// A modal window answered by a scripted action that runs a long job inside the window's loop
// (letting events through all the while) is not closed under the job; one the action leaves
// open is still closed after the usual while and counted as unanswered.
TEST(Dialogs, AScriptedModalWindowWaitsWhileItsActionWorks) {
  struct Case {
    const char *name;
    int workMs;
    bool answers;
    int unanswered;
  };
  const Case cases[] = {
      {"a job longer than the while, then the answer", 300, true, 0},
      {"an action that leaves the window open", 0, false, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DialogSeam::Reset();
    DialogSeam::SetModalTimeoutMs(50);
    Form window;
    bool openThroughout = true;
    DialogSeam::ScriptModal([&](Form &form) {
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < c.workMs) {
        DoEvents();
        openThroughout = openThroughout && form.Visible();
      }
      if (c.answers)
        form.Hide();
    });
    window.Show(1);
    DialogSeam::SetModalTimeoutMs(2000);
    EXPECT_TRUE(openThroughout);
    EXPECT_FALSE(window.Visible());
    EXPECT_EQ(DialogSeam::Unanswered(), c.unanswered);
    DialogSeam::Reset();
  }
}

} // namespace
