// Module-wide values that start-up gives their start values (the model store, the shared
// editor state and the settings have their own headers).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/colour.h"

// Theme and colours.
extern int16_t DarkTheme;    // 1 when the desktop uses a dark theme
extern int32_t ThemeGrey;    // RGB(255,255,255); RGB(72,72,72) in the dark theme
extern int16_t ColourScheme; // colour scheme of the model view, 0..5
// Sky red, green, blue and ground red, green, blue, indexed by colour scheme.
extern CheckedArray<int16_t, 8> ColourPreset1, ColourPreset2, ColourPreset3, ColourPreset4,
    ColourPreset5, ColourPreset6;
extern int32_t CanvasGrey, CanvasAxisColour, GridColour;

// Screen.
extern int32_t TwipsPerPixelX, TwipsPerPixelY;

// Pattern list: entries 0..510, each the whole line of a pattern list file, empty = free.
inline constexpr int kPatternEntries = 511;
extern CheckedArray<QString, kPatternEntries> PatternList;
extern QString PatternListPath;   // the loaded pattern list
extern QString PatternListFolder; // its folder with the separator, or empty
extern int16_t PatternPage, PatternPageSynced, PatternListChanged, PatternListEdited;
extern int16_t PatternEntryCheck, PatternApplyPending;

// Animation.
struct AnimationFlagsType {
  int16_t Playing = 0;
  int16_t Present = 0;
};
extern AnimationFlagsType AnimationFlags;
extern int16_t SavedPlaybackSteps, SavedPlaybackInterval, GifExportRunning, AnimFrameBound;
extern QString GifFrameFile;

// Other start values read across the program.
extern CheckedArray<int16_t, 500> SqrTable; // element i = 4 * i
extern int16_t ModalShown, ModalWait, NetDxfExport, ModelDxfExport, BalanceTest;
extern int16_t SectionOn, CoordinatesOn, ForcedRootFace, TabletPenWidth, TabletFillMode;
extern int16_t LastPreviewFace, LibraryPage, LibraryPageDrawing, LibraryDeleteMode, ZoomHalf;
extern QString LibraryFolderKey, NetOutputPath, FileStamp;
extern int16_t NetFileCounter; // number of the next numbered net file, from 1
extern uint8_t NetViewCommand; // 255 closes the net window's browse-and-print loop

// Quit.
extern int16_t QuitCancelled; // 1 when the last QuitProgram left the program running
extern QString PromptText;    // the text of the last question box
