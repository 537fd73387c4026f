// The test programs' own user folders: a fresh home, configuration, data, cache and state folder
// for each run, so that nothing a test does (the installation record, the theme value, caches,
// default save folders) reaches the folders of the user who runs the tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testsupport {

// Call first thing in a test program's main, before anything asks for a standard folder. The
// folders live until the program ends and are removed then.
inline void UseOwnUserFolders() {
  static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kirevo-test-home-XXXXXX"));
  if (!home.isValid())
    qFatal("the test program's own home folder cannot be made");
  const struct {
    const char *variable;
    const char *folder;
  } folders[] = {{"HOME", ""},
                 {"XDG_CONFIG_HOME", "/.config"},
                 {"XDG_DATA_HOME", "/.local/share"},
                 {"XDG_CACHE_HOME", "/.cache"},
                 {"XDG_STATE_HOME", "/.local/state"}};
  for (const auto &f : folders) {
    const QString path = home.path() + QLatin1String(f.folder);
    QDir().mkpath(path);
    qputenv(f.variable, QFile::encodeName(path));
  }
}

} // namespace testsupport
