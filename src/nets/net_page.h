// The net window's page picture, which every net is drawn on whichever window shows it, and the
// net window as the net code shows, hides and resets it.
#pragma once

#include <cstdint>

namespace platform {
class Surface;
}

// The net window: shown (loaded on first use, its page put under the unfolder), hidden (when it
// is loaded), and made ready for a solid's net: its previous, next and print buttons disabled,
// its caption label emptied.
void ShowNetWindow();
void HideNetWindow();
void ResetNetWindowForSolid();

// The net page picture (the net window's ten1.TP1). Until a window installs its page, a picture of
// the net window's first size is used. Installing a page also makes it the picture the unfolder
// draws on.
platform::Surface &NetPage();
void SetNetPage(platform::Surface *page); // nullptr = back to the built-in page

// While not 0, the pattern routines that the unfolding calls take their solid from this slot
// instead of from the solid list's selection.
extern int16_t PatternSolid;
