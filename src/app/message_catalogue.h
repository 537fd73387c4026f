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
