// The file routines used before opening and saving.
#pragma once

#include <QString>
#include <QStringList>

extern QString LastBaseName; // the result of the last GetBaseName

// 0 = an ordinary file matches the path (wildcards allowed in the name), -1 = none,
// -2 = the path is empty, -99 = the search itself failed. Folders, hidden and system files
// never match; names compare without case; a "\\" in the path is a letter of its name.
int CheckFileExists(const QString &path);
// The file's name without folder and without its last extension (see file_names.cpp); the folder
// ends at the path's last separator (platform::LastSeparator).
QString GetBaseName(const QString &path);
// Asks before an existing file is replaced: 0 = overwrite, -1 = keep.
int ConfirmOverwrite();
