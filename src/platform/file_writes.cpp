#include "file_writes.h" // the updater, which compiles this file too, has no "platform/" path

#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace platform {
namespace {

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

// The folder part and the name part of a path, split at its last separator.
QString FolderOf(const QString &path) {
  const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
  return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}
QString NameOf(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The folder with every link in it resolved, as the system resolves it; as written when it
// does not exist.
QString RealFolder(const QString &folder) {
  char real[PATH_MAX];
  if (::realpath(Native(folder).constData(), real) == nullptr)
    return folder;
  return QFile::decodeName(real);
}

} // namespace

void FailWritesPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

QString WriteTarget(const QString &path) {
  // As many links as the system itself follows before it gives up on a path.
  constexpr int kMostLinks = 40;
  QString current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat st {};
    if (::lstat(Native(current).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      // A relative link's text is read against the real folder of the link, and the file it
      // ends at is named in its real folder, so the temporary beside it lies where it lies.
      return hops == 0 ? current
                       : RealFolder(FolderOf(current)) + QLatin1Char('/') + NameOf(current);
    }
    char text[PATH_MAX];
    const ssize_t n = ::readlink(Native(current).constData(), text, sizeof text);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof text))
      return QString();
    const QString link = QFile::decodeName(QByteArray(text, n));
    current = link.startsWith(QLatin1Char('/'))
                  ? link
                  : RealFolder(FolderOf(current)) + QLatin1Char('/') + link;
  }
  return QString();
}

} // namespace platform
