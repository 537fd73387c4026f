// The calls that the procedures below the windows make up to them: the redraws, the pen of the
// display mode, the undo snapshot, and the windows' side of the guide line and the busy state.
// Each is defined by the window or command that owns it (named above each group); the folders
// below the windows include this header instead of the windows' own, so every include runs
// downwards while these calls go up.
#pragma once

#include <QString>
#include <cstdint>

// The main window's canvas (editor/canvas.cpp, editor/canvas_surface.cpp).
// Redraws the canvas for the current editor state; the argument has no effect.
void RefreshEditCanvas(int16_t arg);
// Sets the fill style and pen of the canvas and of the model view from the display mode.
void ApplyEditModePen();
// Ends fine deformation: the canvas gets its normal background again.
void EndFineDeform();
// Ends every editor activity on the canvas (a half-drawn outline is dropped).
void ResetDrawState();
void CanvasSetBackColour(int32_t colour);
bool CanvasBusy(); // the canvas shows the hourglass

// The model window's view (view/model_view.cpp).
// Redraws Model.medit and reports OutOfFrame. A call that does not draw (the canvas is busy, the
// window hidden, or SuppressRedraw asks to skip) still places the parts, so OutOfFrame always
// describes the model as it is now.
void DrawModelView();

// The quick-preview window (view/preview_window.cpp).
// Clears the quick-preview window and sends the renderer back to the model window.
void ClearPreview();

// The undo command (app/undo.cpp).
// Takes the snapshot before an edit (nothing while a job runs; the older snapshot stays).
void SaveUndoSnapshot();

// What the guide line and the busy state do to the windows (app/window_state.cpp,
// app/startup_windows.cpp).
// Shows the guide label's text in the main window's label (when the window exists); a screen
// reader hears it when events next run.
void ShowGuideLabelText(const QString &text);
// Has a screen reader hear a guide text, while the focus stays where it is (a notification of
// the main window, when it is on the screen).
void AnnounceGuideText(const QString &text);
// Gives the main window the focus.
void FocusMainWindow();
// A long drawing's progress in the main window's caption (when the window is loaded). The title
// the caption held before the first progress text is kept, and the end of the progress gives it
// back, so the window keeps its name in the desktop's task list and window switcher.
void ShowMainWindowProgress(const QString &text);
void EndMainWindowProgress();
// The main window disabled when `disable`, else enabled, with the pointer of it and its canvas;
// each goes straight to that state, so a busy call made while busy changes nothing. The window's
// controls keep their own enabled state.
void ApplyBusyToWindows(int pointer, bool disable);
// The busy state of the model window (its buttons enabled, the window disabled when `disable`,
// else enabled, each straight to that state) and the pointer of the model
// window, its view, the net window, its page and the pattern preview; only windows that are loaded.
void ApplyBusyToToolWindows(int pointer, bool disable);
