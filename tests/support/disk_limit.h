// Ways to make a write fail as it does for a user, for tests that run as root (permissions
// stop nothing then).
#pragma once

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

// Lowers the largest file size this process may write, as a full disk does: a write past it
// falls short with EFBIG (SIGXFSZ is ignored while the limit holds). Restored on leaving.
class DiskLimit {
public:
  explicit DiskLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~DiskLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  DiskLimit(const DiskLimit &) = delete;
  DiskLimit &operator=(const DiskLimit &) = delete;

private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
};

// Replaces a folder by an ordinary file of the same name, so that nothing can be created in it.
// Put back (empty) on leaving.
class FolderReplacedByFile {
public:
  explicit FolderReplacedByFile(const QString &folder) : folder_(folder) {
    QDir(folder_).removeRecursively();
    QFile f(folder_);
    if (f.open(QIODevice::WriteOnly))
      f.write("not a folder");
  }
  ~FolderReplacedByFile() {
    QFile::remove(folder_);
    QDir().mkpath(folder_);
  }
  FolderReplacedByFile(const FolderReplacedByFile &) = delete;
  FolderReplacedByFile &operator=(const FolderReplacedByFile &) = delete;

private:
  QString folder_;
};

} // namespace testsupport
