// Files as the program expects them: Windows-style paths with either separator,
// names that compare without case, wildcard listings in a repeatable order,
// attributes, and a current folder that is kept as a value (the process's own
// working directory is never changed).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {

// File attributes with the toolkit's values.
enum FileAttribute : int {
  kAttrNormal = 0,
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrSystem = 4,
  kAttrDirectory = 16,
  kAttrArchive = 32,
};

// Paths. A path that the file system or the user gives (the installation folder, a file chosen in
// a dialog, dropped, or named on the command line) separates its names by "/" only: a "\" in it
// is a letter of a name, as this system allows. The program's own names below a folder
// ("\moyou\system.ttx", "temp/", a pattern list's relative picture) are written with either
// separator, as on the program's home platform; JoinPath and InstallPath read both when they
// join such a name to its folder.

// A program's own name below a folder, as one path: the folder as it is given, one "/", then the
// name with each "\" read as a separator.
QString JoinPath(const QString &folder, const QString &name);

// The position of a path's last separator, -1 when it has none. A path holding a "/" is this
// system's and "/" alone separates its names; one without is a bare name, or a name in the home
// platform's form ("C:\models\model.tmo", as old pattern lists hold them), which "\" separates.
qsizetype LastSeparator(const QString &path);

// The installation folder (the program file's folder unless set, e.g. by a
// test).
QString InstallFolder();
void SetInstallFolder(const QString &folder);
// A name inside the installation ("\moyou\system.ttx", "temp/") as a real path.
QString InstallPath(const QString &relative);

// The current folder, kept as a value. Starts as the process's working
// directory. SetWorkingFolder refuses (false) a folder that does not exist.
QString WorkingFolder();
bool SetWorkingFolder(const QString &folder);

// Turns a path (any case, relative to the working folder) into a real path: each part that
// exists under another case is taken with its real spelling. Parts that do not exist are kept as
// written, so the result also serves for new files. "/" separates the parts; a "\" is a letter
// (the program's own names reach here through JoinPath or InstallPath).
QString RealPath(const QString &path);

// Wildcard match of one name: '*' any run, '?' one character, case ignored;
// "*.*" matches every name, with or without a dot.
bool WildcardMatch(const QString &pattern, const QString &name);

// Lists the names (no folder) matching the last part of the pattern
// ("/home/u/x/*.tmo", "<installation>/temp/*.*") in its folder, sorted by name (case ignored, then
// exact) so that results repeat. Ordinary files only: folders, hidden and
// system files are left out unless asked for.
enum ListFlags : int { kListFiles = 0, kListHidden = 1, kListFolders = 2 };
QStringList ListFiles(const QString &pattern, int flags = kListFiles);

// True when the path names an ordinary file (not a folder, not hidden or
// system).
bool FileExists(const QString &path);
bool FolderExists(const QString &path);
// True when the real folder `path` takes new files from this process: false for a folder on a
// read-only mount or one the user may not write, whoever runs the program.
bool FolderWritable(const QString &path);

// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
QString UserCacheFolder();
// The program's folder `below` (names separated by "/") inside the user's cache folder, as a
// clean absolute path: "<cache>/kirevo" and the folders of `below` in it. Each of the cache
// folder, "kirevo" and the folders of `below` is made where missing (mode 0700), each inside the
// one before once that is known to be the user's, and taken only when it is a folder of the
// user's own, the last one reached without a link: nothing is made in, or written through a link
// into, another user's folder. Empty when one of them is a file, another user's folder, a link to
// one, or cannot be made.
QString UsersOwnCacheFolder(const QString &below = QString());

// Copies a file, replacing the target unless failIfExists; written beside the
// target under a temporary name and renamed over it, so a failed copy never
// destroys the old file.
bool CopyFile(const QString &from, const QString &to, bool failIfExists = false);
// Deletes one file (false when it is missing, a folder or cannot be removed).
bool DeleteFile(const QString &path);
// Deletes every ordinary file matching the pattern; returns the count deleted,
// or -1 when a matching file could not be removed.
int DeleteFiles(const QString &pattern);
// Renames a file, replacing the target.
bool RenameFile(const QString &from, const QString &to);

// Attributes: read-only is the owner's missing write permission; hidden is a
// name starting with "." or the hidden mark; system is the system mark. The
// marks are kept in an extended attribute where the file system has them. -1
// when the path does not exist.
int GetAttributes(const QString &path);
bool SetAttributes(const QString &path, int attributes);

// Modification time and size; invalid / -1 when the file does not exist.
QDateTime FileDate(const QString &path);
qint64 FileSize(const QString &path);

// A lock that one running program holds at a time: an exclusive lock on the file at `path`
// (made when missing, never through a symbolic link). The system lets go of it however the
// program ends, so a program that died never leaves it taken.
class InstanceLock {
public:
  // Tries to take the lock at once.
  explicit InstanceLock(const QString &path);
  ~InstanceLock();
  InstanceLock(const InstanceLock &) = delete;
  InstanceLock &operator=(const InstanceLock &) = delete;
  bool Held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

} // namespace platform
