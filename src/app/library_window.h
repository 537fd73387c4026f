// The model library window.
#pragma once

#include "platform/forms.h"

class VIEW : public platform::Form {};

inline VIEW& TheVIEW() { return platform::The<VIEW>(); }
