#include "updater/update_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace updater {

namespace {

// The name a new file is written under before it replaces target.
QString StagingName(const QString &target) { return target + QLatin1String(".kirevo_update-new"); }

// Copies source to the staging name of target; the staging file when made, else empty.
QString Stage(const QString &source, const QString &target) {
  const QString staging = StagingName(target);
  QFile::remove(staging);
  if (!QFileInfo(source).isFile() || !QFile::copy(source, staging)) {
    QFile::remove(staging);
    return QString();
  }
  return staging;
}

// Renames the staging file over target, replacing it in one step.
bool Commit(const QString &staging, const QString &target) {
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(QFile::encodeName(staging).toStdString()),
                          std::filesystem::path(QFile::encodeName(target).toStdString()), error);
  if (error)
    QFile::remove(staging);
  return !error;
}

void CopyTree(const QString &source, const QString &target, bool failIfExists,
              const QString &outerTarget) {
  CreateFolder(target);
  const QFileInfoList entries = QDir(source).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &entry : entries) {
    if (entry.isSymLink())
      continue;
    const QString to = ChildPath(target, entry.fileName());
    if (entry.isDir()) {
      // A target inside the source would otherwise be copied into itself without end.
      if (entry.canonicalFilePath() == outerTarget)
        continue;
      CopyTree(entry.filePath(), to, failIfExists, outerTarget);
    } else if (entry.isFile()) {
      CopyFileReplacing(entry.filePath(), to, failIfExists);
    }
  }
}

} // namespace

bool FolderExists(const QString &path) {
  if (path.isEmpty())
    return false;
  const QFileInfo info(path);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

bool CreateFolder(const QString &path) {
  QDir().mkpath(path);
  return true;
}

QString ChildPath(const QString &folder, const QString &name) {
  const QString exact = folder + QLatin1Char('/') + name;
  if (QFileInfo::exists(exact))
    return exact;
  const QStringList entries = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString &entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return folder + QLatin1Char('/') + entry;
  return exact;
}

bool CopyFileReplacing(const QString &source, const QString &target, bool failIfExists) {
  if (failIfExists && QFileInfo::exists(target))
    return false;
  const QString staging = Stage(source, target);
  return !staging.isEmpty() && Commit(staging, target);
}

bool CopyFolderTree(const QString &source, const QString &target, bool failIfExists) {
  CreateFolder(target);
  CopyTree(source, target, failIfExists, QFileInfo(target).canonicalFilePath());
  return true;
}

QString ReplaceFilesTogether(const QStringList &sources, const QStringList &targets) {
  QStringList staged;
  const auto dropStaged = [&staged] {
    for (const QString &s : staged)
      QFile::remove(s);
  };
  for (qsizetype i = 0; i < sources.size(); ++i) {
    // A folder in the way could not be renamed over: refuse before anything is replaced.
    if (QFileInfo::exists(targets[i]) && !QFileInfo(targets[i]).isFile()) {
      dropStaged();
      return targets[i];
    }
    const QString s = Stage(sources[i], targets[i]);
    if (s.isEmpty()) {
      dropStaged();
      return QFileInfo(sources[i]).isFile() ? targets[i] : sources[i];
    }
    staged << s;
  }
  for (qsizetype i = 0; i < targets.size(); ++i) {
    if (!Commit(staged[i], targets[i])) {
      for (qsizetype j = i + 1; j < staged.size(); ++j)
        QFile::remove(staged[j]);
      return targets[i];
    }
  }
  return QString();
}

} // namespace updater
