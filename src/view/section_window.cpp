#include "view/section_window.h"

void ShowSectionWindow(int16_t) {} // will show or hide the cross-section window CT
