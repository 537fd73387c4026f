// Where the installation record is kept: one rule for the program, which writes the record at
// every start, and for the updater, which reads it to find the installation.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include "file_writes.h" // the updater includes this header as "src/platform/record_file.h"

namespace platform {

// The environment value that names a configuration folder of one copy's own (scripts/run sets
// it for the copy it builds in build/); a value that is not an absolute path is not used, as the
// XDG rules say of theirs.
inline constexpr char kConfigHomeVariable[] = "KIREVO_CONFIG_HOME";

// <config>/kirevo/registry.ini, <config> being KIREVO_CONFIG_HOME, else the user's
// configuration folder (XDG_CONFIG_HOME, or ~/.config).
inline QString UsualRecordFile() {
  QString base = qEnvironmentVariable(kConfigHomeVariable);
  if (!QDir::isAbsolutePath(base))
    base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty())
    base = QDir::homePath() + QLatin1String("/.config");
  return base + QLatin1String("/kirevo/registry.ini");
}

// The folder of the record file `file` (the installation record, or a record of the program's
// kept beside it), where the program and the updater may read and write it: <config> may be
// reached through links, as the user's settings put it, but <config>/kirevo must be a real
// folder of the user's own (UsersOwnFolder), so that a link there into another user's folder
// neither takes the program's records nor gives them. Empty where it is not (or is missing, and
// `missing` does not make it): the record is then neither read nor written.
inline QString UsersOwnRecordFolder(const QString &file, Missing missing) {
  const QFileInfo folder(QFileInfo(file).absolutePath());
  return UsersOwnFolder(folder.absolutePath(), {folder.fileName()}, missing);
}

} // namespace platform
