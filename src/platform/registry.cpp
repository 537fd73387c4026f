#include "platform/registry.h"

#include "platform/whole_file.h"

#include <QFile>
#include <vector>

namespace platform {

namespace {

struct Value {
  QString name;
  QString data; // as written in the file (escaped text or dword:XXXXXXXX)
};
struct Section {
  QString header; // hive\key as first written
  std::vector<Value> values;
};
using Record = std::vector<Section>;

QString &FileOverride() {
  static QString path;
  return path;
}

// A section's name with either separator and without stray separators at the ends, so that
// "[HKEY_LOCAL_MACHINE/SOFTWARE/x/]" and "[HKEY_LOCAL_MACHINE\SOFTWARE\x]" are one section, as
// the updater reads them too.
QString TidySectionName(QString name) {
  name.replace(QLatin1Char('/'), QLatin1Char('\\'));
  while (name.startsWith(QLatin1Char('\\')))
    name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\\')))
    name.chop(1);
  return name;
}

QString SectionName(const QString &hive, const QString &key) {
  return TidySectionName(hive + QLatin1Char('\\') + key);
}

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Escape(const QString &s) {
  QString out;
  for (const QChar c : s) {
    if (c == QLatin1Char('\\'))
      out += QLatin1String("\\\\");
    else if (c == QLatin1Char('\n'))
      out += QLatin1String("\\n");
    else if (c == QLatin1Char('\r'))
      out += QLatin1String("\\r");
    else
      out += c;
  }
  return out;
}

QString DwordData(uint32_t value) {
  return QStringLiteral("dword:%1").arg(value, 8, 16, QLatin1Char('0'));
}

std::optional<uint32_t> ParseDword(const QString &data) {
  if (!data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive))
    return std::nullopt;
  bool ok = false;
  const uint v = data.mid(6).toUInt(&ok, 16);
  return ok ? std::optional<uint32_t>(v) : std::nullopt;
}

// A value's data as the file can hold it: a line ends at LF and loses one CR before it, so a
// bare CR in the data (read from a line that ended in two) is written escaped. An escaped CR
// ("\" and the CR itself) becomes "\r"; both read back as the same CR.
QString WritableData(const QString &data) {
  // A DWORD is written in its one form (its digits may have been read with blanks around).
  if (const auto d = ParseDword(data))
    return DwordData(*d);
  QString out;
  for (int i = 0; i < data.size(); ++i) {
    if (data[i] == QLatin1Char('\\') && i + 1 < data.size()) {
      out += data[i];
      ++i;
      out += data[i] == QLatin1Char('\r') ? QChar(QLatin1Char('r')) : data[i];
    } else {
      out += data[i] == QLatin1Char('\r') ? QStringLiteral("\\r") : QString(data[i]);
    }
  }
  return out;
}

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

// Reads the whole record; a missing file is an empty record, an unreadable one
// fails, as does one whose folder is not the user's own.
bool Load(Record &record) {
  record.clear();
  const QString path = RegistryFile();
  QFile f(path);
  if (!f.exists())
    return true;
  if (UsersOwnRecordFolder(path, Missing::kLeave).isEmpty() || !f.open(QIODevice::ReadOnly))
    return false;
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  Section *current = nullptr;
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString header = TidySectionName(line.mid(1, line.size() - 2));
      current = nullptr;
      for (Section &s : record)
        if (SameName(s.header, header))
          current = &s;
      if (!current) {
        record.push_back({header, {}});
        current = &record.back();
      }
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (!current || eq <= 0 || line.startsWith(QLatin1Char(';')))
      continue;
    const QString name = line.left(eq);
    const QString data = line.mid(eq + 1);
    bool replaced = false;
    for (Value &v : current->values)
      if (SameName(v.name, name))
        v.data = data, replaced = true;
    if (!replaced)
      current->values.push_back({name, data});
  }
  return true;
}

bool Save(const Record &record) {
  const QString path = RegistryFile();
  if (UsersOwnRecordFolder(path, Missing::kMake).isEmpty())
    return false;
  QString text;
  for (const Section &s : record) {
    text += QLatin1Char('[') + s.header + QLatin1String("]\n");
    for (const Value &v : s.values)
      text += v.name + QLatin1Char('=') + WritableData(v.data) + QLatin1Char('\n');
    text += QLatin1Char('\n');
  }
  return WriteFileWhole(path, text.toUtf8());
}

bool SetRaw(const QString &hive, const QString &key, const QString &name, const QString &data) {
  // A name must read back as a name: no '=', no line break, not starting as a section or a
  // comment would.
  if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n')) ||
      name.contains(QLatin1Char('\r')) || name.startsWith(QLatin1Char('[')) ||
      name.startsWith(QLatin1Char(';')) || key.contains(QLatin1Char('\n')) ||
      key.contains(QLatin1Char('\r')))
    return false;
  Record record;
  if (!Load(record))
    return false;
  const QString header = SectionName(hive, key);
  Section *section = nullptr;
  for (Section &s : record)
    if (SameName(s.header, header))
      section = &s;
  if (!section) {
    record.push_back({header, {}});
    section = &record.back();
  }
  bool replaced = false, changed = false;
  for (Value &v : section->values) {
    if (!SameName(v.name, name))
      continue;
    changed = changed || v.data != data;
    v.data = data;
    replaced = true;
  }
  if (!replaced)
    section->values.push_back({name, data});
  // A value that already reads as given leaves the file as it is (the program sets some of
  // its values at every start).
  return replaced && !changed ? true : Save(record);
}

std::optional<QString> GetRaw(const QString &hive, const QString &key, const QString &name) {
  Record record;
  if (!Load(record))
    return std::nullopt;
  const QString header = SectionName(hive, key);
  for (const Section &s : record) {
    if (!SameName(s.header, header))
      continue;
    for (const Value &v : s.values)
      if (SameName(v.name, name))
        return v.data;
  }
  return std::nullopt;
}

} // namespace

QString RegistryFile() {
  if (!FileOverride().isEmpty())
    return FileOverride();
  return UsualRecordFile();
}

void SetRegistryFile(const QString &path) { FileOverride() = path; }

bool RegSetString(const QString &hive, const QString &key, const QString &name,
                  const QString &value) {
  QString data = Escape(value);
  // A text that would read back as a DWORD keeps its first character escaped.
  if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive))
    data.insert(0, QLatin1Char('\\'));
  return SetRaw(hive, key, name, data);
}

bool RegSetDword(const QString &hive, const QString &key, const QString &name, uint32_t value) {
  return SetRaw(hive, key, name, DwordData(value));
}

std::optional<QString> RegGetString(const QString &hive, const QString &key, const QString &name) {
  const auto raw = GetRaw(hive, key, name);
  if (!raw)
    return std::nullopt;
  if (const auto d = ParseDword(*raw))
    return QString::number(*d);
  return Unescape(*raw);
}

std::optional<uint32_t> RegGetDword(const QString &hive, const QString &key, const QString &name) {
  const auto raw = GetRaw(hive, key, name);
  return raw ? ParseDword(*raw) : std::nullopt;
}

bool RegKeyExists(const QString &hive, const QString &key) {
  Record record;
  if (!Load(record))
    return false;
  const QString header = SectionName(hive, key);
  for (const Section &s : record)
    if (SameName(s.header, header))
      return true;
  return false;
}

bool WriteInstallationRecord(const QString &installFolder, const QString &version) {
  const QString hive = QString::fromLatin1(kHKeyLocalMachine);
  const QString key = QString::fromLatin1(kInstallKey);
  const bool path = RegSetString(hive, key, QStringLiteral("PATH"), installFolder);
  const bool ver = RegSetString(hive, key, QStringLiteral("VER"), version);
  return path && ver;
}

} // namespace platform
