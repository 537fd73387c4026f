// Start-up: the entry procedure, the start values, the theme, the placement of the windows,
// the temporary folder and the installation record.
#pragma once

#include <QString>
#include <optional>

// The screen as start-up reads it: twips per pixel and the size in twips.
struct ScreenMetrics {
  int twipsPerPixelX = 15, twipsPerPixelY = 15;
  int widthTwips = 0, heightTwips = 0;
};
// Values below 1 become 15 twips per pixel (both axes) and 10000 x 10000 twips.
ScreenMetrics NormaliseScreen(ScreenMetrics s);
// The primary screen, normalised.
ScreenMetrics ReadScreen();

// Where the main window goes on the screen (twips).
struct WindowSpot {
  int left = 0, top = 0;
};
WindowSpot PlaceMainWindow(const ScreenMetrics &s, int formWidth, int formHeight);
// True when the model window is narrowed to 6000 twips on this screen.
bool NarrowModelWindow(const ScreenMetrics &s);

// Holds the single-instance lock of this user for the whole run; false when another
// instance holds it. `lockPath` empty: the standard lock of this program.
bool AcquireSingleInstance(const QString &lockPath = QString());
void ReleaseSingleInstance();
void SetInstanceLockForTests(const QString &lockPath);

// Writes "PATH" (`appPath`) and "VER" of the installation record, at every start; every failure
// is swallowed. Returns whether the record was written.
bool WriteInstallationRecord(const QString &appPath);

// The theme value "AppsUseLightTheme" of the user's record: 0 dark, otherwise light;
// nullopt when it cannot be read.
std::optional<unsigned> ReadThemeValue();

// The folder the program runs from (the files layer's installation folder).
QString ProgramFolder();

// The entry procedure. Returns true when the event loop is to run, false when the program
// ended during start-up.
bool Main(const QString &commandLine);
// The start values; ends the program (message 4001) when the system pattern list is missing.
void InitApplication();
bool IsDarkTheme();
void ApplyDarkTheme();
// The main window's load handler: InitApplication and the drawing start values.
void LoadMainWindow();
