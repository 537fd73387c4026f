#include "app/startup_windows.h"

#include "app/startup.h"

void LoadMainWindowForm() { LoadMainWindow(); }
int MainWindowWidth() { return 6200; }
int MainWindowHeight() { return 7720; }
void MoveMainWindow(int, int) {}
void NarrowModelWindowTo6000() {}
void PlaceToolWindows(const ScreenMetrics&) {}
void ShowMainWindow() {}
void SetCanvasBackground(int32_t) {}
void UncheckFrameLinesItem() {}
void SetMainDialogFolder(const QString&) {}
void SetGuideLabelFontSize(int) {}
void ShowLibraryButtons() {}
void LoadLibraryWindow() {}
void ApplyDarkColours() {}
