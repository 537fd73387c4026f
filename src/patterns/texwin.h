// The pattern window (ten thumbnails a page).
#pragma once

#include "platform/forms.h"

class TexWin : public platform::Form {};

inline TexWin& TheTexWin() { return platform::The<TexWin>(); }
