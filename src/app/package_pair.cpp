#include "app/package_pair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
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

// The old thumbnail would show a model the new archive no longer holds.
void RemoveOldThumbnail(const PackagePair &pair) {
  if (platform::FileExists(pair.thumbnail))
    platform::DeleteFile(pair.thumbnail);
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
  if (!platform::MakeEmptyFile(pair.Marker(withThumbnail)))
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
    if (!IsOwnFile(pair.Marker(withThumbnail)))
      continue;
    // The replacement had begun: every new file still under its hidden name is whole.
    std::vector<platform::FileMove> moves;
    if (IsOwnFile(pair.archivePart))
      moves.push_back({pair.archivePart, pair.archive});
    if (withThumbnail && IsOwnFile(pair.thumbnailPart))
      moves.push_back({pair.thumbnailPart, pair.thumbnail});
    if (!moves.empty() && !platform::RenameTogether(moves))
      return false;
    if (!withThumbnail)
      RemoveOldThumbnail(pair);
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
