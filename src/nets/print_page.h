// Printing the drawn net page: on one sheet scaled to fit, or enlarged over 2 x 2 or 4 x 4 sheets,
// with the finished-model picture stamped into a blank square at the bottom of packed sheets; or
// saving it as picture files.
#pragma once

#include <cstdint>

namespace platform {
class Surface;
}

// A blank square at the bottom of the page for the finished-model picture: its left edge and side
// (side 0 = none).
struct StampSquare {
  int x0 = 0;
  int side = 0;
};
StampSquare FindStampSquare(const platform::Surface &page);

// Prints (or saves) the net page. 0 = done; -1 = failed, the user has been told (message 4000,
// or guide 12 when saving to files), and the open printer document is cancelled.
int16_t PrintNetPage();
