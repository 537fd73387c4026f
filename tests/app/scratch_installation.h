// A scratch installation for start-up tests: its folders and a system pattern list, the
// installation record, the single-instance lock and the program's end redirected into it,
// and everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <initializer_list>
#include <utility>

#include "app/choose_and_read.h"
#include "app/quit.h"
#include "app/startup.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "platform/registry.h"
#include "support/grab.h"
#include "ui/guide_line.h"

namespace apptest {

class ScratchInstallation {
public:
  // Makes the installation folder `name` with `folders` and takes the program into it.
  void Make(const QString &name, std::initializer_list<const char *> folders, int screenW,
            int screenH) {
    app = testsupport::ScratchDir(name);
    for (const char *folder : folders)
      QDir(app).mkpath(QLatin1String(folder));
    QFile list(app + QStringLiteral("/moyou/system.ttx"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("0,tile.bmp\r\n");
    list.close();
    savedRegistry_ = platform::RegistryFile();
    platform::SetRegistryFile(app + QStringLiteral("/record.ini"));
    platform::SetInstallFolder(app);
    SetInstanceLockForTests(app + QStringLiteral("/instance.lock"));
    ProgramEnded = false;
    platform::SetScreenPixels(screenW, screenH);
  }

  // Puts the program's installation, record, lock and end handling back.
  void Restore() {
    platform::SetScreenPixels(0, 0);
    ReleaseSingleInstance();
    SetInstanceLockForTests(QString());
    platform::SetInstallFolder(QCoreApplication::applicationDirPath());
    platform::SetRegistryFile(savedRegistry_);
    platform::ProgramEndHandler() = nullptr;
    ProgramEnded = false;
    GuideEnabled = 0;
    if (platform::IsLoaded<Form1>())
      TheForm1().Hide();
  }

  // Unloads the main window as the quit does it (Yes, nothing to save, the end caught), so the
  // next start-up loads it afresh as a new program does.
  static void UnloadMainWindow() {
    if (!platform::IsLoaded<Form1>())
      return;
    auto end = std::exchange(platform::ProgramEndHandler(), [](int) {});
    ModelChanged = 0;
    platform::DialogSeam::ScriptReply(platform::kYes);
    TheForm1().Unload();
    platform::ProgramEndHandler() = std::move(end);
    ProgramEnded = false;
  }

  QString app;

private:
  QString savedRegistry_;
};

} // namespace apptest
