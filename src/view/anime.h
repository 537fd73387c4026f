// The animation window "Ａｎｉｍａｔｉｏｎ": records key poses of the model, steps through them,
// plays them back, clears them, and saves and opens them as animation files.
#pragma once

#include "platform/forms.h"

class ANIME : public platform::Form {
public:
  platform::CommandButton Command4{this};                       // record the current pose
  platform::ControlArray<platform::CommandButton> sea{this, 2}; // one pose back, forward
  platform::CommandButton Command2{this};                       // start or stop playback
  platform::Label Label2{this};                                 // "補間数"
  platform::TextBox Text1{this};                                // steps between two key poses
  platform::CheckBox Check1{this};                              // play the in-between steps
  platform::Label Label3{this};                                 // "間隔"
  platform::TextBox Text2{this};                                // milliseconds per step
  platform::CheckBox Check2{this};                              // loop
  platform::Label Label1{this};                                 // the key pose counter
  platform::CommandButton Command7{this};                       // clear
  platform::CommandButton Command5{this}, Command6{this};       // save, open
  platform::Timer Timer1{this};

  ANIME();

  void Form_Load() override;
  void Form_Unload(int &cancel) override;

  void Command4_Click();
  void sea_Click(int index);
  void Command2_Click();
  void Text1_Change();
  void Text2_Change();
  void Command7_Click();
  void Command5_Click();
  void Command6_Click();
  void Timer1_Timer();

  // True when none of parts 0..49 has a key pose at index n.
  bool ani_chk(int n) const;
};

inline ANIME &TheANIME() { return platform::The<ANIME>(); }

// The counter label: the pose number KeyframeCount + 1 as Str writes it, then "/50".
void ShowKeyPoseCounter();
// The step count of a pass: the value of ANIME.Text1 when it lies in 1..30, otherwise 15.
int16_t PlaybackStepsFromField();
