// The program's entry procedure.
#include <QApplication>
#include <QStringList>

#include "app/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program ends only through its quit procedure, never because a window closed.
  app.setQuitOnLastWindowClosed(false);
  // The command line is one path: the arguments as the shell split them, joined again.
  const QString commandLine = app.arguments().mid(1).join(QLatin1Char(' '));
  if (!Main(commandLine)) return 0;
  return app.exec();
}
