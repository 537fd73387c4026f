// The cross-section window.
#pragma once

#include <cstdint>

// Not 0 shows the cross-section window, 0 hides it.
void ShowSectionWindow(int16_t show);
