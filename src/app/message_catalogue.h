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

// Catalogue messages and guide texts by what they say.
inline constexpr int kGuideClear = -1;              // empties the guide line
inline constexpr int kGuideCancelled = 12;          // "中止しました。"
inline constexpr int kGuideExportModelDxf = 3222;   // what the model DXF export does
inline constexpr int kGuideExportNetsDxf = 3232;    // what the net DXF export does
inline constexpr int kMessageNoSolid = 11;          // no solid yet
inline constexpr int kMessageNetUnfoldable = 303;   // a part cannot be unfolded
inline constexpr int kMessageNoModelOnView = 404;   // no model on the view to save
