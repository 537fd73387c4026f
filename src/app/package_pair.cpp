#include "app/package_pair.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <vector>

#include "platform/file_writes.h"
#include "platform/files.h"
#include "platform/steps.h"
#include "platform/whole_file.h"

namespace {

// The hidden name a save writes the new file under, beside `real`, the file it replaces.
QString PartBeside(const QString &real) {
  const QFileInfo info(real);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// A file the save made itself: a regular file of the user's own, reached without a link.
bool IsOwnFile(const QString &path) {
  struct stat st {};
  return ::lstat(platform::Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_uid == ::geteuid();
}

// What a file holds, told in a line a marker keeps: its size and its SHA-256 in hexadecimal.
// None for what is no regular file reached without a link, or cannot be read.
std::optional<QByteArray> FingerprintOf(const QString &path) {
  const int fd = ::open(platform::Native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  qint64 size = 0;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n < 0)
      continue;
    hash.addData(QByteArrayView(buffer, n));
    size += n;
  }
  ::close(fd);
  if (n < 0)
    return std::nullopt;
  return QByteArray::number(size) + ' ' + hash.result().toHex();
}

bool Holds(const QString &path, const QByteArray &fingerprint) {
  const std::optional<QByteArray> held = FingerprintOf(path);
  return held && *held == fingerprint;
}

// A new file under its hidden name that holds what the marker tells: the save made it.
bool HoldsNew(const QString &part, const QByteArray &fingerprint) {
  return IsOwnFile(part) && Holds(part, fingerprint);
}

// What a marker tells the replacement puts in place: the new archive and, for a pair, the new
// thumbnail, each as FingerprintOf gives it.
struct Told {
  QByteArray archive, thumbnail;
};

const QByteArray kToldArchive = "archive ";
const QByteArray kToldThumbnail = "thumbnail ";
// A marker is a few short lines; a bigger file is none of the program's.
constexpr qint64 kMostMarkerBytes = 512;

QByteArray MarkerText(const Told &told) {
  QByteArray text = kToldArchive + told.archive + '\n';
  if (!told.thumbnail.isEmpty())
    text += kToldThumbnail + told.thumbnail + '\n';
  return text;
}

// What the marker `path` tells, when it is a marker of the user's own that tells every file the
// replacement puts in place (the new thumbnail too, for a pair). A marker that tells less (an
// empty one, one cut short, one made by hand) proves nothing of what was moved in.
std::optional<Told> ReadMarker(const QString &path, bool withThumbnail) {
  if (!IsOwnFile(path) || QFileInfo(path).size() > kMostMarkerBytes)
    return std::nullopt;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  Told told;
  for (const QByteArray &line : f.readAll().split('\n')) {
    if (line.startsWith(kToldArchive))
      told.archive = line.mid(kToldArchive.size());
    else if (line.startsWith(kToldThumbnail))
      told.thumbnail = line.mid(kToldThumbnail.size());
  }
  if (told.archive.isEmpty() || (withThumbnail && told.thumbnail.isEmpty()))
    return std::nullopt;
  return told;
}

// The old thumbnail would show a model the new archive no longer holds.
void RemoveOldThumbnail(const PackagePair &pair) {
  if (platform::FileExists(pair.thumbnail))
    platform::DeleteFile(pair.thumbnail);
}

// Finishes the replacement the marker of `pair` tells of, forward: each new file it tells of that
// is still under its hidden name goes in place, and a thumbnail that is not the told one goes once
// the archive in place is the told one. Where neither the hidden archive nor the one in place is
// the told archive, the replacement moved nothing in: the pair stays as it is. False when a new
// file could not be put in place.
bool FinishReplacement(const PackagePair &pair, bool withThumbnail, const Told &told) {
  std::vector<platform::FileMove> moves;
  if (HoldsNew(pair.archivePart, told.archive))
    moves.push_back({pair.archivePart, pair.archive});
  else if (!Holds(pair.archiveReal, told.archive))
    return true;
  if (withThumbnail && HoldsNew(pair.thumbnailPart, told.thumbnail))
    moves.push_back({pair.thumbnailPart, pair.thumbnail});
  if (!moves.empty() && !platform::RenameTogether(moves))
    return false;
  if (!withThumbnail || !Holds(pair.thumbnailReal, told.thumbnail))
    RemoveOldThumbnail(pair);
  return true;
}

void RemoveMarkers(const PackagePair &pair) {
  for (const bool withThumbnail : {true, false})
    platform::RemoveLeftover(pair.Marker(withThumbnail));
  platform::SyncFolder(QFileInfo(pair.archivePart).absolutePath());
}

// The package (folder, stem, "+" and genre digit) whose save may have left a file named `name`
// in `folder`: a name the save makes beside an archive or a thumbnail (".NAME.part" and the names
// that follow it), or its writer's temporary ("..NAME.part." and six letters). Which of the
// package's names it really is, if any, the removal decides; a model whose name begins with a dot
// gives two candidates.
QStringList PackagesTold(const QString &folder, const QString &name) {
  static const QRegularExpression told(
      QStringLiteral("^(.+\\+[1-9A-F])\\.(?:jpg|lzh)\\.part(?:\\..*)?$"));
  QStringList packages;
  QString rest = name;
  for (int dots = 0; dots < 2 && rest.startsWith(QLatin1Char('.')); ++dots) {
    rest.remove(0, 1);
    const QRegularExpressionMatch m = told.match(rest);
    if (m.hasMatch())
      packages << folder + QLatin1Char('/') + m.captured(1);
  }
  return packages;
}

} // namespace

QString PackagePair::Marker(bool withThumbnail) const {
  return archivePart + (withThumbnail ? QStringLiteral(".pair") : QStringLiteral(".alone"));
}

std::optional<PackagePair> PairOf(const QString &archive, const QString &thumbnail) {
  const std::optional<QString> archiveReal = platform::WriteTarget(archive);
  const std::optional<QString> thumbnailReal = platform::WriteTarget(thumbnail);
  if (!archiveReal || !thumbnailReal)
    return std::nullopt;
  return PackagePair{archive,
                     thumbnail,
                     *archiveReal,
                     *thumbnailReal,
                     PartBeside(*archiveReal),
                     PartBeside(*thumbnailReal)};
}

bool BeginReplacing(const PackagePair &pair, bool withThumbnail) {
  Told told;
  const std::optional<QByteArray> archive = FingerprintOf(pair.archivePart);
  const std::optional<QByteArray> thumbnail =
      withThumbnail ? FingerprintOf(pair.thumbnailPart) : QByteArray();
  if (!archive || !thumbnail)
    return false;
  told.archive = *archive;
  told.thumbnail = *thumbnail;
  if (!platform::MakeNewFile(pair.Marker(withThumbnail), MarkerText(told)))
    return false;
  platform::ReachStep(kStepReplacing, pair.Marker(withThumbnail));
  return true;
}

bool ReplacePair(const PackagePair &pair, bool withThumbnail) {
  std::vector<platform::FileMove> moves{{pair.archivePart, pair.archive}};
  if (withThumbnail)
    moves.push_back({pair.thumbnailPart, pair.thumbnail});
  if (!platform::RenameTogether(moves)) {
    RemoveMarkers(pair); // nothing was replaced: the old pair stands
    return false;
  }
  if (!withThumbnail)
    RemoveOldThumbnail(pair);
  platform::ReachStep(kStepPairReplaced, pair.archive);
  RemoveMarkers(pair);
  return true;
}

bool PutPairRight(const PackagePair &pair) {
  for (const bool withThumbnail : {true, false}) {
    // The replacement had begun when its marker tells what it puts in place; a marker that tells
    // nothing is only removed.
    const std::optional<Told> told = ReadMarker(pair.Marker(withThumbnail), withThumbnail);
    if (told && !FinishReplacement(pair, withThumbnail, *told))
      return false;
  }
  platform::RemoveLeftMove(pair.archivePart);
  platform::RemoveLeftMove(pair.thumbnailPart);
  RemoveMarkers(pair);
  return true;
}

void ClearModelFolderLeftovers(const QString &appPath) {
  for (const char *name : {"original", "newmodel", "model"}) {
    const QString folder =
        QFileInfo(platform::RealPath(appPath + QLatin1Char('/') + QLatin1String(name)))
            .absoluteFilePath();
    if (!QFileInfo(folder).isDir())
      continue;
    QStringList packages;
    for (const QString &entry :
         QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
      packages << PackagesTold(folder, entry);
    packages.removeDuplicates();
    for (const QString &package : packages) {
      const std::optional<PackagePair> pair =
          PairOf(package + QStringLiteral(".lzh"), package + QStringLiteral(".jpg"));
      if (pair)
        PutPairRight(*pair);
    }
  }
}
