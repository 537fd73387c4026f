// Targets that are symbolic links, as users keep files in another folder through one: a save
// through such a link writes the file the links finally name, and the links stay as they were.
#pragma once

#include <unistd.h>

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

} // namespace testsupport
