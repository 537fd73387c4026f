// The dialog seam: scripted answers for message boxes, file and colour dialogs, unanswered
// dialogs counted instead of blocking, and the clipboard's picture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QWidget>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/picture.h"

using namespace platform;

namespace {

TEST(Dialogs, ScriptedAnswersAreTakenInOrder) {
  DialogSeam::ScriptReply(kYes);
  DialogSeam::ScriptText(QStringLiteral("/models/a.tmo"));
  DialogSeam::ScriptText(QString());  // the user cancels
  DialogSeam::ScriptColour(RGB(1, 2, 3));
  DialogSeam::ScriptColour(-1);
  EXPECT_EQ(MsgBox(QStringLiteral("上書きしてよろしいですか？"), kYesNo + kQuestion), kYes);
  QString folder;
  SetFileDialogFolderHook([&](const QString& f) { folder = f; });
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

  const auto& shown = DialogSeam::Shown();
  ASSERT_EQ(shown.size(), 5u);
  const char* kinds[] = {"msgbox", "open", "save", "colour", "colour"};
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].kind, QLatin1String(kinds[i]));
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

}  // namespace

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
