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

#include "folder_watch.h" // the updater's tests name this folder "tests/support/"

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

// Links that name a folder where a file is to be written: a link whose chain of links ends at a
// folder, and a link whose text ends in "/" or "/." after its last name, which names a folder
// whatever that name is, as an open() takes it. A write through such a link fails before it
// writes anything, anywhere. Beside them, texts with a dot, a dot-dot or a doubled slash inside,
// which resolve as they always have.
struct FolderNameCase {
  const char *what;
  const char *text;    // the link's text, read against the link's folder
  const char *written; // the file a write through the link replaces, against the link's
                       // folder; none where the write fails
};

inline constexpr FolderNameCase kFolderNameCases[] = {
    {"a link to a folder", "../shelf", nullptr},
    {"a chain of links that ends at a folder", "to-shelf", nullptr},
    {"a link to its own folder", ".", nullptr},
    {"a link to the folder above its own", "..", nullptr},
    {"a link to a missing name followed by a slash", "made-by-slash/", nullptr},
    {"a link to a missing name followed by a slash and a dot", "made-by-slash/.", nullptr},
    {"a link to a file followed by a slash", "old.lzh/", nullptr},
    {"a link to a file followed by a slash and a dot", "old.lzh/.", nullptr},
    {"a link to a link to a file, followed by a slash", "to-old/", nullptr},
    {"a link to a folder followed by a slash", "../shelf/", nullptr},
    {"a dot inside the text", "./old.lzh", "old.lzh"},
    {"a dot-dot after a folder link inside the text", "to-shelf/../shelf/kept", "../shelf/kept"},
    {"a doubled slash inside the text", "..//shelf//kept", "../shelf/kept"},
};

// Lays the case out around `at`, the name written, which lies two folders or more below the
// test's own folder, so that the dot-dot of a link stays inside: beside it the file "old.lzh",
// the link "to-old" to it and the link "to-shelf" to "../shelf", a folder beside the link's folder
// holding the file "kept"; both files hold `old`. Every folder a write through the links could
// touch is watched from then on.
struct FolderNameLink {
  const FolderNameCase &c;
  QString link, folder, shelf, written;
  std::vector<std::pair<QString, QString>> links; // each link and its text
  QStringList folders;                            // the folders watched
  QStringList before;
  FolderWatch watch;

  FolderNameLink(const FolderNameCase &fc, const QString &at, const QByteArray &old,
                 const QStringList &alsoWatched = {})
      : c(fc), link(at), folder(QFileInfo(at).absolutePath()),
        shelf(QDir::cleanPath(folder + QStringLiteral("/../shelf"))),
        written(fc.written ? QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(fc.written))
                           : QString()),
        links{{folder + QStringLiteral("/to-old"), QStringLiteral("old.lzh")},
              {folder + QStringLiteral("/to-shelf"), QStringLiteral("../shelf")},
              {at, QString::fromUtf8(fc.text)}},
        folders(QStringList{QFileInfo(QFileInfo(folder).absolutePath()).absolutePath(),
                            QFileInfo(folder).absolutePath(), folder, shelf} +
                alsoWatched),
        before(Lay(old)), watch(folders) {}

  QStringList Lay(const QByteArray &old) {
    QDir().mkpath(folder);
    QDir().mkpath(shelf);
    for (const QString &file :
         {folder + QStringLiteral("/old.lzh"), shelf + QStringLiteral("/kept")}) {
      QFile f(file);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
      f.write(old);
    }
    for (const auto &[path, text] : links)
      EXPECT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(path).constData()),
                0)
          << path.toStdString();
    return Everything();
  }

  // Every entry of the folders around, with a file's bytes and a link's text.
  QStringList Everything() const {
    QStringList all;
    for (const QString &path : EntriesOf(folders)) {
      const QFileInfo info(path);
      char text[4096];
      const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
      if (n >= 0)
        all << path + QStringLiteral(" -> ") + QFile::decodeName(QByteArray(text, int(n)));
      else if (info.isFile()) {
        QFile f(path);
        all << path + QStringLiteral(": ") +
                   QString::fromLatin1((f.open(QIODevice::ReadOnly) ? f.readAll() : "?").toHex());
      } else
        all << path + QLatin1Char('/');
    }
    all.removeDuplicates();
    return all;
  }

  // After a write that returned `ok`: where the case names a file, the write succeeded, that file
  // holds `bytes` and nothing but its own folder saw a change; elsewhere the write failed and
  // nothing anywhere was made, renamed, removed or written to, not even for a moment. Every link
  // stays as it was.
  void ExpectWrite(bool ok, const QByteArray &bytes) {
    QStringList expected = before;
    if (written.isEmpty()) {
      EXPECT_FALSE(ok) << "the write went through";
      EXPECT_EQ(Listing(watch.Events()), "");
    } else {
      EXPECT_TRUE(ok) << "the write failed";
      const QString was = written + QStringLiteral(": ");
      for (QString &entry : expected)
        if (entry.startsWith(was))
          entry = was + QString::fromLatin1(bytes.toHex());
      EXPECT_EQ(Listing(watch.FoldersTouched()), QFileInfo(written).absolutePath().toStdString());
    }
    EXPECT_EQ(Listing(Everything()), Listing(expected));
  }
};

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
// to that file, or "shared/`folderLink`" to the saving user's folder. `path` is the name written.
struct PlantedLink {
  QString shared, yours, link, text, file, path;
  uid_t owner;
  QStringList before;

  PlantedLink(const PlantedCase &c, const QString &root, const QString &name, const QByteArray &old,
              const QString &folderLink = QStringLiteral("docs"))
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
      link = shared + QLatin1Char('/') + folderLink;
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
