// Where the installation record is kept: one rule for the program, which writes the record at
// every start, and for the updater, which reads it to find the installation.
#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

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

} // namespace platform
