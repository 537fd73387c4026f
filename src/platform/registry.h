// The installation record and the theme value, kept in a small INI file in the
// user's configuration folder instead of a system registry. Hive, key and value
// names compare without case; "SoftWare\korvell\vendra" and
// "SOFTWARE\Korvell\VENDRA" are one key.
//
// File: <config>/kirevo/registry.ini, <config> being KIREVO_CONFIG_HOME, else
// XDG_CONFIG_HOME (or ~/.config). KIREVO_CONFIG_HOME gives one copy of the
// program a record of its own (scripts/run sets it for the copy it builds in
// build/), so that the user's record goes on naming the installed program.
//   [HKEY_LOCAL_MACHINE\SoftWare\korvell\vendra]
//   PATH=/opt/kirevo
//   VER=4
// A DWORD value is written as dword:XXXXXXXX (hexadecimal). In values, "\\",
// "\n" and "\r" stand for a backslash, a line feed and a carriage return.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/record_file.h"

namespace platform {

inline constexpr char kHKeyLocalMachine[] = "HKEY_LOCAL_MACHINE";
inline constexpr char kHKeyCurrentUser[] = "HKEY_CURRENT_USER";

// The record file in use; a test points it at a scratch file.
QString RegistryFile();
void SetRegistryFile(const QString &path);

// Writes a string value, creating the key; false when the file cannot be
// written.
bool RegSetString(const QString &hive, const QString &key, const QString &name,
                  const QString &value);
bool RegSetDword(const QString &hive, const QString &key, const QString &name, uint32_t value);
// Reads a value; nullopt when the key or value is missing or the file cannot be
// read. A DWORD read as a string gives its decimal text.
std::optional<QString> RegGetString(const QString &hive, const QString &key, const QString &name);
std::optional<uint32_t> RegGetDword(const QString &hive, const QString &key, const QString &name);
bool RegKeyExists(const QString &hive, const QString &key);

// The installation record: the key and its two values as the updater reads
// them.
inline constexpr char kInstallKey[] = "SoftWare\\korvell\\vendra";
bool WriteInstallationRecord(const QString &installFolder, const QString &version);

} // namespace platform
