// The settings window: how nets are drawn and printed and how the model view looks. It shows the
// stored settings each time it becomes the active window and stores them only on OK.
#pragma once

#include <cstdint>

#include "nets/settings_defaults.h" // ResetSettingsToDefaults
#include "platform/forms.h"

// The settings window's values as the other windows set them.

// Sets the value (0 or 1) and the visibility of the horizon and shadow boxes (Check12, Check13)
// and takes their values into ShowHorizon and ShowShadow.
void SetHorizonShadowBoxes(int value, bool visible);

// Set by the boxes that change what the views show; OK then redraws them.
extern int16_t ViewRedrawPending;

class CONFWIN : public platform::Form {
public:
  CONFWIN();

  platform::Frame Frame1{this}, Frame2{this}, Frame3{this}, Frame4{this};
  // Made group by group as the window shows them, top to bottom in each, which is the order Tab
  // visits them in.
  platform::CheckBox Check1{this}, Check2{this}, Check3{this}, Check4{this}, Check14{this};
  platform::CheckBox Check15{this};
  platform::OptionButton Option1{this}, Option2{this}, Option3{this};
  platform::CheckBox Check5{this}, Check6{this}, Check7{this};
  platform::CheckBox Check8{this}, Check9{this}, Check10{this}, Check11{this}, Check12{this};
  platform::CheckBox Check13{this};
  platform::OptionButton Option4{this}, Option5{this}, Option6{this};
  platform::CommandButton Command1{this}, Command2{this}, Command3{this};

  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;

  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void Check4_Click();
  void Check5_Click();
  void Check6_Click();
  void Check7_Click();
  void Check8_Click();
  void Check9_Click();
  void Check10_Click();
  void Check11_Click();
  void Check12_Click();
  void Check13_Click();
  void Check14_Click();
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void Option5_Click();
  void Option6_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
};

CONFWIN &TheCONFWIN();

// Copies the stored settings into the window's boxes and options (each activation does it).
void ShowStoredSettings();
// Stores every box and option as the settings (the window's OK).
void StoreSettings();
