#include "view/view_colours.h"

void CycleBackgroundColour() {} // will step BackColour and redraw the model view and canvas
