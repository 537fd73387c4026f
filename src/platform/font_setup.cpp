#include "platform/font_setup.h"

#include "platform/whole_file.h"

#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <future>
#include <optional>

namespace platform {

namespace {

QString& RecordOverride() {
  static QString path;
  return path;
}

// The line height foretold for one font: the font's key, the measurement under way or its
// result, and whether the result came from the record.
struct Foretold {
  QString key;
  std::future<int> measuring;
  int height = 0;
  bool recorded = false, kept = false;
};

Foretold& Ahead() {
  static Foretold foretold;
  return foretold;
}

// What the line heights depend on besides the font: the screen's resolution.
QString ScreenKey() {
  const QScreen* screen = QGuiApplication::primaryScreen();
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
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QStringList fields =
      QString::fromUtf8(file.readLine(4096)).trimmed().split(QLatin1Char('\t'));
  bool ok = false;
  const int height = fields.size() == 3 ? fields[2].toInt(&ok) : 0;
  if (!ok || height <= 0 || height > kTallestLine) return std::nullopt;
  return Record{fields[0], fields[1], height};
}

void WriteRecord(const Record& record) {
  const QString path = LineHeightRecordFile();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Whole or not at all: without a record the next start measures again, while a cut-off one
  // would read back as a wrong height.
  WriteFileWhole(path, (record.screen + QLatin1Char('\t') + record.font + QLatin1Char('\t') +
                        QString::number(record.height) + QLatin1Char('\n'))
                           .toUtf8());
}

}  // namespace

QString LineHeightRecordFile() {
  if (!RecordOverride().isEmpty()) return RecordOverride();
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (base.isEmpty()) base = QDir::homePath() + QLatin1String("/.cache");
  return base + QLatin1String("/kirevo/line-height");
}

void SetLineHeightRecordFile(const QString& path) { RecordOverride() = path; }

// The toolkit's font database asks fontconfig for its configuration when it is first used;
// fontconfig keeps the one loaded here as its current configuration, and is safe to use from
// several threads. With a record, nothing needs a font before the first window is shown, and
// the configuration is read then, on the window's thread: reading it meanwhile would only slow
// the toolkit's start, which loads its libraries and plugins at the same time.
FontSetup::FontSetup() {
  if (!QFile::exists(LineHeightRecordFile())) reader_ = std::thread([] { FcInit(); });
}

FontSetup::~FontSetup() { Wait(); }

void FontSetup::Wait() {
  if (reader_.joinable()) reader_.join();
  if (Ahead().measuring.valid()) Ahead().measuring.wait();
}

void FontSetup::ForetellLineHeight(const QFont& font) {
  Foretold& ahead = Ahead();
  if (ahead.measuring.valid()) ahead.measuring.wait();
  ahead = Foretold{};
  ahead.key = font.key();
  if (const std::optional<Record> record = ReadRecord();
      record && record->font == ahead.key && record->screen == ScreenKey()) {
    ahead.height = record->height;
    ahead.recorded = true;
    return;
  }
  // The thread builds a font of its own from the description: fonts share their data, and the
  // caller's copy stays the caller's. The toolkit's text measuring may run on any thread; the
  // font database it fills on the way is shared, the loaded font stays with the thread.
  ahead.measuring = std::async(std::launch::async, [description = font.toString()] {
    QFont own;
    own.fromString(description);
    return QFontMetrics(own).height();
  });
}

int LineHeight(const QFont& font) {
  Foretold& ahead = Ahead();
  if (ahead.key.isEmpty() || ahead.key != font.key()) return QFontMetrics(font).height();
  if (ahead.measuring.valid()) ahead.height = ahead.measuring.get();
  return ahead.height;
}

void KeepLineHeight(const QFont& font) {
  Foretold& ahead = Ahead();
  if (ahead.kept || ahead.key.isEmpty() || ahead.key != font.key()) return;
  ahead.kept = true;
  const int height = QFontMetrics(font).height();
  const bool same = ahead.recorded && height == ahead.height;
  ahead.height = height;
  ahead.recorded = true;
  if (!same) WriteRecord({ScreenKey(), ahead.key, height});
}

}  // namespace platform
