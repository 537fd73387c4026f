// The pattern window TexWin and the face pattern preview ttest as the other windows hide and ask
// about them. A window that is not loaded counts as hidden; nothing here loads one.
#pragma once

bool PatternWindowShown();
void HidePatternWindows();
