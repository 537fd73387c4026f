#include "platform/whole_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "platform/file_writes.h"
#include "platform/files.h"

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

void SyncFolder(const QString &folder) {
  const int dir = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return;
  ::fsync(dir); // best effort: the rename itself has already been made
  ::close(dir);
}

} // namespace

WholeFile::WholeFile(const QString &target, Naming naming, Links links)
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
  const QByteArray mark = ".XXXXXX";
  const bool roomy = 1 + leaf.size() + mark.size() + 4 <= NAME_MAX;
  QByteArray pattern = Native(info.absolutePath()) + '/' +
                       (roomy ? '.' + leaf + mark : QByteArray(".kirevo") + mark);
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0)
    return;
  temp_ = QFile::decodeName(pattern);
  struct stat old {};
  const mode_t mode = ::stat(Native(target_).constData(), &old) == 0 && S_ISREG(old.st_mode)
                          ? (old.st_mode & 07777)
                          : NewFileMode();
  ::fchmod(fd_, mode);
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

bool WriteFileWhole(const QString &path, const QByteArray &bytes, WholeFile::Links links) {
  WholeFile file(path, WholeFile::Naming::kProgramPath, links);
  return file.WriteAll(bytes) && file.Commit();
}

bool WriteImageWhole(const QString &path, const QImage &image, const char *format, int quality) {
  if (image.isNull())
    return false;
  WholeFile file(path);
  if (!file.isOpen())
    return false;
  QImageWriter writer(&file, format);
  if (quality >= 0)
    writer.setQuality(quality);
  return writer.write(image) && file.Commit();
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
      backup = m.from + QStringLiteral(".old");
      ::unlink(Native(backup).constData());
      if (::link(Native(m.to).constData(), Native(backup).constData()) != 0 &&
          !CopyFile(m.to, backup)) {
        ok = false;
        break;
      }
    }
    kept.push_back(backup);
  }
  size_t replaced = 0;
  if (ok) {
    for (; replaced < over.size(); ++replaced) {
      if (::rename(Native(over[replaced].from).constData(),
                   Native(over[replaced].to).constData()) != 0) {
        ok = false;
        break;
      }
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
