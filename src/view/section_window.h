// The view's background colour cycle and the cross-section window CT (whose picture also holds
// the finished-model picture that printed sheets are stamped with).
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/picture_box.h"
#include "view/surface_target.h"

// The colours of the views: the background that the main window's command steps through.

// Steps BackColour on (white, green, black, light cyan) and redraws both views.
void CycleBackgroundColour();

class CT : public platform::Form {
public:
  CT();
  // The window's inside, 200 pixels square.
  platform::PictureBox Picture{this};

  void Form_Load() override;
  void Form_Unload(int &cancel) override;

private:
  SurfaceTarget target_{Picture};
};
CT &TheCT();

// Not 0 shows the cross-section window, 0 hides it.
void ShowSectionWindow(int16_t show);
