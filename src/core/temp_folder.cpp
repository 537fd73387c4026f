#include "core/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace {
// The user's temporary folder, made when missing, when it is a real folder of the user's own,
// inside folders of the user's own, and then readable by the user alone; else empty.
QString UserTempFolder() {
  const QString folder = platform::UsersOwnCacheFolder(QStringLiteral("temp"));
  if (folder.isEmpty())
    return QString();
  struct stat st;
  if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid())
    return QString();
  if ((st.st_mode & 07777) != S_IRWXU && ::chmod(QFile::encodeName(folder).constData(), S_IRWXU))
    return QString();
  return folder;
}

// The temporary folder as a real folder, not a link, or empty.
QString OwnTempFolder(const QString &appPath) {
  const QFileInfo info(TempFolderOf(appPath));
  if (info.isSymLink() || !info.isDir())
    return QString();
  return info.absoluteFilePath();
}

// A file the reset may delete: a regular file reached without following a link, neither
// hidden nor marked as a system file.
bool IsDeletable(const QString &path, const QString &name) {
  if (name.startsWith(QLatin1Char('.')))
    return false;
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  const int attributes = platform::GetAttributes(path);
  return attributes >= 0 && (attributes & (platform::kAttrHidden | platform::kAttrSystem)) == 0;
}

// A temporary file of the program's own writer, which only a writer stopped half-way leaves
// behind. Its name is hidden, so the deletion of the ordinary files passes it by; a file marked
// as a system file is no writer's.
bool IsLeftTemporary(const QString &path, const QString &name) {
  if (!platform::IsTemporaryName(name))
    return false;
  const int attributes = platform::GetAttributes(path);
  return attributes >= 0 && (attributes & platform::kAttrSystem) == 0;
}

// Copies `source` over `target`, replacing a file (or a link, never its target) there. The
// copy is written whole beside the target and renamed over it, so a failed copy leaves the old
// file.
bool CopyOver(const QString &source, const QString &target) {
  const QFileInfo t(target);
  if (t.isSymLink()) {
    // The link itself is replaced by the copy, whatever it points to.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
      return false;
    const QByteArray bytes = in.readAll();
    return in.error() == QFileDevice::NoError &&
           platform::WriteFileWhole(target, bytes, platform::WholeFile::Links::kReplace);
  }
  if (t.exists()) {
    if (t.isDir())
      return false;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
  }
  return platform::CopyFile(source, target);
}
} // namespace

QString TempFolderOf(const QString &appPath) {
  const QString installed = appPath + QStringLiteral("/temp");
  if (!QFileInfo(installed).isDir() || platform::FolderWritable(installed))
    return installed;
  const QString own = UserTempFolder();
  return own.isEmpty() ? installed : own;
}

QString UnusableTempFolder(const QString &appPath, const QString &temp) {
  const QString folder = QDir::cleanPath(temp);
  if (platform::FolderWritable(folder))
    return QString();
  // The installation's own folder stands in only because the user's could not be used: that is
  // the folder to name, the one the program would have written.
  const QString installed = appPath + QStringLiteral("/temp");
  if (folder == QDir::cleanPath(installed) && QFileInfo(installed).isDir())
    return QDir::cleanPath(QFileInfo(platform::UserCacheFolder()).absoluteFilePath()) +
           QStringLiteral("/kirevo/temp");
  return folder;
}

QString SystemPatternListPath(const QString &appPath) {
  return platform::RealPath(appPath + QStringLiteral("/moyou/system.ttx"));
}

bool CopyPlaceholder(const QString &appPath) {
  const QString temp = OwnTempFolder(appPath);
  if (temp.isEmpty())
    return false;
  return CopyOver(SystemPatternListPath(appPath), temp + QStringLiteral("/dontdel.bmp"));
}

int ResetTempFolder(const QString &appPath) {
  const QString temp = OwnTempFolder(appPath);
  if (temp.isEmpty())
    return 0;
  // The system list is copied in first, as the program always has; the deletion below
  // takes it away again with the rest.
  CopyOver(SystemPatternListPath(appPath), temp + QStringLiteral("/system.ttx"));
  const QStringList names =
      QDir(temp).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  int deleted = 0;
  for (const QString &name : names) {
    const QString path = temp + QLatin1Char('/') + name;
    if (IsLeftTemporary(path, name)) {
      if (platform::RemoveLeftover(path))
        ++deleted;
      continue;
    }
    if (!IsDeletable(path, name))
      continue;
    platform::SetAttributes(path, platform::kAttrNormal);
    if (QFile::remove(path))
      ++deleted;
  }
  CopyPlaceholder(appPath);
  return deleted;
}

bool MakeTempFolderPrivate(const QString &folder) {
  // Without a trailing "/", which would have the system follow a link at the end.
  const int fd = ::open(QFile::encodeName(QDir::cleanPath(folder)).constData(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st {};
  const bool closed = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
                      ((st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 07700) == 0);
  ::close(fd);
  return closed;
}
