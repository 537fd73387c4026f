// The face pattern preview window.
#pragma once

#include "platform/forms.h"

class ttest : public platform::Form {};

inline ttest& Thettest() { return platform::The<ttest>(); }
