// The numbered message catalogue and the numbered guide texts.
#pragma once

#include <QString>

// Puts the two-line explanation of message `code` in the main window's guide line and shows
// its warning box.
void ShowMessage(int code);
// Shows the numbered hint `code` in the guide line.
void ShowGuide(int code);
