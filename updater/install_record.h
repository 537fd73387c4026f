// What the updater reads of the machine: the main program's installation record and the
// folder where programs are installed for all users.
//
// The main program keeps its record in a small INI file in the user's configuration folder,
// <config>/kirevo/registry.ini (<config> being KIREVO_CONFIG_HOME, which a copy of the program
// with a record of its own is started with, else XDG_CONFIG_HOME, or ~/.config):
//   [HKEY_LOCAL_MACHINE\SoftWare\korvell\vendra]
//   PATH=/opt/Verdalis PRO
//   VER=4
// Section and value names compare without case; in values "\\", "\n" and "\r" stand for a
// backslash, a line feed and a carriage return; "dword:XXXXXXXX" is a number in hexadecimal.
// The updater shares no code with the main program but the rule of where the record lives and
// of the folder it may be read from (src/platform/record_file.h), so it reads the file itself.
#pragma once

#include <QString>

#include "src/platform/record_file.h"

namespace updater {

// The environment value naming the configuration folder of one copy of the main program, as the
// program reads it.
using platform::kConfigHomeVariable;

// The record file in use; a test points it at a scratch file.
QString RecordFile();
void SetRecordFile(const QString &path);

// A value of the record, or the empty text when the file, the key or the value cannot be read,
// and when the record's folder is not a real folder of the user's own (UsersOwnRecordFolder).
QString ReadRecordValue(const QString &hive, const QString &key, const QString &name);
// A value of the installation key the main program writes ("PATH", "VER").
QString ReadInstallValue(const QString &name);

// The folder where programs are installed for every user, the place of the default
// installation ("<folder>/Verdalis PRO") and of a package kept for a later installation. It is
// the environment value KIREVO_PROGRAM_FILES, and /opt when that is not set. A value that is
// empty, not absolute or not an existing folder cannot be used: the empty text.
inline constexpr char kProgramFilesVariable[] = "KIREVO_PROGRAM_FILES";
QString ReadProgramFilesPath();

} // namespace updater
