// The program's entry procedure.
#include <QApplication>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/file_writes.h"
#include "platform/font_setup.h"
#include "platform/print/printer.h"
#include "platform/program_end.h"
#include "platform/window_system.h"

int main(int argc, char **argv) {
  // A file size limit makes a write fail, as a full disk does, instead of ending the program.
  platform::FailWritesPastTheSizeLimit();
  // A display that goes away ends the program as its own ends do, without a crash.
  platform::EndNowWhenTheDisplayConnectionBreaks();
  // The windows keep their menus in their own menu bars.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  platform::ChooseWindowSystem(argc, argv);
  QApplication app(argc, argv);
  platform::ForgetWindowSystemChoice();
  // The windows name the launcher, kirevo.desktop, so that a Wayland desktop shows its icon and
  // name on them and groups them as one program (X11 keeps the program file's name as the
  // window class, which the launcher names too).
  QGuiApplication::setDesktopFileName(QStringLiteral("kirevo"));
  // The windows are laid out in twips for the toolkit's 9-point default font.
  app.setFont(QFont(QStringLiteral("IPAGothic"), 9));
  // The main window's menu bar is sized by this font's line height.
  platform::FontSetup::ForetellLineHeight(QApplication::font("QMenuBar"));
  // The toolkit's own dialogs and buttons speak Japanese like the rest of the program.
  platform::InstallToolkitTranslations();
  // The PDF printer asks for its file through the program's dialogs.
  platform::AnswerPrintFileQuestionsWithDialogs();
  // The program ends only through its quit procedure, never because a window closed.
  app.setQuitOnLastWindowClosed(false);
  // The command line is one path: the arguments as the shell split them, joined again.
  const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));
  // Every end, the refused second start among them, is the program's quick end.
  if (!Main(commandLine))
    platform::EndNow(0);
  // Every window shows the icon the desktop's launcher shows, in the sizes built in. It is given
  // once the event loop runs, so that reading and handing over its pictures does not hold back the
  // main window's first appearance.
  QTimer::singleShot(0, &app, [&app] {
    QIcon icon;
    for (QDirIterator it(QStringLiteral(":/icons"), {QStringLiteral("kirevo.png")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      icon.addFile(it.next());
    app.setWindowIcon(icon);
  });
  platform::EndNow(app.exec());
}
