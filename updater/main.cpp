// The updater: run from an update package's folder, it installs the package over the
// installed program.
#include <QApplication>

#include "src/platform/file_writes.h"
#include "updater/setup_dlg.h"

int main(int argc, char **argv) {
  // A file size limit makes a write fail, as a full disk does, instead of ending the updater.
  platform::FailWritesPastTheSizeLimit();
  QApplication app(argc, argv);
  updater::CSetupApp theApp;
  return theApp.InitInstance();
}
