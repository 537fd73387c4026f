#include "file_writes.h" // the updater, which compiles this file too, has no "platform/" path

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace platform {
namespace {

// As many links as the system itself follows before it gives up on a path.
constexpr int kMostLinks = 40;

// The system's rule for links in a shared folder: in a folder that is sticky and that others may
// write to, a link is followed only when it belongs to the user who follows it or to the
// folder's owner.
bool MayFollow(const struct stat &folder, const struct stat &link) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// A name still to walk, and whether it is a name of the path itself rather than of a link's text.
struct Ahead {
  QByteArray name;
  bool own;
};

// Puts the names of `path` in front of the names still to walk (kept last first). Empty names and
// "." stay in the walk though they name nothing: a name followed by one, as by any name, must be a
// folder, so that a text ending in "/" or "/." names a folder, as it does for the system.
void PutAhead(const QByteArray &path, bool own, std::vector<Ahead> &ahead) {
  const QList<QByteArray> names = path.split('/');
  for (auto name = names.crbegin(); name != names.crend(); ++name)
    ahead.push_back({*name, own});
}

// What the walk does with a folder of the path itself that is missing: the walk fails, or the
// folder is made there.
enum class MissingFolders { kFail, kMake };

// The real path that `path` (absolute and clean) names, every link on the way and at its end
// resolved, which need not exist yet; none where WriteTarget tells. With MissingFolders::kMake,
// each missing name of the path itself is made a folder, inside the folder the walk has reached:
// a missing name from a link's text is not made, as a folder is not made through a link to a
// missing one.
std::optional<QByteArray> Walk(const QString &path, MissingFolders missing) {
  Q_ASSERT(path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path);
  // The walk goes name by name over the path's bytes, as the system does: each link's text is
  // read against the folder that holds the link, with that folder's own links already resolved.
  std::vector<Ahead> ahead;
  PutAhead(Native(path), true, ahead);
  QByteArray real; // the folders walked so far, without links; empty for the root
  int links = 0;
  while (!ahead.empty()) {
    const Ahead step = ahead.back();
    ahead.pop_back();
    const QByteArray &name = step.name;
    if (name.isEmpty() || name == ".")
      continue;
    if (name == "..") {
      real.truncate(std::max<qsizetype>(real.lastIndexOf('/'), 0));
      continue;
    }
    const QByteArray next = real + '/' + name;
    struct stat entry {};
    bool there = ::lstat(next.constData(), &entry) == 0;
    if (!there && missing == MissingFolders::kMake && step.own) {
      // Made where the walk stands, so the folder is made where a write below it will go; one
      // that another process made meanwhile serves as well.
      there = (::mkdir(next.constData(), 0777) == 0 || errno == EEXIST) &&
              ::lstat(next.constData(), &entry) == 0;
    }
    if (!there || !S_ISLNK(entry.st_mode)) {
      // Only the last name may be missing; below a missing folder or a file nothing is written.
      if (!ahead.empty() && (!there || !S_ISDIR(entry.st_mode)))
        return std::nullopt;
      real = next;
      continue;
    }
    struct stat folder {};
    if (++links > kMostLinks || ::lstat(real.isEmpty() ? "/" : real.constData(), &folder) != 0 ||
        !MayFollow(folder, entry))
      return std::nullopt;
    QByteArray text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(next.constData(), text.data(), static_cast<size_t>(text.size()));
    if (n <= 0 || n >= text.size())
      return std::nullopt;
    text.truncate(n);
    if (text.startsWith('/'))
      real.clear();
    PutAhead(text, false, ahead);
  }
  if (real.isEmpty())
    real = "/";
  return real;
}

} // namespace

void FailWritesPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

bool IsEntry(const QString &path) {
  struct stat st {};
  return ::lstat(Native(path).constData(), &st) == 0;
}

std::optional<QString> WriteTarget(const QString &path) {
  const std::optional<QByteArray> real = Walk(path, MissingFolders::kFail);
  // A folder is no file to write, as an open() for writing refuses one: where the links end at
  // a folder, a temporary made beside it would be made in the folder above.
  struct stat st {};
  if (!real || (::stat(real->constData(), &st) == 0 && S_ISDIR(st.st_mode)))
    return std::nullopt;
  // Bytes that are no text decode to U+FFFD, which would name another file.
  const QString target = QFile::decodeName(*real);
  if (Native(target) != *real)
    return std::nullopt;
  return target;
}

bool MakeFolders(const QString &path) {
  const std::optional<QByteArray> real = Walk(path, MissingFolders::kMake);
  struct stat st {};
  return real && ::stat(real->constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString UsersOwnFolder(const QString &base, const QStringList &names, Missing missing) {
  const bool make = missing == Missing::kMake;
  const auto own = [](const QString &folder, bool linkAllowed) {
    struct stat st {};
    const QByteArray native = Native(folder);
    if (!linkAllowed && (::lstat(native.constData(), &st) != 0 || S_ISLNK(st.st_mode)))
      return false;
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  };
  QString folder = QDir::cleanPath(QFileInfo(base).absoluteFilePath());
  if ((make && !MakeFolders(folder)) || !own(folder, true))
    return QString();
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (names[i].isEmpty() || names[i] == QLatin1String(".") || names[i] == QLatin1String("..") ||
        names[i].contains(QLatin1Char('/')))
      return QString();
    folder += QLatin1Char('/') + names[i];
    if (make && !IsEntry(folder) && ::mkdir(Native(folder).constData(), S_IRWXU) != 0 &&
        errno != EEXIST)
      return QString();
    if (!own(folder, i + 1 < names.size()))
      return QString();
  }
  return folder;
}

} // namespace platform
