// What happens in folders while a test runs, seen by the system's own notices (inotify): every
// entry made, removed, renamed or written to there, also one that is gone again by the time a
// listing could be taken, as a temporary file is.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <map>

#include <gtest/gtest.h>

namespace testsupport {

class FolderWatch {
public:
  explicit FolderWatch(const QStringList &folders)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    for (const QString &folder : folders) {
      const int wd = ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                             IN_MODIFY | IN_ATTRIB | IN_ONLYDIR | IN_DONT_FOLLOW);
      EXPECT_GE(wd, 0) << folder.toStdString();
      folders_[wd] = folder;
    }
  }
  ~FolderWatch() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FolderWatch(const FolderWatch &) = delete;
  FolderWatch &operator=(const FolderWatch &) = delete;

  // What happened since the watch began or since the last call, in order: "CREATE", "DELETE",
  // "MOVED_FROM", "MOVED_TO", "MODIFY" or "ATTRIB", a blank, and the entry's full path.
  QStringList Events() {
    QStringList events;
    alignas(inotify_event) char buf[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0)
        break;
      for (ssize_t at = 0; at < n;) {
        const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        const char *what = (e->mask & IN_CREATE)       ? "CREATE"
                           : (e->mask & IN_DELETE)     ? "DELETE"
                           : (e->mask & IN_MOVED_FROM) ? "MOVED_FROM"
                           : (e->mask & IN_MOVED_TO)   ? "MOVED_TO"
                           : (e->mask & IN_MODIFY)     ? "MODIFY"
                           : (e->mask & IN_ATTRIB)     ? "ATTRIB"
                                                       : nullptr;
        if (what)
          events << QString::fromLatin1(what) + QLatin1Char(' ') + folders_[e->wd] +
                        QLatin1Char('/') + QFile::decodeName(e->len ? e->name : "");
      }
    }
    return events;
  }

  // The folders where anything happened since the watch began or since the last call.
  QStringList FoldersTouched() {
    QStringList touched;
    for (const QString &event : Events()) {
      const QString path = event.section(QLatin1Char(' '), 1);
      const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
      if (!touched.contains(folder))
        touched << folder;
    }
    return touched;
  }

private:
  int fd_;
  std::map<int, QString> folders_;
};

} // namespace testsupport
