// Fonts at start-up. Reading the font configuration (every configuration file and font cache of
// the system) and loading a font take a few milliseconds each, and the first window's menu bar
// is sized by the line height of its font. A start keeps that line height in a small record for
// the next one, which then sizes and maps its first window without loading a font at all; the
// fonts are loaded once the window is on its way to the screen, before it first paints. Without
// a record (the first start) the window goes to the screen sized for a line one em high, and the
// bar's own height, known once the fonts are loaded, puts it right before it first paints.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

class FontSetup {
public:
  // With the toolkit up: makes LineHeight(font) the recorded line height when the record is of
  // this font on this screen, and otherwise the font's size in pixels, until KeepLineHeight.
  static void ForetellLineHeight(const QFont &font);
};

// The height of a line of text in `font` in pixels (QFontMetrics::height) on the primary
// screen: what ForetellLineHeight made it for that font, otherwise measured now.
int LineHeight(const QFont &font);
// Measures the real line height of a font that was foretold and, when it is not the recorded
// one, records it for the next start; once, after the first window is shown.
void KeepLineHeight(const QFont &font);

// The record's file (in the user's cache folder); a test points it at a scratch file.
QString LineHeightRecordFile();
void SetLineHeightRecordFile(const QString &path);

} // namespace platform
