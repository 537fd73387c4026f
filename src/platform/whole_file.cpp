#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/steps.h"

namespace platform {
namespace {

// The mode a new file gets: what an ordinary create would give under the
// process's umask. Read once; the umask is put straight back.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// Gives the file open as `fd` the owner, group and mode of the file `old` it replaces. The owner
// and group are given where the process may give them (the owner by the system's administrator
// only); a group that cannot be given takes its permissions along, so that a file kept for one
// group opens to no other.
void TakeOwnerAndMode(int fd, const struct stat &old) {
  mode_t mode = old.st_mode & 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_gid != old.st_gid)
      mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
  }
  ::fchmod(fd, mode); // after the owner: a change of owner clears the set-id bits
}

// The six letters or digits that mkostemp puts in place of its six X.
constexpr int kMarkLength = 6;
bool IsMark(const QByteArray &mark) {
  return mark.size() == kMarkLength && std::all_of(mark.begin(), mark.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// The writer's temporary name of a target named `leaf` is "." + leaf + "." + the mark.
bool IsTemporaryNameOf(const QByteArray &name, const QByteArray &leaf) {
  return name.size() == leaf.size() + 2 + kMarkLength && name.startsWith('.') &&
         name.mid(1, leaf.size()) == leaf && name[leaf.size() + 1] == '.' &&
         IsMark(name.right(kMarkLength));
}

// Where RenameTogether keeps the old file of the move from `from` until every new file is in place.
QString KeptCopyOf(const QString &from) { return from + QStringLiteral(".old"); }

} // namespace

void SyncFolder(const QString &folder) {
  const int dir = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return;
  ::fsync(dir); // best effort: the rename itself has already been made
  ::close(dir);
}

bool MakeNewFile(const QString &path, const QByteArray &bytes) {
  const int fd =
      ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  bool made = true;
  for (qsizetype done = 0; made && done < bytes.size();) {
    const ssize_t n =
        ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    made = n > 0;
    done += n > 0 ? n : 0;
  }
  made = made && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !made) {
    ::unlink(Native(path).constData());
    return false;
  }
  SyncFolder(QFileInfo(path).absolutePath());
  return true;
}

WholeFile::WholeFile(const QString &target, Naming naming, Links links, const QString &modeOf)
    : target_(naming == Naming::kRealPath ? target : RealPath(target)) {
  if (links == Links::kFollow) {
    const std::optional<QString> real = WriteTarget(target_);
    if (!real)
      return; // no file to write: the writer stays closed and its commit fails
    target_ = *real;
  }
  const QFileInfo info(target_);
  if (info.fileName().isEmpty())
    return;
  // The temporary file is named after the target where the name leaves room for the mark and,
  // later, the ".old" of a kept copy; a longer name gets the mark alone.
  const QByteArray leaf = Native(info.fileName());
  const QByteArray mark = '.' + QByteArray(kMarkLength, 'X');
  const bool roomy = 1 + leaf.size() + mark.size() + 4 <= NAME_MAX;
  if (roomy)
    RemoveLeftTemporaries(target_);
  QByteArray pattern = Native(info.absolutePath()) + '/' +
                       (roomy ? '.' + leaf + mark : QByteArray(".kirevo") + mark);
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0)
    return;
  temp_ = QFile::decodeName(pattern);
  struct stat old {};
  const QString &becomes = modeOf.isEmpty() ? target_ : modeOf;
  if (::stat(Native(becomes).constData(), &old) == 0 && S_ISREG(old.st_mode))
    TakeOwnerAndMode(fd_, old);
  else
    ::fchmod(fd_, NewFileMode());
  ReachStep(kStepTemporaryMade, temp_);
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

WholeFile::~WholeFile() { Discard(); }

qint64 WholeFile::writeData(const char *data, qint64 size) {
  if (!Healthy())
    return -1;
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      failed_ = true; // a full disk, a size limit or an I/O error
      return -1;
    }
    done += n;
  }
  return done;
}

bool WholeFile::WriteAll(const char *data, qint64 size) {
  if (!Healthy())
    return false; // also keeps QIODevice from warning about a writer that never opened
  return size == 0 || write(data, size) == size;
}

bool WholeFile::WriteAll(const QByteArray &bytes) {
  return WriteAll(bytes.constData(), bytes.size());
}

bool WholeFile::Commit() {
  const bool whole = Healthy() && ::fsync(fd_) == 0;
  const bool closed = fd_ >= 0 && ::close(fd_) == 0;
  fd_ = -1;
  QIODevice::close();
  if (!whole || !closed || ::rename(Native(temp_).constData(), Native(target_).constData()) != 0) {
    Discard();
    return false;
  }
  temp_.clear();
  SyncFolder(QFileInfo(target_).absolutePath());
  return true;
}

void WholeFile::Discard() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (isOpen())
    QIODevice::close();
  if (!temp_.isEmpty())
    ::unlink(Native(temp_).constData());
  temp_.clear();
}

bool WriteFileWhole(const QString &path, const QByteArray &bytes, WholeFile::Links links,
                    const QString &modeOf) {
  WholeFile file(path, WholeFile::Naming::kProgramPath, links, modeOf);
  return file.WriteAll(bytes) && file.Commit();
}

bool WriteImageWhole(const QString &path, const QImage &image, const char *format, int quality,
                     const QString &modeOf) {
  if (image.isNull())
    return false;
  WholeFile file(path, WholeFile::Naming::kProgramPath, WholeFile::Links::kFollow, modeOf);
  if (!file.isOpen())
    return false;
  QImageWriter writer(&file, format);
  if (quality >= 0)
    writer.setQuality(quality);
  return writer.write(image) && file.Commit();
}

bool IsTemporaryName(const QString &name) {
  const QByteArray bytes = Native(name);
  return bytes.size() > 2 + kMarkLength &&
         IsTemporaryNameOf(bytes, bytes.mid(1, bytes.size() - 2 - kMarkLength));
}

bool RemoveLeftover(const QString &path) {
  const QByteArray name = Native(path);
  struct stat seen {};
  if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid())
    return false;
  return ::unlink(name.constData()) == 0;
}

void RemoveLeftTemporaries(const QString &target) {
  const QFileInfo info(target);
  const QByteArray folder = Native(info.absolutePath());
  const QByteArray leaf = Native(info.fileName());
  DIR *dir = ::opendir(folder.constData());
  if (dir == nullptr)
    return;
  std::vector<QByteArray> left;
  while (const dirent *entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (IsTemporaryNameOf(name, leaf))
      left.push_back(folder + '/' + name);
  }
  ::closedir(dir);
  for (const QByteArray &path : left)
    RemoveLeftover(QFile::decodeName(path));
}

void RemoveLeftMove(const QString &from) {
  RemoveLeftTemporaries(from);
  RemoveLeftover(from);
  RemoveLeftover(KeptCopyOf(from));
}

bool RenameTogether(const std::vector<FileMove> &moves) {
  // A target that is a symbolic link stays one: the file it finally names is replaced. Where a
  // target names no file that may be written, nothing is renamed.
  std::vector<FileMove> over;
  for (const FileMove &m : moves) {
    const std::optional<QString> real = WriteTarget(m.to);
    if (!real)
      return false;
    over.push_back({m.from, *real});
  }
  // Keep each old file under a second name until every new one is in place.
  std::vector<QString> kept;
  bool ok = true;
  for (const FileMove &m : over) {
    QString backup;
    if (QFileInfo(m.to).isFile()) {
      // Beside the new file, whose hidden temporary name leaves room for the mark.
      backup = KeptCopyOf(m.from);
      ::unlink(Native(backup).constData());
      if (::link(Native(m.to).constData(), Native(backup).constData()) != 0 &&
          !CopyFile(m.to, backup)) {
        ok = false;
        break;
      }
    }
    kept.push_back(backup);
  }
  if (ok)
    ReachStep(kStepOldFilesKept);
  // Each new file takes the owner and mode of the file it replaces.
  for (size_t i = 0; ok && i < over.size(); ++i) {
    struct stat old {};
    if (::stat(Native(over[i].to).constData(), &old) != 0 || !S_ISREG(old.st_mode))
      continue;
    const int fd = ::open(Native(over[i].from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      TakeOwnerAndMode(fd, old);
      ::close(fd);
    }
  }
  size_t replaced = 0;
  if (ok) {
    for (; replaced < over.size(); ++replaced) {
      if (::rename(Native(over[replaced].from).constData(),
                   Native(over[replaced].to).constData()) != 0) {
        ok = false;
        break;
      }
      ReachStep(kStepRenamed, over[replaced].to);
    }
  }
  if (!ok) {
    // Put back what was replaced: the old file where there was one, nothing where there was none.
    for (size_t i = 0; i < replaced; ++i) {
      const QByteArray target = Native(over[i].to);
      if (kept[i].isEmpty())
        ::unlink(target.constData());
      else
        ::rename(Native(kept[i]).constData(), target.constData());
    }
  }
  for (const QString &backup : kept)
    if (!backup.isEmpty())
      ::unlink(Native(backup).constData());
  if (ok)
    for (const FileMove &m : over)
      SyncFolder(QFileInfo(m.to).absolutePath());
  return ok;
}

} // namespace platform
