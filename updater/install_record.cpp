#include "updater/install_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace updater {

namespace {

QString &RecordOverride() {
  static QString path;
  return path;
}

// "HKEY_LOCAL_MACHINE\SoftWare\korvell\vendra" with either separator and without stray
// separators at the ends, so that the file's header and the name asked for compare alike.
QString SectionName(QString name) {
  name.replace(QLatin1Char('/'), QLatin1Char('\\'));
  while (name.startsWith(QLatin1Char('\\')))
    name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\\')))
    name.chop(1);
  return name;
}

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Unescape(const QString &s) {
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
      const QChar n = s[++i];
      out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

QString DecodeValue(const QString &data) {
  if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
    bool ok = false;
    const uint v = data.mid(6).toUInt(&ok, 16);
    if (ok)
      return QString::number(v);
  }
  return Unescape(data);
}

} // namespace

QString RecordFile() {
  if (!RecordOverride().isEmpty())
    return RecordOverride();
  return platform::UsualRecordFile();
}

void SetRecordFile(const QString &path) { RecordOverride() = path; }

QString ReadRecordValue(const QString &hive, const QString &key, const QString &name) {
  // A record reached through a link into another user's folder would let that user choose the
  // installation this program writes into: it is not read.
  const QString path = RecordFile();
  QFile f(path);
  if (platform::UsersOwnRecordFolder(path, platform::Missing::kLeave).isEmpty() ||
      !f.open(QIODevice::ReadOnly))
    return QString();
  const QString wanted = SectionName(hive + QLatin1Char('\\') + key);
  bool inSection = false;
  QString found; // a later line of the same name wins, as the main program keeps it
  for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      inSection = SameName(SectionName(line.mid(1, line.size() - 2)), wanted);
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (!inSection || eq <= 0 || line.startsWith(QLatin1Char(';')))
      continue;
    if (SameName(line.left(eq), name))
      found = DecodeValue(line.mid(eq + 1));
  }
  return found;
}

QString ReadInstallValue(const QString &name) {
  return ReadRecordValue(QStringLiteral("HKEY_LOCAL_MACHINE"),
                         QStringLiteral("SOFTWARE\\korvell\\VENDRA"), name);
}

QString ReadProgramFilesPath() {
  const QString path = qEnvironmentVariableIsSet(kProgramFilesVariable)
                           ? qEnvironmentVariable(kProgramFilesVariable)
                           : QStringLiteral("/opt");
  if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
    return QString();
  return QDir::cleanPath(path);
}

} // namespace updater
