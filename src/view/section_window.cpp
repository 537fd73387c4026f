#include "view/section_window.h"

// The colour cycle comes with the view colours.
void CycleBackgroundColour() {}
// The cross-section window comes with the view colours.
void ShowSectionWindow(int16_t) {}
