#include "platform/font_setup.h"
#include "platform/files.h"

#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace platform {

namespace {

QString &RecordOverride() {
  static QString path;
  return path;
}

// The line height foretold for one font: the font's key, the height, and whether it came from
// the record.
struct Foretold {
  QString key;
  int height = 0;
  bool recorded = false, kept = false;
};

Foretold &Ahead() {
  static Foretold foretold;
  return foretold;
}

// What the line heights depend on besides the font: the screen's resolution.
QString ScreenKey() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return QString::number(screen ? screen->logicalDotsPerInchY() : 0.0);
}

// The record is one line: the screen's key, the font's key and the height, tab-separated.
// A height beyond any font's is no record.
constexpr int kTallestLine = 1000;
struct Record {
  QString screen, font;
  int height = 0;
};

std::optional<Record> ReadRecord() {
  QFile file(LineHeightRecordFile());
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QStringList fields =
      QString::fromUtf8(file.readLine(4096)).trimmed().split(QLatin1Char('\t'));
  bool ok = false;
  const int height = fields.size() == 3 ? fields[2].toInt(&ok) : 0;
  if (!ok || height <= 0 || height > kTallestLine)
    return std::nullopt;
  return Record{fields[0], fields[1], height};
}

void WriteRecord(const Record &record) {
  const QString path = LineHeightRecordFile();
  // The record goes only into a folder of the user's own: the program's folder in the cache,
  // made there, or the folder a test names.
  if (RecordOverride().isEmpty() ? UsersOwnCacheFolder().isEmpty()
                                 : !QDir().mkpath(QFileInfo(path).absolutePath()))
    return;
  // Whole or not at all: without a record the next start measures again, while a cut-off one
  // would read back as a wrong height. A link in its place is replaced, never written through.
  WriteFileWhole(path,
                 (record.screen + QLatin1Char('\t') + record.font + QLatin1Char('\t') +
                  QString::number(record.height) + QLatin1Char('\n'))
                     .toUtf8(),
                 WholeFile::Links::kReplace);
}

} // namespace

QString LineHeightRecordFile() {
  if (!RecordOverride().isEmpty())
    return RecordOverride();
  return UserCacheFolder() + QLatin1String("/kirevo/line-height");
}

void SetLineHeightRecordFile(const QString &path) { RecordOverride() = path; }

// With a record, nothing needs a font before the first window is shown: the font configuration is
// read and the font loaded then, on the window's thread, once the window is on its way to the
// screen. Reading or measuring meanwhile on a thread of its own would only slow the toolkit's
// start, which loads its libraries and plugins at the same time, and the window would still wait
// for the height.
void FontSetup::ForetellLineHeight(const QFont &font) {
  Foretold &ahead = Ahead();
  ahead = Foretold{};
  ahead.key = font.key();
  if (const std::optional<Record> record = ReadRecord();
      record && record->font == ahead.key && record->screen == ScreenKey()) {
    ahead.height = record->height;
    ahead.recorded = true;
    return;
  }
  // Without a record of this font on this screen (a first start) the font is loaded and measured
  // now, before the first window is sized: a window resized after it went to the screen, before
  // the window manager has framed it, would be placed by its inside instead of its frame, with
  // its title bar above the screen's top edge on a low screen.
  ahead.height = QFontMetrics(font).height();
}

int LineHeight(const QFont &font) {
  Foretold &ahead = Ahead();
  if (ahead.key.isEmpty() || ahead.key != font.key())
    return QFontMetrics(font).height();
  return ahead.height;
}

void KeepLineHeight(const QFont &font) {
  Foretold &ahead = Ahead();
  if (ahead.kept || ahead.key.isEmpty() || ahead.key != font.key())
    return;
  ahead.kept = true;
  const int height = QFontMetrics(font).height();
  const bool same = ahead.recorded && height == ahead.height;
  ahead.height = height;
  ahead.recorded = true;
  if (!same)
    WriteRecord({ScreenKey(), ahead.key, height});
}

} // namespace platform
