// The print menu window.
#pragma once

#include "platform/forms.h"

class TMENU : public platform::Form {};

inline TMENU& TheTMENU() { return platform::The<TMENU>(); }
