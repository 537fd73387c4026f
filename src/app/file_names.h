// The file routines used before opening and saving.
#pragma once

#include <QString>
#include <QStringList>

extern QString LastBaseName;  // the result of the last GetBaseName

// 0 = an ordinary file matches the path (wildcards allowed in the name), -1 = none,
// -2 = the path is empty, -99 = the search itself failed. Folders and hidden files never
// match; names compare without case and either separator is accepted.
int CheckFileExists(const QString& path);
// The file's name without folder and without its last extension (see file_names.cpp).
QString GetBaseName(const QString& path);
// Asks before an existing file is replaced: 0 = overwrite, -1 = keep.
int ConfirmOverwrite();

// The ordinary files (regular, not hidden, not links) directly inside `folder` whose names
// match the wildcard pattern, compared without case; sorted by name. Sets `failed` when the
// folder cannot be read.
QStringList ListOrdinaryFiles(const QString& folder, const QString& pattern,
                              bool* failed = nullptr);
// Resolves a path whose folders and name may differ in case from the disk; the path itself
// when nothing on disk matches.
QString ResolvePathCase(const QString& path);
