#include "app/replacement_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "app/package_pair.h"
#include "platform/file_writes.h"
#include "platform/record_file.h"
#include "platform/registry.h"
#include "platform/whole_file.h"

namespace {

const QString kLzh = QStringLiteral(".lzh");

// The record's lines, read no further than the bound; none when it is past the bound.
std::optional<QStringList> ReadRecord() {
  const QString path = ReplacementRecordFile();
  QFile f(path);
  if (platform::UsersOwnRecordFolder(path, platform::Missing::kLeave).isEmpty() ||
      !f.open(QIODevice::ReadOnly))
    return QStringList();
  const QByteArray bytes = f.read(kReplacementRecordBound + 1);
  if (bytes.size() > kReplacementRecordBound)
    return std::nullopt;
  QStringList lines;
  for (const QByteArray &line : bytes.split('\n'))
    if (!line.isEmpty())
      lines << QString::fromUtf8(line);
  lines.removeDuplicates();
  return lines;
}

// The record holds `lines`; an empty record is no file. Nothing is written, nor removed, in a
// folder that is not the user's own.
bool WriteRecord(const QStringList &lines) {
  const QString path = ReplacementRecordFile();
  if (lines.isEmpty())
    return !platform::IsEntry(path) ||
           (!platform::UsersOwnRecordFolder(path, platform::Missing::kLeave).isEmpty() &&
            QFile::remove(path));
  if (platform::UsersOwnRecordFolder(path, platform::Missing::kMake).isEmpty())
    return false;
  QByteArray bytes;
  for (const QString &line : lines)
    bytes += line.toUtf8() + '\n';
  // The record is the program's own: a link in its place is replaced, never written through.
  return platform::WriteFileWhole(path, bytes, platform::WholeFile::Links::kReplace);
}

// The line of `archive`: its real folder and its name. None for a name no line can hold.
std::optional<QString> LineOf(const QString &archive) {
  if (archive.contains(QLatin1Char('\n')) || archive.contains(QLatin1Char('\r')))
    return std::nullopt;
  const QFileInfo info(archive);
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (folder.isEmpty() || !info.fileName().endsWith(kLzh, Qt::CaseInsensitive))
    return std::nullopt;
  return (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + info.fileName();
}

// A line the start may act on: an archive in a folder that is still there, is no link and has no
// link on its way, and is the user's own.
bool MayPutRight(const QString &line) {
  if (!QDir::isAbsolutePath(line) || QDir::cleanPath(line) != line ||
      !line.endsWith(kLzh, Qt::CaseInsensitive))
    return false;
  const QString folder = QFileInfo(line).absolutePath();
  struct stat st {};
  if (::lstat(platform::Native(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid())
    return false;
  return QFileInfo(folder).canonicalFilePath() == folder;
}

} // namespace

QString ReplacementRecordFile() {
  return QFileInfo(platform::RegistryFile()).absolutePath() + QStringLiteral("/replacements");
}

bool RecordReplacement(const QString &archive) {
  const std::optional<QString> line = LineOf(archive);
  if (!line)
    return false;
  // A record past the bound is none the program wrote: it gives way to this save's line.
  QStringList lines = ReadRecord().value_or(QStringList());
  if (lines.contains(*line))
    return true;
  lines << *line;
  return WriteRecord(lines);
}

void ForgetReplacement(const QString &archive) {
  const std::optional<QString> line = LineOf(archive);
  if (!line)
    return;
  std::optional<QStringList> lines = ReadRecord();
  if (!lines)
    WriteRecord({});
  else if (lines->removeAll(*line) > 0)
    WriteRecord(*lines);
}

void FinishRecordedReplacements() {
  const std::optional<QStringList> lines = ReadRecord();
  if (!lines) {
    WriteRecord({});
    return;
  }
  if (lines->isEmpty())
    return;
  QStringList kept;
  for (const QString &line : *lines) {
    if (!MayPutRight(line))
      continue;
    const QString thumbnail = line.left(line.size() - kLzh.size()) + QStringLiteral(".jpg");
    const std::optional<PackagePair> pair = PairOf(line, thumbnail);
    if (pair && !PutPairRight(*pair))
      kept << line;
  }
  WriteRecord(kept);
}
