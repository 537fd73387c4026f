#include "nets/settings_window.h"

void SetHorizonShadowBoxes(int, bool) {} // will set CONFWIN.Check12 and Check13
