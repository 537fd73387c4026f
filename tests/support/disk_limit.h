// Ways to make a write fail as it does for a user, for tests that run as root (permissions
// stop nothing then).
#pragma once

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>

#include <gtest/gtest.h>

namespace testsupport {

// Lowers the largest file size this process may write, as a full disk does: a write past it
// falls short with EFBIG, since the test programs' main ignores SIGXFSZ as the programs' own
// main does (platform::FailWritesPastTheSizeLimit). Restored on leaving.
class DiskLimit {
public:
  explicit DiskLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~DiskLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  DiskLimit(const DiskLimit &) = delete;
  DiskLimit &operator=(const DiskLimit &) = delete;

private:
  rlimit saved_{};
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

// One writer of a table of writers that must leave the old file as it was when the write
// fails: `save` writes `target` through the program's own command, `failureShown` checks that
// the failure was reported the way its caller reports one (and not the success text).
struct FailingWriter {
  const char *what;
  QString target;
  rlim_t limit; // below the size of the new file
  std::function<void()> save;
  std::function<void()> failureShown;
};

// Runs the writer twice over an existing target: with the disk limit lowered, and with the
// target's folder replaced by a file. Each time the failure is shown, the old file (or the
// file standing for the folder) is byte for byte what it was, and no temporary file is left.
inline void ExpectFailedWritesKeepTheOldFile(const FailingWriter &w) {
  SCOPED_TRACE(w.what);
  const QString folder = QFileInfo(w.target).absolutePath();
  const auto entries = [&folder] {
    return QDir(folder).entryList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  };
  const auto read = [](const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  };
  const QByteArray old = QByteArray("the old file of ") + w.what;
  QDir().mkpath(folder);
  {
    QFile f(w.target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << w.target.toStdString();
    f.write(old);
  }
  const QStringList before = entries();
  {
    SCOPED_TRACE("the disk limit lowered below the new file's size");
    {
      DiskLimit limit(w.limit);
      w.save();
    }
    w.failureShown();
    EXPECT_EQ(read(w.target), old);
    EXPECT_EQ(entries(), before);
  }
  {
    SCOPED_TRACE("the target's folder replaced by a file");
    {
      FolderReplacedByFile gone(folder);
      w.save();
      EXPECT_EQ(read(folder), QByteArray("not a folder"));
      w.failureShown();
    }
    EXPECT_EQ(entries(), QStringList{});
  }
}

} // namespace testsupport
