// The view's background colour cycle and the cross-section window CT (whose picture also holds
// the finished-model picture that printed sheets are stamped with).
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/picture.h"
#include "view/surface_target.h"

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

// The next background colour of the model view and the canvas: white, green, black, the sky
// colour (with horizon and shadow), white again.
void CycleBackgroundColour();
// Not 0 shows the cross-section window, 0 hides it.
void ShowSectionWindow(int16_t show);
