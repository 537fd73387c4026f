// The installation record, as the program finds it on disk and writes it again at start, and
// as the updater reads it. An input is the program folder to record, a NUL byte, the version to
// record, a NUL byte, and the record file's bytes (a missing part is empty).
#include <QFile>
#include <QSet>

#include "fuzz_support.h"
#include "platform/registry.h"
#include "updater/install_record.h"

using fuzz::Require;

namespace {

// The sections and value names the record's lines mention (a few of each), and the
// installation's own.
struct Mentioned {
  QStringList sections, names;
};

Mentioned MentionedIn(const QString &text, const QString &installSection) {
  constexpr int kMost = 8;
  Mentioned m{{installSection}, {QStringLiteral("PATH"), QStringLiteral("VER")}};
  QSet<QString> seenSections, seenNames;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString s = line.mid(1, line.size() - 2);
      if (m.sections.size() < kMost && !seenSections.contains(s))
        m.sections << s, seenSections << s;
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && m.names.size() < kMost && !seenNames.contains(line.left(eq)))
      m.names << line.left(eq), seenNames << line.left(eq);
  }
  return m;
}

// A value as the program reads it: missing reads as empty, as the updater has it.
QString ProgramValue(const QString &section, const QString &name) {
  return platform::RegGetString(section, QString(), name).value_or(QString());
}

// The two values the program writes; in other sections they must stay too, but a section
// written differently may be the installation's own, so they are left to the checks above.
bool IsInstallValueName(const QString &name) {
  return name.compare(QLatin1String("PATH"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("VER"), Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const qsizetype first = input.indexOf('\0');
  const qsizetype second = first < 0 ? -1 : input.indexOf('\0', first + 1);
  const QString folder = QString::fromUtf8(first < 0 ? input : input.left(first));
  const QString version =
      first < 0 ? QString()
                : QString::fromUtf8(second < 0 ? input.mid(first + 1)
                                               : input.mid(first + 1, second - first - 1));
  const QByteArray record = second < 0 ? QByteArray() : input.mid(second + 1);
  const QString file =
      fuzz::Stage(reinterpret_cast<const uint8_t *>(record.constData()),
                  static_cast<size_t>(record.size()), QStringLiteral("registry.ini"));
  platform::SetRegistryFile(file);
  updater::SetRecordFile(file);

  const QString installSection = QLatin1String(platform::kHKeyLocalMachine) + QLatin1Char('\\') +
                                 QLatin1String(platform::kInstallKey);
  const Mentioned m = MentionedIn(QString::fromUtf8(record), installSection);
  struct Seen {
    QString section, name, value;
  };
  std::vector<Seen> before;
  for (const QString &s : m.sections) {
    for (const QString &n : m.names) {
      const QString value = ProgramValue(s, n);
      Require(updater::ReadRecordValue(s, QString(), n) == value,
              "the updater reads the record as the program does");
      before.push_back({s, n, value});
    }
  }

  Require(platform::WriteInstallationRecord(folder, version), "the record is written");
  Require(updater::ReadInstallValue(QStringLiteral("PATH")) == folder,
          "the updater reads the folder the program recorded");
  Require(updater::ReadInstallValue(QStringLiteral("VER")) == version,
          "the updater reads the version the program recorded");
  for (const Seen &v : before) {
    const QString now = ProgramValue(v.section, v.name);
    Require(updater::ReadRecordValue(v.section, QString(), v.name) == now,
            "the updater reads the written record as the program does");
    if (!IsInstallValueName(v.name))
      Require(now == v.value, "every other value reads back the same after the write");
  }
  return 0;
}
