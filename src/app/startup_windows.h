// The window work of start-up and of the theme, kept apart from the start values.
#pragma once

#include <QString>
#include <cstdint>

#include "ui/window_calls.h" // ApplyBusyToToolWindows

struct ScreenMetrics;

// Loads the main window; its load handler runs LoadMainWindow.
void LoadMainWindowForm();
int MainWindowWidth();
int MainWindowHeight();
void MoveMainWindow(int left, int top);
// The model window's width on a small screen.
void NarrowModelWindowTo6000();
// Touches the tool windows (each is loaded hidden, its load handler first) and places them
// around the main window; loads the animation window; places the settings window.
void PlaceToolWindows(const ScreenMetrics &screen);
void ShowMainWindow();

// The main window's parts that InitApplication sets.
void SetCanvasBackground(int32_t colour);
void UncheckFrameLinesItem();
void SetMainDialogFolder(const QString &folder);
void SetGuideLabelFontSize(int points);
void ShowLibraryButtons();
void LoadLibraryWindow();
// The dark colours of the main window, the name dialog and the shape dialogs.
void ApplyDarkColours();
