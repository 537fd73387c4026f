/*
 * Asks about and hides the two pattern windows, testing first that each one is loaded.
 */
#include "patterns/pattern_windows.h"

#include "patterns/texwin.h"
#include "patterns/ttest.h"

bool PatternWindowShown() { return platform::IsLoaded<TexWin>() && TheTexWin().Visible(); }

void HidePatternWindows() {
  if (platform::IsLoaded<TexWin>())
    TheTexWin().Hide();
  if (platform::IsLoaded<ttest>())
    Thettest().Hide();
}
