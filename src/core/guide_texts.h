// The fixed texts of the guide line.
#pragma once

#include <cstdint>

struct GuideRow {
  int16_t code;
  const char *line1; // UTF-8
  const char *line2;
};

// The fixed text of `code`, or nullptr when the code has none (composed or empty texts).
const GuideRow *FindGuideRow(int code);
