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

// Catalogue messages (ShowMessage) by name.
inline constexpr int kMsgChooseSolid = 5;     // no solid selected: "立体を選んでください"
inline constexpr int kMsgNoSolidChosen = 7;   // no solid selected: "立体がありません"
inline constexpr int kMsgDamagedSolid = 8;    // a vertex lies on the solid's middle plane

// Guide texts (ShowGuide) by name.
inline constexpr int kGuideClear = -1;
inline constexpr int kGuideThickness = 14;         // the thickness dialog is open
inline constexpr int kGuideSize = 15;              // the size dialog is open
inline constexpr int kGuideFineDeformHowTo = 18;   // fine deformation switched on
inline constexpr int kGuideFineDeformEnded = 19;
inline constexpr int kGuideFineMoveOn = 21;        // grid snapping off
inline constexpr int kGuideGridMoveOn = 22;        // grid snapping on
inline constexpr int kGuideEdgesCross = 24;
inline constexpr int kGuideNoFurtherDeform = 25;   // a corner would pass behind the middle plane
inline constexpr int kGuideEdgeTooShort = 30;
inline constexpr int kGuideDeformOutOfFrame = 41;
inline constexpr int kGuideSolidOutOfFrame = 48;
inline constexpr int kGuideTwist = 67;             // the twist dialog is open
inline constexpr int kGuideStraightCorner = 1234;  // a corner of the front cap nearly straight
