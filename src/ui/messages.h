// The numbered message catalogue and the numbered guide texts.
#pragma once

#include <QString>

// Puts the two-line explanation of message `code` in the main window's guide line and shows
// its warning box.
void ShowMessage(int code);
// Shows the numbered hint `code` in the guide line.
void ShowGuide(int code);
// 0 when any of parts 0..198 holds a solid; otherwise message 307, SuppressRedraw := 0, -1.
int RequireModel();

// One catalogue entry as ShowMessage shows it.
struct CatalogueMessage {
  bool known = false;           // false: the code only clears the guide line
  QString line1, line2;         // the guide lines (both empty: no guide lines)
  QString boxText;              // empty: no box
  int boxStyle = 0;             // platform::MsgBoxStyle value
  QString boxTitle;             // empty: the application's title
  bool keepsGuideLines = false; // the lines stay in the guide line after the call
};
CatalogueMessage LookUpMessage(int code);

// The heading of a catalogue message in the guide line, with its line feed and carriage
// return.
QString MessageGuideText(const QString &line1, const QString &line2);
