// The settings window.
#pragma once

#include "platform/forms.h"

class CONFWIN : public platform::Form {};

inline CONFWIN& TheCONFWIN() { return platform::The<CONFWIN>(); }
