#include "app/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/file_names.h"

namespace {
QString TempDir(const QString& appPath) { return appPath + QStringLiteral("/temp"); }

// The temporary folder as a real folder of the installation, or empty.
QString OwnTempFolder(const QString& appPath) {
  const QFileInfo info(TempDir(appPath));
  if (info.isSymLink() || !info.isDir()) return QString();
  return info.absoluteFilePath();
}

// Copies `source` over `target`, replacing a file (or a link, never its target) there.
bool CopyOver(const QString& source, const QString& target) {
  const QFileInfo t(target);
  if (t.exists() || t.isSymLink()) {
    if (t.isDir() && !t.isSymLink()) return false;
    if (!QFile::remove(target)) return false;
  }
  return QFile::copy(source, target);
}
}  // namespace

QString SystemPatternListPath(const QString& appPath) {
  return ResolvePathCase(appPath + QStringLiteral("/moyou/system.ttx"));
}

bool CopyPlaceholder(const QString& appPath) {
  const QString temp = OwnTempFolder(appPath);
  if (temp.isEmpty()) return false;
  return CopyOver(SystemPatternListPath(appPath), temp + QStringLiteral("/dontdel.bmp"));
}

int ResetTempFolder(const QString& appPath) {
  const QString temp = OwnTempFolder(appPath);
  if (temp.isEmpty()) return 0;
  // The system list is copied in first, as the program always has; the listing below
  // takes it away again with the rest.
  CopyOver(SystemPatternListPath(appPath), temp + QStringLiteral("/system.ttx"));
  int deleted = 0;
  for (const QString& name : ListOrdinaryFiles(temp, QStringLiteral("*"))) {
    QFile file(temp + QLatin1Char('/') + name);
    file.setPermissions(file.permissions() | QFile::WriteOwner | QFile::ReadOwner);
    if (file.remove()) ++deleted;
  }
  CopyPlaceholder(appPath);
  return deleted;
}
