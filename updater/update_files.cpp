#include "updater/update_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "src/platform/file_writes.h"

namespace updater {

namespace {

using platform::Native;

// Writes all of size bytes or fails (a full disk shows as a write that falls short).
bool WriteAll(int fd, const char *data, ssize_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= n;
  }
  return true;
}

// Copies source whole into a new hidden file beside target, with the source's permissions,
// flushed to the disk: its path, or empty (and nothing left behind) when any part failed.
QString Stage(const QString &source, const QString &target) {
  const QFileInfo to(target);
  if (!QFileInfo(source).isFile() || to.fileName().isEmpty())
    return QString();
  const int in = ::open(Native(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return QString();
  struct stat st {};
  // The staging file is named after the target where the name leaves room for the mark and,
  // later, the ".old" of a kept copy; a longer name gets the mark alone.
  const QByteArray leaf = Native(to.fileName());
  const QByteArray mark = ".kirevo_update-XXXXXX";
  const bool roomy = 1 + leaf.size() + mark.size() + 4 <= NAME_MAX;
  QByteArray name = Native(to.absolutePath()) + '/' + (roomy ? '.' + leaf : QByteArray()) + mark;
  const int out = ::fstat(in, &st) == 0 ? ::mkostemp(name.data(), O_CLOEXEC) : -1;
  bool ok = out >= 0 && ::fchmod(out, st.st_mode & 07777) == 0;
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(out, buf, n);
  }
  ok = ok && ::fsync(out) == 0;
  if (out >= 0)
    ok = ::close(out) == 0 && ok;
  ::close(in);
  if (out >= 0 && !ok)
    ::unlink(name.constData());
  return ok ? QFile::decodeName(name) : QString();
}

// Renames the staging file over target, replacing it in one step.
bool Commit(const QString &staging, const QString &target) {
  if (::rename(Native(staging).constData(), Native(target).constData()) == 0)
    return true;
  ::unlink(Native(staging).constData());
  return false;
}

void CopyTree(const QString &source, const QString &target, bool failIfExists,
              const QString &outerTarget) {
  CreateFolder(target);
  const QFileInfoList entries = QDir(source).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &entry : entries) {
    if (entry.isSymLink())
      continue;
    const QString to = ChildPath(target, entry.fileName());
    if (entry.isDir()) {
      // A target inside the source would otherwise be copied into itself without end.
      if (entry.canonicalFilePath() == outerTarget)
        continue;
      CopyTree(entry.filePath(), to, failIfExists, outerTarget);
    } else if (entry.isFile()) {
      CopyFileReplacing(entry.filePath(), to, failIfExists);
    }
  }
}

// A path as the manifest or the caller gives it, made absolute and clean, as the link walk of
// platform::WriteTarget and platform::MakeFolders takes it.
QString AbsoluteClean(const QString &path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file that writing `path` replaces, its links followed (platform::WriteTarget).
std::optional<QString> WriteTargetOf(const QString &path) {
  return platform::WriteTarget(AbsoluteClean(path));
}

} // namespace

bool FolderExists(const QString &path) {
  if (path.isEmpty())
    return false;
  const QFileInfo info(path);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

bool CreateFolder(const QString &path) {
  // Made under the same rule for links as every file the updater writes, so that no folder is
  // made through a link the writer would refuse.
  platform::MakeFolders(AbsoluteClean(path));
  return true;
}

QString ChildPath(const QString &folder, const QString &name) {
  const QString exact = folder + QLatin1Char('/') + name;
  if (platform::IsEntry(exact)) // a link that names no file included
    return exact;
  const QStringList entries = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString &entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return folder + QLatin1Char('/') + entry;
  return exact;
}

bool CopyFileReplacing(const QString &source, const QString &target, bool failIfExists) {
  if (failIfExists && QFileInfo::exists(target))
    return false;
  const std::optional<QString> real = WriteTargetOf(target);
  if (!real)
    return false;
  const QString staging = Stage(source, *real);
  return !staging.isEmpty() && Commit(staging, *real);
}

bool CopyFolderTree(const QString &source, const QString &target, bool failIfExists) {
  CreateFolder(target);
  CopyTree(source, target, failIfExists, QFileInfo(target).canonicalFilePath());
  return true;
}

QString ReplaceFilesTogether(const QStringList &sources, const QStringList &names) {
  // A target that is a symbolic link stays one: the file it finally names is replaced. The
  // names as given are the ones reported.
  QStringList targets;
  for (const QString &name : names) {
    const std::optional<QString> real = WriteTargetOf(name);
    if (!real)
      return name; // no file that may be written: refused before anything is copied
    targets << *real;
  }
  // Two sources for one file would leave it holding whichever came last.
  for (qsizetype i = 0; i < targets.size(); ++i)
    for (qsizetype j = 0; j < i; ++j)
      if (targets[i].compare(targets[j], Qt::CaseInsensitive) == 0)
        return names[i];
  QStringList staged;
  const auto dropStaged = [&staged] {
    for (const QString &s : staged)
      ::unlink(Native(s).constData());
  };
  for (qsizetype i = 0; i < sources.size(); ++i) {
    // A folder in the way could not be renamed over: refuse before anything is replaced.
    if (QFileInfo::exists(targets[i]) && !QFileInfo(targets[i]).isFile()) {
      dropStaged();
      return names[i];
    }
    const QString s = Stage(sources[i], targets[i]);
    if (s.isEmpty()) {
      dropStaged();
      return QFileInfo(sources[i]).isFile() ? names[i] : sources[i];
    }
    staged << s;
  }
  // The old files stay reachable under a second name until every new one is in place, so a
  // rename that still fails can be undone.
  QStringList kept;
  QString failed;
  for (qsizetype i = 0; i < targets.size() && failed.isEmpty(); ++i) {
    QString backup;
    if (QFileInfo(targets[i]).isFile()) {
      backup = staged[i] + QStringLiteral(".old");
      if (::link(Native(targets[i]).constData(), Native(backup).constData()) != 0)
        failed = names[i];
    }
    kept << backup;
  }
  qsizetype replaced = 0;
  while (failed.isEmpty() && replaced < targets.size()) {
    if (::rename(Native(staged[replaced]).constData(), Native(targets[replaced]).constData()) != 0)
      failed = names[replaced];
    else
      ++replaced;
  }
  if (!failed.isEmpty()) {
    for (qsizetype i = 0; i < replaced; ++i) {
      if (kept[i].isEmpty())
        ::unlink(Native(targets[i]).constData());
      else
        ::rename(Native(kept[i]).constData(), Native(targets[i]).constData());
    }
    dropStaged();
  }
  for (const QString &backup : kept)
    if (!backup.isEmpty())
      ::unlink(Native(backup).constData());
  return failed;
}

} // namespace updater
