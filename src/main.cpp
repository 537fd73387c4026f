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

int main(int argc, char **argv) {
  // A file size limit makes a write fail, as a full disk does, instead of ending the program.
  platform::FailWritesPastTheSizeLimit();
  // The windows keep their menus in their own menu bars.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  // The windows are laid out in twips for the toolkit's 9-point default font.
  app.setFont(QFont(QStringLiteral("IPAGothic"), 9));
  // The main window's menu bar is sized by this font's line height.
  platform::FontSetup::ForetellLineHeight(QApplication::font("QMenuBar"));
  // The toolkit's own dialogs and buttons speak Japanese like the rest of the program.
  platform::InstallToolkitTranslations();
  // The program ends only through its quit procedure, never because a window closed.
  app.setQuitOnLastWindowClosed(false);
  // The command line is one path: the arguments as the shell split them, joined again.
  const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));
  if (!Main(commandLine))
    return 0;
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
  return app.exec();
}
