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

// Codes of the main window's commands.
inline constexpr int kMsgSolidListFull = 2;       // "これ以上は登録できません"
inline constexpr int kMsgNothingToClear = 3;      // an empty model to clear
inline constexpr int kMsgNoPatternsToSave = 26;   // an empty pattern list to save
inline constexpr int kMsgReservedListName = 261;  // a pattern list named "system..."
inline constexpr int kMsgNoModelToPrint = 307;    // the print menu without a part
inline constexpr int kMsgNoModelOnScreen = 404;   // the nets' DXF export without a part
inline constexpr int kGuideClear = -1;
inline constexpr int kGuideStopQuestion = 9;      // "作業をやめますか？"
inline constexpr int kGuideDrawingStopped = 10;
inline constexpr int kGuideGoOn = 11;
inline constexpr int kGuideStopped = 12;          // "中止しました。"
inline constexpr int kGuideSavePatternList = 29;
inline constexpr int kGuideClearModel = 34;
inline constexpr int kGuidePrintMenu = 35;
inline constexpr int kGuideResetPatterns = 43;
inline constexpr int kGuideNoModelName = 7740;
inline constexpr int kGuideMakerSite = 7742;
