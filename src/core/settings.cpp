#include "core/settings.h"

#include "core/app_state.h"
#include "core/shared_state.h"

int16_t PaperSavingOff = 0;
int16_t NetGuideTextOff = 0;
uint8_t ContinuousPrint = 0;
int16_t FastPreview = 0;
int16_t ShowShadow = 0;
int16_t SmoothNets = 0;
int16_t PrintFinishedPicture = 0;
int16_t PrintQualityWidth = 0;
int16_t GiantPrintFactor = 0;
int16_t StrictPaperLayout = 0;

// The net switches of the settings window.
uint8_t NetPatternsOff = 0;
uint8_t GlueTabsOff = 0;
uint8_t JointLabelsOff = 0;
int32_t SaveNetsToFile = 0;
int32_t StrongFolds = 0;

void ResetStartSettings() {
  // The inverted switches start at 0, so their features start switched on.
  NetPatternsOff = GlueTabsOff = JointLabelsOff = 0;
  NetColoursOff = 0;
  PaperSavingOff = NetGuideTextOff = 0;
  FullMemoryMode = 0;
  PrintFinishedPicture = 0;
  GiantPrintFactor = 0;
  FastPreview = 0;
  SmoothNets = 1;
  StrictPaperLayout = 0;
  ShowHorizon = 1;
  ShowShadow = 1;
  FrameLinesOff = 1;
  ShadowColour = platform::RGB(90, 90, 90);
}
