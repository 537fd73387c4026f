// The program's temporary folder, emptied at every start: the installation's own, or the user's
// where the installation's cannot be written.
#pragma once

#include <QString>

// The system pattern list of the installation in `appPath` (found without regard to case).
QString SystemPatternListPath(const QString &appPath);
// The temporary folder of the installation in `appPath`, without a closing "/": its "temp"
// folder; or, where that is a folder this process cannot write (a read-only installation, one of
// another user), the user's own "kirevo/temp" in the user's cache folder, made when missing and
// kept to the user alone (mode 0700). A missing "temp", or a user's folder that is a file, a link
// or another user's, or lies in such a folder, leaves the installation's.
QString TempFolderOf(const QString &appPath);
// The folder to name when the temporary folder `temp` of the installation in `appPath` takes no
// files: the user's own "kirevo/temp" in the cache folder when the installation's stands in for
// it (the installation's cannot be written and the user's could not be used), else `temp`; empty
// while it takes files.
QString UnusableTempFolder(const QString &appPath, const QString &temp);
// Empties the temporary folder of `appPath`: every ordinary file directly inside it (regular,
// not hidden, not a link) is made writable and deleted, and so is every temporary file that a
// writer of the program stopped half-way left there (a hidden file of the writer's temporary
// names, the user's own and not marked as a system file); other hidden files, links and folders
// stay. Then the placeholder copy is made. A missing folder, or one that is itself a link, is
// left alone. Returns the number of files deleted.
int ResetTempFolder(const QString &appPath);
// Copies the system pattern list to the temporary folder as "dontdel.bmp".
bool CopyPlaceholder(const QString &appPath);

// Makes the temporary folder `folder` the user's alone: every file the program keeps there (the
// model, its pattern list and pictures, an opened package and what it held) is then out of other
// users' reach, whatever its own mode. The owner's own permissions stay; a folder that is a link
// or another user's is left alone. True when the folder is then closed to everyone else.
bool MakeTempFolderPrivate(const QString &folder);
