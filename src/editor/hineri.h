// The twist dialog.
#pragma once

#include "platform/forms.h"

class HINERI : public platform::Form {
 public:
  platform::TextBox Text1{this};
  platform::TextBox Text2{this};
};

inline HINERI& TheHINERI() { return platform::The<HINERI>(); }
