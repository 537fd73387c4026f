// The thickness dialog.
#pragma once

#include "platform/forms.h"

class Atsusa : public platform::Form {
 public:
  platform::TextBox Text1{this};
};

inline Atsusa& TheAtsusa() { return platform::The<Atsusa>(); }
