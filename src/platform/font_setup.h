// Fonts at start-up. Reading the font configuration (every configuration file and font cache of
// the system) and loading a font take a few milliseconds each, and the first window's menu bar
// is sized by the line height of its font. A start keeps that line height in a small record for
// the next one, which then sizes and maps its first window without loading a font at all; the
// fonts are loaded once the window is on its way to the screen, before it first paints. Without
// a record (the first start), the configuration is read on a thread of its own while the
// toolkit opens its display connection, and the line height is measured on one too.
#pragma once

#include <QFont>
#include <QString>
#include <thread>

namespace platform {

class FontSetup {
 public:
  // Starts reading the configuration when there is no record of an earlier start.
  FontSetup();
  ~FontSetup();
  FontSetup(const FontSetup&) = delete;
  FontSetup& operator=(const FontSetup&) = delete;
  // Waits for the reading, and for a measurement ForetellLineHeight started; at the latest when
  // the object goes, but a program that ends before its first window must wait before the
  // toolkit goes.
  void Wait();
  // With the toolkit up (after Wait): makes LineHeight(font) the recorded line height when the
  // record is of this font on this screen, and otherwise starts measuring it on a thread of its
  // own.
  static void ForetellLineHeight(const QFont& font);

 private:
  std::thread reader_;
};

// The height of a line of text in `font` in pixels (QFontMetrics::height) on the primary
// screen: what ForetellLineHeight made it for that font, otherwise measured now.
int LineHeight(const QFont& font);
// Measures the real line height of a font that was foretold and, when it is not the recorded
// one, records it for the next start; once, after the first window is shown.
void KeepLineHeight(const QFont& font);

// The record's file (in the user's cache folder); a test points it at a scratch file.
QString LineHeightRecordFile();
void SetLineHeightRecordFile(const QString& path);

}  // namespace platform
