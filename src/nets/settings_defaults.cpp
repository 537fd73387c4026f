// The recommended settings: the settings window's boxes and options set as a user would click
// them, and the settings that take effect without the window's OK written at once.
#include "nets/settings_defaults.h"

#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/confwin.h"

void ResetSettingsToDefaults() {
  CONFWIN &w = TheCONFWIN();
  platform::CheckBox *on[] = {&w.Check1,  &w.Check2,  &w.Check3,  &w.Check4,
                              &w.Check5,  &w.Check6,  &w.Check7,  &w.Check11,
                              &w.Check12, &w.Check13, &w.Check14, &w.Check15};
  platform::CheckBox *off[] = {&w.Check8, &w.Check9, &w.Check10};
  // Boxes 1 to 7 on, 8 to 10 off, 11 to 15 on, in their order.
  for (int i = 0; i < 7; ++i)
    on[i]->SetValue(1);
  for (platform::CheckBox *box : off)
    box->SetValue(0);
  for (int i = 7; i < 12; ++i)
    on[i]->SetValue(1);
  FrameLinesOff = 1;
  w.Option3.SetValue(true);
  w.Option4.SetValue(true);
  PrintQualityWidth = 15000;
  GiantPrintFactor = 0;
  FullMemoryMode = static_cast<int16_t>(1 - w.Check9.Value());
  FastPreview = static_cast<int16_t>(w.Check10.Value());
  SmoothNets = static_cast<int16_t>(w.Check11.Value());
}
