// The raw rows of the message catalogue.
#pragma once

#include <cstdint>

struct CatalogueRow {
  int16_t code;
  const char* line1;  // UTF-8
  const char* line2;
  const char* box;  // nullptr: no box
};

// The row of `code`, or nullptr when the catalogue does not hold it.
const CatalogueRow* FindCatalogueRow(int code);

// Codes of the printing and settings windows.
inline constexpr int kGuideClear = -1;
inline constexpr int kGuideStopped = 12;
inline constexpr int kGuidePrintSize = 36;
inline constexpr int kGuidePrinterSetup = 37;
inline constexpr int kGuidePrinting = 44;
inline constexpr int kGuideContinuousOn = 59;
inline constexpr int kGuideContinuousOff = 60;
inline constexpr int kGuidePrintStart = 61;
inline constexpr int kGuideSavingOff = 80;
inline constexpr int kGuideSavingOn = 81;
inline constexpr int kGuideJointText = 82;
inline constexpr int kGuidePrinterFault = 84;
inline constexpr int kGuideLowMemoryOn = 85;
inline constexpr int kGuideLowMemoryOff = 86;
inline constexpr int kGuideSaveToFileOn = 88;
inline constexpr int kGuideSaveToFileOff = 89;
inline constexpr int kGuideQualityMedium = 92;
inline constexpr int kGuideQualityHigh = 93;
inline constexpr int kGuideQualityBest = 94;
inline constexpr int kGuideGiant4 = 97;
inline constexpr int kGuideGiant16 = 98;
inline constexpr int kGuideGiantWarning = 99;
inline constexpr int kGuideSettingsReset = 101;
inline constexpr int kGuideSettingsStored = 102;
inline constexpr int kGuideFastPreview = 107;
inline constexpr int kGuideSmoothing = 108;
inline constexpr int kGuideHorizon = 109;
inline constexpr int kGuideShadow = 110;
inline constexpr int kGuideStrongFolds = 114;
inline constexpr int kMsgTooManyNetFiles = 254;
inline constexpr int kMsgBrowseFault = 260;
inline constexpr int kMsgCannotUnfold = 303;
inline constexpr int kMsgNameTooLong = 306;
inline constexpr int kMsgPrinterProblem = 4000;
