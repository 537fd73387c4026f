// The tool windows of the other subsystems as the main window hides, shows and asks about them.
// A window that is not loaded counts as hidden; nothing here loads one.
#include "editor/atsusa.h"
#include "editor/editor_hooks.h"
#include "editor/hineri.h"
#include "editor/size_dialog.h"
#include "nets/confwin.h"
#include "nets/pr_size.h"
#include "nets/tmenu.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"

#if __has_include("nets/ten1.h")
#include "nets/ten1.h"
#define KIREVO_EDITOR_HAS_NET_WINDOW 1
#endif

namespace {

template <class W>
bool Shown() {
  return platform::IsLoaded<W>() && platform::The<W>().Visible();
}
template <class W>
void HideIfLoaded() {
  if (platform::IsLoaded<W>()) platform::The<W>().Hide();
}
template <class W>
EditorHooks::ToolWindow Entry() {
  return {[] { return Shown<W>(); }, [] { HideIfLoaded<W>(); }, [] { platform::The<W>().Show(); }};
}

}  // namespace

void LinkToolWindows() {
  EditorHooks& h = Hooks();
  h.HidePatternWindows = [] {
    HideIfLoaded<TexWin>();
    HideIfLoaded<ttest>();
  };
  h.PatternWindowVisible = [] { return Shown<TexWin>(); };
  h.HideShapeDialogs = [] {
    HideIfLoaded<HINERI>();
    HideIfLoaded<Atsusa>();
    HideIfLoaded<size>();
  };
  h.ToolWindows[1] = Entry<HINERI>();
  h.ToolWindows[2] = Entry<Atsusa>();
  h.ToolWindows[5] = Entry<Pr_Size>();
  h.ToolWindows[6] = Entry<size>();
  h.ToolWindows[8] = Entry<TexWin>();
  h.ToolWindows[9] = Entry<TMENU>();
  h.ToolWindows[10] = Entry<ttest>();
  h.ToolWindows[13] = Entry<CONFWIN>();
#ifdef KIREVO_EDITOR_HAS_NET_WINDOW
  h.ToolWindows[7] = Entry<ten1>();
  h.HideNetWindow = [] { HideIfLoaded<ten1>(); };
#endif
}
