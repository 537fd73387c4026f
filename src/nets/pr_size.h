// The print-size dialog.
#pragma once

#include "platform/forms.h"

class Pr_Size : public platform::Form {};

inline Pr_Size& ThePr_Size() { return platform::The<Pr_Size>(); }
