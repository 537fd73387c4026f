// What the part nets reach outside the net code: the busy state, the editor's pen and canvas,
// the net window, the pattern windows, the settings window's values, the guide line's progress
// count, the smoothing of printed nets and the Escape latch. A hook that is set takes the place of
// the real thing (tests, and parts of the program not in place yet); an empty hook uses the real
// one where there is one, and otherwise does nothing.
//
// The net page picture is kept here too, so the net code draws on one picture whichever window
// shows it.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {
class Surface;
}

struct PartNetLinks {
  std::function<void(int state)> SetBusyState;  // 11 busy, 0 idle, 100 idle and quiet
  // The editor's pen and canvas (empty until the main window installs them).
  std::function<void()> ApplyEditModePen;
  std::function<void(int arg)> RefreshEditCanvas;
  std::function<void()> ShowNetWindow;
  std::function<void()> HideNetWindow;
  // The net window before a solid's net: its previous, next and print buttons disabled, its caption
  // label emptied.
  std::function<void()> ResetNetWindowForSolid;
  std::function<void()> HidePatternWindows;  // the pattern window and the face preview
  // Smooths the page inside the box, leaving the part left of and above (keepX, keepY) as it is.
  std::function<void(platform::Surface &page, int minX, int minY, int maxX, int maxY, int keepX,
                     int keepY)>
      SmoothPicture;
  std::function<void()> ClearMainCaption;  // the smoothing shows its progress there
  std::function<void()> LetEventsThrough;  // default: platform::DoEvents
  std::function<bool()> EscapePressed;     // default: platform::EscapePressed
  // The guide line's progress display.
  std::function<void(int total)> SetProgressTotal;
  std::function<void(int done)> SetProgressDone;
  // Settings values; empty: the settings window's values and the screen's twips per pixel.
  std::function<int()> PaperSavingOff;
  std::function<int()> NetGuideTextOff;
  std::function<int()> SmoothNets;
  std::function<int()> TwipsPerPixelY;
};
PartNetLinks &NetLinks();

// Calls through the hooks, with the defaults of empty ones.
void LinkSetBusyState(int state);
void LinkApplyEditModePen();
int LinkPaperSavingOff();
int LinkNetGuideTextOff();
int LinkSmoothNets();
int LinkTwipsPerPixelY();
bool LinkEscapePressed();
void LinkLetEventsThrough();
void LinkSetProgressTotal(int total);
void LinkSetProgressDone(int done);
// The net window: shown (loaded on first use), hidden, and made ready for a solid's net.
void LinkShowNetWindow();
void LinkHideNetWindow();
void LinkResetNetWindowForSolid();

// The net page picture (the net window's ten1.TP1). Until a window installs its page, a picture of
// the net window's first size is used. Installing a page also makes it the picture the unfolder
// draws on.
platform::Surface &NetPage();
void SetNetPage(platform::Surface *page);  // nullptr = back to the built-in page

// While not 0, the pattern routines that the unfolding calls take their solid from this slot
// instead of from the solid list's selection.
extern int16_t PatternSolid;
