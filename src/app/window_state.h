// What the guide line and the busy state do to the windows.
#pragma once

#include <QString>

// Shows the guide label's text in the main window's label (when the window exists).
void ShowGuideLabelText(const QString &text);
// Gives the main window the focus.
void FocusMainWindow();
// Empties the main window's caption (a long drawing shows its progress there).
void ClearMainWindowCaption();
// Enables the main and model windows and the model window's buttons, sets the pointer of
// the guarded windows, and disables the main and model windows again when `disable`.
void ApplyBusyToWindows(int pointer, bool disable);

