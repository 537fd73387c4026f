/*
 * Gives the rest of the program file access by paths whose case need not match the disk. Most
 * operations first pass their path through RealPath, which completes it from the working folder
 * value and finds each part's real spelling; Qt or a system call then does the work. Wildcard
 * patterns are split into folder and name part, matched by MatchFrom and filtered by AttributesOf,
 * which DeleteFiles relies on through ListFiles. The install and working folders are shared,
 * unguarded function-level statics, so changing the working folder changes what later relative
 * paths mean.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/file_writes.h"
#include "platform/whole_file.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Starts empty because applicationDirPath needs the application object; InstallFolder fills it on
// first use.
QString &InstallFolderValue() {
  static QString folder;
  return folder;
}

// The process's directory is read once, on the first call; later changes to it are not noticed.
QString &WorkingFolderValue() {
  static QString folder = QDir::currentPath();
  return folder;
}

// Hidden and system marks live in one extended attribute, as a decimal number.
constexpr char kMarkAttribute[] = "user.kirevo.attributes";

int ReadMarks(const QString &real) {
  char buf[16] = {};
  const QByteArray name = QFile::encodeName(real);
  const ssize_t n = getxattr(name.constData(), kMarkAttribute, buf, sizeof buf - 1);
  // Covers a missing attribute, no support and a value longer than 15 bytes alike: no marks.
  if (n <= 0)
    return 0;
  // The mask drops foreign bits, so a stored "7" reads as 6 (hidden and system).
  return QByteArray(buf, int(n)).toInt() & (kAttrHidden | kAttrSystem);
}

bool WriteMarks(const QString &real, int marks) {
  const QByteArray name = QFile::encodeName(real);
  if (marks == 0) {
    // No marks is stored as no attribute. ENODATA and ENOTSUP count as success, since either way
    // nothing is marked.
    if (removexattr(name.constData(), kMarkAttribute) == 0)
      return true;
    return errno == ENODATA || errno == ENOTSUP;
  }
  const QByteArray value = QByteArray::number(marks);
  return setxattr(name.constData(), kMarkAttribute, value.constData(), value.size(), 0) == 0;
}

bool IsHiddenName(const QString &name) { return name.startsWith(QLatin1Char('.')); }

// Attributes of an existing real path.
int AttributesOf(const QFileInfo &info) {
  // The bits add up: a read-only file named ".cfg" without marks gives 2 | 1 = 3, a plain writable
  // file gives 0.
  int a = ReadMarks(info.absoluteFilePath());
  if (IsHiddenName(info.fileName()))
    a |= kAttrHidden;
  if (info.isDir())
    a |= kAttrDirectory;
  if (!(info.permissions() & QFileDevice::WriteOwner))
    a |= kAttrReadOnly;
  return a;
}

bool IsOrdinaryFile(const QFileInfo &info) {
  return info.isFile() && (AttributesOf(info) & (kAttrHidden | kAttrSystem)) == 0;
}

// The exact comparison breaks ties between names such as "A.txt" and "a.txt"; without it their
// order after sorting would be unspecified.
bool LessByName(const QString &a, const QString &b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

// Splits a program path into its folder (real path) and its last part as
// written.
void SplitPattern(const QString &pattern, QString &folder, QString &namePattern) {
  const qsizetype cut = pattern.lastIndexOf(QLatin1Char('/'));
  namePattern = pattern.mid(cut + 1);
  folder = RealPath(cut < 0 ? QString() : cut == 0 ? QStringLiteral("/") : pattern.left(cut));
}

bool MatchFrom(const QString &p, int pi, const QString &n, int ni) {
  while (pi < p.size()) {
    const QChar pc = p[pi];
    if (pc == QLatin1Char('*')) {
      // A run of stars means the same as one, and skipping it here saves a level of recursion for
      // each extra star.
      while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
      if (pi == p.size())
        return true;
      // Tries the rest of the pattern at each later position: for "a*b" against "axb", "b" fails
      // at "x" and then matches at the end.
      for (int k = ni; k <= n.size(); ++k)
        if (MatchFrom(p, pi, n, k))
          return true;
      return false;
    }
    if (ni >= n.size())
      return false;
    if (pc != QLatin1Char('?') && pc.toCaseFolded() != n[ni].toCaseFolded())
      return false;
    ++pi;
    ++ni;
  }
  // The pattern is used up, so the name must be too: "a?" does not match "abc".
  return ni == n.size();
}

} // namespace

// "/opt/k/" and "\moyou\system.ttx" give "/opt/k/moyou/system.ttx". Only the name has its
// backslashes replaced; in the folder they stay letters. A folder of "/" shrinks to nothing and
// gets its slash back from the join.
QString JoinPath(const QString &folder, const QString &name) {
  QString own = name;
  own.replace(QLatin1Char('\\'), QLatin1Char('/'));
  qsizetype end = folder.size();
  while (end > 0 && folder[end - 1] == QLatin1Char('/'))
    --end;
  qsizetype start = 0;
  while (start < own.size() && own[start] == QLatin1Char('/'))
    ++start;
  return folder.left(end) + QLatin1Char('/') + own.mid(start);
}

// "C:\models\model.tmo" gives 9, while in "/home/a\b.tmo" the slash at 5 wins.
qsizetype LastSeparator(const QString &path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash >= 0 ? slash : path.lastIndexOf(QLatin1Char('\\'));
}

QString InstallFolder() {
  QString &f = InstallFolderValue();
  if (f.isEmpty())
    f = QCoreApplication::applicationDirPath();
  return f;
}

void SetInstallFolder(const QString &folder) {
  // A relative folder is completed from the process's directory here, not from the working folder
  // value.
  InstallFolderValue() = QDir::cleanPath(QDir(folder).absolutePath());
}

QString InstallPath(const QString &relative) {
  return RealPath(JoinPath(InstallFolder(), relative));
}

QString WorkingFolder() { return WorkingFolderValue(); }

bool SetWorkingFolder(const QString &folder) {
  // A relative folder is resolved against the old working folder, so successive calls can step
  // down a tree. The value changes only after the check succeeds.
  const QString real = RealPath(folder);
  if (!QFileInfo(real).isDir())
    return false;
  WorkingFolderValue() = real;
  return true;
}

QString RealPath(const QString &path) {
  QString p = path;
  if (!p.startsWith(QLatin1Char('/')))
    p = WorkingFolderValue() + QLatin1Char('/') + p;
  // Resolves "." and ".." in the text alone, without following links.
  p = QDir::cleanPath(p);
  const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString real;
  bool resolving = true;
  for (const QString &part : parts) {
    const QString exact = real + QLatin1Char('/') + part;
    // An entry of that name, a link that names no file included, is the name itself.
    if (resolving && !IsEntry(exact)) {
      QDir dir(real.isEmpty() ? QStringLiteral("/") : real);
      QStringList names =
          dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      // Several entries may differ only in case; sorting makes the choice repeatable, so "a.TXT"
      // takes "A.txt" before "a.txt".
      std::sort(names.begin(), names.end(), LessByName);
      const auto hit = std::find_if(names.begin(), names.end(), [&](const QString &n) {
        return n.compare(part, Qt::CaseInsensitive) == 0;
      });
      if (hit != names.end()) {
        real += QLatin1Char('/') + *hit;
        continue;
      }
      // Nothing can exist below a missing part, so the rest is appended without reading folders:
      // with "Models" on disk, "models/New/X.tmo" becomes "Models/New/X.tmo".
      resolving = false;
    }
    real = exact;
  }
  return real.isEmpty() ? QStringLiteral("/") : real;
}

bool WildcardMatch(const QString &pattern, const QString &name) {
  // "*.*" fails here for "README", then succeeds below as "*".
  if (MatchFrom(pattern, 0, name, 0))
    return true;
  // As on the program's home platform, a trailing ".*" also matches a name
  // without a dot.
  if (pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')))
    return MatchFrom(pattern.left(pattern.size() - 2), 0, name, 0);
  return false;
}

QStringList ListFiles(const QString &pattern, int flags) {
  QString folder, namePattern;
  SplitPattern(pattern, folder, namePattern);
  if (namePattern.isEmpty())
    namePattern = QStringLiteral("*");
  QDir dir(folder);
  if (!dir.exists())
    return {};
  QStringList result;
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &info : entries) {
    if (!WildcardMatch(namePattern, info.fileName()))
      continue;
    const int a = AttributesOf(info);
    // Folders need their flag; anything else must be a regular file or lead to one, which leaves
    // out sockets, pipes and dangling links.
    if (info.isDir() ? !(flags & kListFolders) : !info.isFile())
      continue;
    if ((a & (kAttrHidden | kAttrSystem)) && !(flags & kListHidden))
      continue;
    result << info.fileName();
  }
  std::sort(result.begin(), result.end(), LessByName);
  return result;
}

bool FileExists(const QString &path) {
  if (path.isEmpty())
    return false;
  return IsOrdinaryFile(QFileInfo(RealPath(path)));
}

bool FolderExists(const QString &path) {
  return !path.isEmpty() && QFileInfo(RealPath(path)).isDir();
}

// The path is used as given, without RealPath, so its case must be exact. Making an entry in a
// folder takes both write and search permission.
bool FolderWritable(const QString &path) {
  // The answer covers the mount as well as the permissions (a read-only mount refuses root too),
  // for the ids the process writes with.
  return QFileInfo(path).isDir() &&
         ::faccessat(AT_FDCWD, Native(path).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString UserCacheFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  return base.isEmpty() ? QDir::homePath() + QLatin1String("/.cache") : base;
}

QString UsersOwnCacheFolder(const QString &below) {
  QStringList names{QStringLiteral("kirevo")};
  if (!below.isEmpty())
    names += below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return UsersOwnFolder(UserCacheFolder(), names, Missing::kMake);
}

bool CopyFile(const QString &from, const QString &to, bool failIfExists) {
  const QFileInfo src(RealPath(from));
  if (!src.isFile())
    return false;
  const QString target = RealPath(to);
  const QFileInfo dst(target);
  if (dst.exists()) {
    if (failIfExists || dst.isDir())
      return false;
    if (!(dst.permissions() & QFileDevice::WriteOwner))
      return false; // read-only target
    // Both paths are resolved, so equal text means the same file, and there is nothing to copy.
    if (dst.absoluteFilePath() == src.absoluteFilePath())
      return true;
  }
  QFile in(src.absoluteFilePath());
  if (!in.open(QIODevice::ReadOnly))
    return false;
  WholeFile out(target);
  if (!out.isOpen())
    return false;
  char buf[65536];
  for (;;) {
    const qint64 n = in.read(buf, sizeof buf);
    if (n < 0)
      return false;
    if (n == 0)
      break;
    if (!out.WriteAll(buf, n))
      return false;
  }
  // Set before the commit, so the target appears under its name with its permissions in place. A
  // failure here does not fail the copy.
  QFile::setPermissions(out.TemporaryPath(), src.permissions() | QFileDevice::ReadOwner);
  return out.Commit();
}

bool DeleteFile(const QString &path) {
  const QFileInfo info(RealPath(path));
  // The link test admits links that lead to no regular file; removal takes the link, not what it
  // points to.
  if (!info.isFile() && !info.isSymLink())
    return false;
  // A read-only file is not deleted, as on the program's home platform.
  if (!(info.permissions() & QFileDevice::WriteOwner))
    return false;
  return QFile::remove(info.absoluteFilePath());
}

int DeleteFiles(const QString &pattern) {
  QString folder, namePattern;
  SplitPattern(pattern, folder, namePattern);
  int count = 0;
  bool failed = false;
  // Hidden and system files are not listed, so they are neither deleted nor counted as failures.
  // The loop goes on after a failure: with one read-only file among three, two are deleted and the
  // result is -1.
  for (const QString &name : ListFiles(pattern)) {
    if (DeleteFile(folder + QLatin1Char('/') + name))
      ++count;
    else
      failed = true;
  }
  return failed ? -1 : count;
}

bool RenameFile(const QString &from, const QString &to) {
  const QString src = RealPath(from);
  if (!QFileInfo(src).isFile())
    return false;
  // The target also goes through RealPath, so an existing file under another case is the one
  // replaced. A rename across file systems fails.
  return ::rename(QFile::encodeName(src).constData(),
                  QFile::encodeName(RealPath(to)).constData()) == 0;
}

int GetAttributes(const QString &path) {
  const QFileInfo info(RealPath(path));
  if (!info.exists())
    return -1;
  return AttributesOf(info);
}

// Only the read-only, hidden and system bits are used. The value replaces the old state: a missing
// read-only bit gives write permission back.
bool SetAttributes(const QString &path, int attributes) {
  const QFileInfo info(RealPath(path));
  if (!info.exists())
    return false;
  QFileDevice::Permissions perms = info.permissions();
  if (attributes & kAttrReadOnly)
    perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser);
  else
    perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  if (!QFile::setPermissions(info.absoluteFilePath(), perms))
    return false;
  const int marks = attributes & (kAttrHidden | kAttrSystem);
  // Without extended attributes only the marks are lost; a dot-name stays
  // hidden regardless.
  return WriteMarks(info.absoluteFilePath(), marks) || marks == 0;
}

QDateTime FileDate(const QString &path) {
  const QFileInfo info(RealPath(path));
  return info.exists() ? info.lastModified() : QDateTime();
}

// An empty file gives 0; a folder gives -1, though FileDate does answer for folders.
qint64 FileSize(const QString &path) {
  const QFileInfo info(RealPath(path));
  return info.isFile() ? info.size() : -1;
}

InstanceLock::InstanceLock(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  // The lock belongs to the open file description, so O_CLOEXEC keeps a started program from
  // inheriting it and holding it after this one ends.
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return;
  // LOCK_NB makes a taken lock fail at once instead of waiting. Held() is then false, just as when
  // the file cannot be opened.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0)
    ::close(fd_); // closing lets go of the lock
}

} // namespace platform
