// The model library browser: the folders of supplied, user's and new models shown as pages of 18
// thumbnails, filtered by genre; a click opens or deletes the model of a thumbnail.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/library_window.h"

inline constexpr int kLibraryMaxNames = 19998;  // names kept from one listing
inline constexpr int kThumbnailPixels = 93;     // a thumbnail fills this square of its box
inline constexpr int kThumbnailSourceWidth = 341, kThumbnailSourceHeight = 317;

extern QStringList ModelLibraryFiles;  // the listed thumbnail names (no folder), listing order
extern QString LibraryFolder;          // the folder listed last (absolute)
extern int16_t LibraryLastPage;        // index of the last page
extern int16_t LibraryCancelled;       // 1 after the cancel button

// Lists the library folder chosen by the key ("" supplied models, "original" the user's) or, when
// both arguments are non-empty, the new-model folder. 0 when thumbnails were listed, -1 when none
// were found or the folder could not be listed.
int16_t ScanModelLibrary(const QString& key, const QString& second);
// Draws page n of the listing. 0 when the page was drawn, -1 when the listing holds nothing at the
// page's start or a thumbnail could not be loaded.
int16_t ShowLibraryPage(int16_t page);
// The main window's library button: shows the browser modally and shows the model taken.
void ShowModelLibrary();
