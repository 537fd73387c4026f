/*
 * Finds out whether a path leads to an ordinary file, cuts base names out of paths and asks before
 * a file is replaced. CheckFileExists splits off the name, matches the folder to the disk through
 * ResolvePathCase, then lists by wildcard or looks up the single entry. Both routes end in
 * IsOrdinaryFile. GetBaseName works on the text alone and leaves its result in LastBaseName as
 * well.
 */
#include "app/file_names.h"

#include <sys/stat.h>

#include <QDir>
#include <QRegularExpression>

#include "app/app_state.h"
#include "app/messages.h"
#include "platform/dialogs.h"

QString LastBaseName;

namespace {
QString Normalised(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

bool HasWildcard(const QString& name) {
  return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// An ordinary file: a regular file reached without following a link, not hidden.
bool IsOrdinaryFile(const QString& path, const QString& name) {
  if (name.startsWith(QLatin1Char('.'))) return false;
  struct stat st;
  // lstat examines the link itself, so a symbolic link fails the S_ISREG test even when its target
  // is a regular file.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISREG(st.st_mode);
}

QRegularExpression WildcardRegex(QString pattern) {
  // "*.*" matches every name, with or without an extension.
  if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                pattern, QRegularExpression::UnanchoredWildcardConversion),
                            QRegularExpression::CaseInsensitiveOption);
}

// The entry of `folder` named `name` without regard to case (the exact name first).
QString FindEntryNoCase(const QString& folder, const QString& name) {
  // ResolvePathCase passes an empty folder for the first part of an absolute path, which stands
  // for the root.
  QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
  if (QFileInfo::exists(dir.filePath(name))) return name;
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return QString();
}
}  // namespace

QString ResolvePathCase(const QString& path) {
  const QString p = Normalised(path);
  const bool absolute = p.startsWith(QLatin1Char('/'));
  const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString done = absolute ? QString() : QStringLiteral(".");
  for (const QString& part : parts) {
    if (part == QLatin1String(".") || part == QLatin1String("..")) {
      done += QLatin1Char('/') + part;
      continue;
    }
    const QString found = FindEntryNoCase(done, part);
    // One part without a match gives back the whole path, changed only in its separators, and
    // never a half-resolved one.
    if (found.isEmpty()) return p;
    done += QLatin1Char('/') + found;
  }
  // Drops the "./" a relative path was started with: "Sub/a.txt" grew as "./sub/a.txt" and leaves
  // as "sub/a.txt". An empty path has nothing left here and is returned as it came.
  if (!absolute) done.remove(0, 2);
  return done.isEmpty() ? p : done;
}

QStringList ListOrdinaryFiles(const QString& folder, const QString& pattern, bool* failed) {
  if (failed) *failed = false;
  QDir dir(folder);
  // A missing folder is an empty result and not a failure; only an existing folder that cannot be
  // read sets `failed`.
  if (!dir.exists()) return {};
  if (!dir.isReadable()) {
    if (failed) *failed = true;
    return {};
  }
  const QRegularExpression re = WildcardRegex(pattern);
  QStringList out;
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : entries)
    if (re.match(name).hasMatch() && IsOrdinaryFile(dir.filePath(name), name)) out << name;
  return out;
}

int CheckFileExists(const QString& path) {
  if (path.isEmpty()) return -2;
  if (path.contains(QChar(0))) return -99;
  try {
    const QString p = Normalised(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    const QString name = slash >= 0 ? p.mid(slash + 1) : p;
    QString folder = slash >= 0 ? p.left(slash) : QStringLiteral(".");
    // For "/a.txt" the text before the slash is empty, so the root has to be named.
    if (slash == 0) folder = QStringLiteral("/");
    if (name.isEmpty()) return -1;
    folder = ResolvePathCase(folder);
    if (HasWildcard(name)) {
      bool failed = false;
      const QStringList found = ListOrdinaryFiles(folder, name, &failed);
      if (failed) return -99;
      return found.isEmpty() ? -1 : 0;
    }
    const QString entry = FindEntryNoCase(folder, name);
    if (entry.isEmpty()) return -1;
    return IsOrdinaryFile(QDir(folder).filePath(entry), entry) ? 0 : -1;
  } catch (...) {
    return -99;
  }
}

QString GetBaseName(const QString& path) {
  QString result;
  qsizetype sep = -1;
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (path[i] == QLatin1Char('\\') || path[i] == QLatin1Char('/')) {
      sep = i;
      break;
    }
  }
  if (sep >= 0) {
    // "/m/cat.v2.ttx" has its last separator at 2 and its last dot at 9, which gives "cat.v2". The
    // bare name "cat.v2.ttx" gives "cat".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > sep) result = path.mid(sep + 1, dot - sep - 1);
  } else {
    // A bare name: the text before its first "."; a name without one is kept whole.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    result = dot >= 0 ? path.left(dot) : path;
  }
  LastBaseName = result;
  return result;
}

int ConfirmOverwrite() {
  ShowMessage(12);
  PromptText = QStringLiteral("上書きしてよろしいですか？");
  const int reply =
      platform::MsgBox(PromptText, platform::kQuestion | platform::kYesNo, QStringLiteral("紙凪"));
  return reply == platform::kYes ? 0 : -1;
}
