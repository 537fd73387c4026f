// The settings of the settings window, held in memory only: they get their start values at
// every start (ResetStartSettings) and are never saved.
#pragma once

#include <cstdint>

#include "core/shared_state.h" // NetColoursOff, FullMemoryMode, ShowHorizon

extern uint8_t NetPatternsOff;  // 1 = no patterns on nets
extern uint8_t GlueTabsOff;     // 1 = no glue tabs
extern uint8_t JointLabelsOff;  // 1 = no joint marks and labels
extern int16_t PaperSavingOff;  // 0 = several nets per sheet, 1 = one net per page
extern int16_t NetGuideTextOff; // 1 = no captions on printed nets
extern uint8_t ContinuousPrint; // 1 = print all sheets without asking before each
extern int32_t SaveNetsToFile;  // 1 = pages are saved as pictures instead of printed
extern int16_t FastPreview;
extern int16_t SmoothNets;  // 1 = printed nets are smoothed
extern int16_t ShowShadow;  // (ShowHorizon is in shared_state.h)
extern int32_t StrongFolds; // 1 = strong fold lines
extern int16_t PrintFinishedPicture;
extern int16_t PrintQualityWidth; // the net window's width in twips while printing
extern int16_t GiantPrintFactor;  // 0 one sheet, 4 = 2x2 sheets, 16 = 4x4 sheets
extern int16_t StrictPaperLayout; // a hidden mode of the paper-saving layout
extern int32_t ShadowColour;      // fill and pen colour of the model's shadow

// The start values of the settings as InitApplication sets them.
void ResetStartSettings();
