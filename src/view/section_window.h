// The view's background colour cycle and the cross-section window.
#pragma once

#include <cstdint>

// The next background colour of the model view and the canvas.
void CycleBackgroundColour();
// Not 0 shows the cross-section window, 0 hides it.
void ShowSectionWindow(int16_t show);
