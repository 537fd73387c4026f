/*
 * Defines shared values of the program with what they hold before start-up sets them. Plain
 * numbers begin at 0, except the twips per pixel and the net file counter.
 */
#include "core/app_state.h"

int16_t DarkTheme = 0;
int32_t ThemeGrey = 0;
int32_t CanvasGrey = 0, CanvasAxisColour = 0, GridColour = 0;

// 15 is 1440 twips per inch at 96 dots per inch, and a non-zero start keeps divisions by it valid.
int32_t TwipsPerPixelX = 15, TwipsPerPixelY = 15;

CheckedArray<QString, kPatternEntries> PatternList;
QString PatternListPath;
QString PatternListFolder;
int16_t PatternPage = 0, PatternPageSynced = 0, PatternListChanged = 0, PatternListEdited = 0;
int16_t PatternEntryCheck = 0, PatternApplyPending = 0;

AnimationFlagsType AnimationFlags;
int16_t SavedPlaybackSteps = 0, SavedPlaybackInterval = 0, GifExportRunning = 0, AnimFrameBound = 0;
QString GifFrameFile;

CheckedArray<int16_t, 500> SqrTable;
int16_t ModalShown = 0, ModalWait = 0;
int16_t TabletPenWidth = 0, TabletFillMode = 0;
int16_t LastPreviewFace = 0, LibraryPage = 0, LibraryPageDrawing = 0, LibraryDeleteMode = 0,
        ZoomHalf = 0;
QString LibraryFolderKey, NetOutputPath, FileStamp;
int16_t NetFileCounter = 1;

int16_t QuitCancelled = 0;
QString PromptText;

int16_t NetDxfExport = 0, ModelDxfExport = 0;
int16_t ForcedRootFace = 0;
uint8_t NetViewCommand = 0;
