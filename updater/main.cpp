// The updater: run from an update package's folder, it installs the package over the
// installed program.
#include <QApplication>

#include "updater/setup_dlg.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  updater::CSetupApp theApp;
  return theApp.InitInstance();
}
