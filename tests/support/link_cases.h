// Targets that are symbolic links, as users keep files in another folder through one: a save
// through such a link writes the file the links finally name, and the links stay as they were.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

enum class LinkKind { kSameFolder, kOtherFolder, kChain, kDangling };

struct LinkCase {
  const char *what;
  LinkKind kind;
};

inline constexpr LinkCase kLinkCases[] = {
    {"a link to a file in its own folder", LinkKind::kSameFolder},
    {"a link to a file in another folder", LinkKind::kOtherFolder},
    {"a chain of two links", LinkKind::kChain},
    {"a link to a missing file", LinkKind::kDangling},
};

// A link laid at `at` as the case says, to a file that holds `old` (none for a dangling
// link): "real-" and the link's name beside the link, or the link's name in `other`, through a
// second link "via-" and the name in `other` for a chain. Relative link texts are read against
// the folder of the link that holds them.
struct LaidLink {
  LinkKind kind;
  QString link;                                   // the name a save writes through
  QString file;                                   // the file the links finally name
  std::vector<std::pair<QString, QString>> links; // each link of the chain and its text

  LaidLink(const LinkCase &c, const QString &at, const QString &other, const QByteArray &old)
      : kind(c.kind), link(at) {
    const QString name = QFileInfo(at).fileName();
    const QString folder = QFileInfo(at).absolutePath();
    QDir().mkpath(folder);
    QDir().mkpath(other);
    switch (c.kind) {
    case LinkKind::kSameFolder:
      file = folder + QStringLiteral("/real-") + name;
      links = {{at, QStringLiteral("real-") + name}};
      break;
    case LinkKind::kOtherFolder:
      file = other + QLatin1Char('/') + name;
      links = {{at, file}};
      break;
    case LinkKind::kChain:
      file = other + QLatin1Char('/') + name;
      links = {{at, other + QStringLiteral("/via-") + name},
               {other + QStringLiteral("/via-") + name, name}};
      break;
    case LinkKind::kDangling:
      file = other + QLatin1Char('/') + name;
      links = {{at, QDir(folder).relativeFilePath(file)}};
      break;
    }
    if (c.kind != LinkKind::kDangling) {
      QFile f(file);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
      f.write(old);
    }
    for (const auto &[path, text] : links)
      EXPECT_TRUE(QFile::link(text, path)) << path.toStdString();
  }

  // Every link is still a link with its own text, and the file it finally names is a file.
  void ExpectKept() const {
    for (const auto &[path, text] : links) {
      EXPECT_TRUE(QFileInfo(path).isSymLink()) << path.toStdString() << " is no longer a link";
      const QByteArray native = QFile::encodeName(path);
      char buf[4096];
      const ssize_t n = ::readlink(native.constData(), buf, sizeof buf);
      EXPECT_EQ(QFile::decodeName(QByteArray(buf, n > 0 ? int(n) : 0)).toStdString(),
                text.toStdString())
          << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_FALSE(QFileInfo(file).isSymLink()) << file.toStdString();
  }

  // What the save adds to the folders: the file, when the link named a missing one.
  QStringList Made() const {
    return kind == LinkKind::kDangling ? QStringList{file} : QStringList{};
  }
};

// Every entry of the folders, hidden ones and links included, as full paths, so a temporary file
// left beside a link or beside the file it names shows.
inline QStringList EntriesOf(const QStringList &folders) {
  QStringList all;
  for (const QString &folder : folders)
    for (const QString &name : QDir(folder).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
      all << folder + QLatin1Char('/') + name;
  return all;
}

// Paths sorted, one a line, as a failed comparison shows them.
inline std::string Listing(QStringList paths) {
  paths.sort();
  return paths.join(QLatin1Char('\n')).toStdString();
}

// A link planted in a folder that others may write to, as the system's temporary folder is,
// leading to a file of the user who saves. A writer follows it only where the system's rule for
// such folders lets an open() follow it. The tests run as root, so the folder and the links are
// given to other users.
enum class Planted { kFileLink, kFolderLink };

inline constexpr uid_t kFolderOwner = 1001; // owns the shared folder
inline constexpr uid_t kPlanter = 1002;     // another user, who plants links there
inline constexpr int kSaver = -1;           // the user who saves (the effective user)

struct PlantedCase {
  const char *what;
  mode_t folderMode;
  int linkOwner; // a user id, or kSaver
  Planted planted;
  bool followed;
};

inline constexpr PlantedCase kPlantedCases[] = {
    {"another user's link in a shared folder", 01777, kPlanter, Planted::kFileLink, false},
    {"another user's link to a folder on the way, in a shared folder", 01777, kPlanter,
     Planted::kFolderLink, false},
    {"the saving user's own link in a shared folder", 01777, kSaver, Planted::kFileLink, true},
    {"the folder owner's link, in a shared folder the saving user does not own", 01777,
     kFolderOwner, Planted::kFileLink, true},
    {"another user's link in a folder that is writable by all but not sticky", 0777, kPlanter,
     Planted::kFileLink, true},
    {"another user's link in a sticky folder only its owner writes", 01755, kPlanter,
     Planted::kFileLink, true},
};

// Lays the case out below `root`: the shared folder "shared", owned by kFolderOwner, and the
// saving user's folder "yours" with the file `name` holding `old`; the link is "shared/`name`"
// to that file, or "shared/docs" to the saving user's folder. `path` is the name written.
struct PlantedLink {
  QString shared, yours, link, text, file, path;
  uid_t owner;
  QStringList before;

  PlantedLink(const PlantedCase &c, const QString &root, const QString &name, const QByteArray &old)
      : shared(root + QStringLiteral("/shared")), yours(root + QStringLiteral("/yours")),
        file(yours + QLatin1Char('/') + name),
        owner(c.linkOwner == kSaver ? ::geteuid() : static_cast<uid_t>(c.linkOwner)) {
    QDir().mkpath(shared);
    QDir().mkpath(yours);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(old);
    f.close();
    if (c.planted == Planted::kFileLink) {
      link = shared + QLatin1Char('/') + name;
      text = QStringLiteral("../yours/") + name;
      path = link;
    } else {
      link = shared + QStringLiteral("/docs");
      text = QStringLiteral("../yours");
      path = link + QLatin1Char('/') + name;
    }
    EXPECT_TRUE(QFile::link(text, link)) << link.toStdString();
    EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), owner, static_cast<gid_t>(-1)), 0);
    const QByteArray folder = QFile::encodeName(shared);
    EXPECT_EQ(::chown(folder.constData(), kFolderOwner, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(::chmod(folder.constData(), c.folderMode), 0);
    before = EntriesOf({shared, yours});
  }

  // The link is as it was planted, the saving user's file holds `bytes`, and no file came or
  // went in either folder.
  void ExpectFileHolds(const QByteArray &bytes) const {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.toStdString() << " is no longer a link";
    EXPECT_EQ(st.st_uid, owner);
    char buf[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buf, sizeof buf);
    EXPECT_EQ(QByteArray(buf, n > 0 ? int(n) : 0), QFile::encodeName(text));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(Listing(EntriesOf({shared, yours})), Listing(before));
  }
};

} // namespace testsupport
