// The colours of the views: the background that the main window's command steps through.
#pragma once

// Steps BackColour on (white, green, black, light cyan) and redraws both views.
void CycleBackgroundColour();
