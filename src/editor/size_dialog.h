// The size dialog.
#pragma once

#include "platform/forms.h"

class size : public platform::Form {
 public:
  platform::TextBox Text1{this};
};

inline size& Thesize() { return platform::The<size>(); }
