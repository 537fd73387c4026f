// The animation window.
#pragma once

#include "platform/forms.h"

class ANIME : public platform::Form {};

inline ANIME& TheANIME() { return platform::The<ANIME>(); }
