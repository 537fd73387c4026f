// The twist dialog "角度": tilts the front cap of a registered solid about the x and y axes (the
// back cap by the opposite angles), which twists the side faces between them.
#pragma once

#include <cstdint>

#include "editor/shape_dialogs.h"

class HINERI : public ShapeDialog {
public:
  HINERI();

  static constexpr int kWidth = 3180;
  static constexpr int kHeight = 2700;
  static constexpr int kMostTwist = 45;

  platform::Label Label1{this};
  platform::TextBox Text1{this};
  platform::CommandButton Command3{this}; // vertical angle back to 0
  platform::ScrollBar bar1{this};
  platform::Label Label2{this};
  platform::TextBox Text2{this};
  platform::CommandButton Command4{this}; // horizontal angle back to 0
  platform::ScrollBar Bar2{this};
  platform::CommandButton Command1{this}; // OK
  platform::CommandButton Command2{this}; // Cancel

  void bar1_Change();
  void Bar2_Change();
  void bar1_KeyDown(int &keyCode, int shift);
  void Bar2_KeyDown(int &keyCode, int shift);
  void Text1_KeyPress(int &keyAscii);
  void Text2_KeyPress(int &keyAscii);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();

  void Form_Load() override;

private:
  void AngleChanged(platform::ScrollBar &bar, platform::TextBox &box, int row);
  void KeepValues() override;
  void RestoreValues() override;
  void ClearOpenMark() override;
};

inline HINERI &TheHINERI() { return platform::The<HINERI>(); }

// The twist check of DialogSolid: whether its twisted front cap stays wholly on one side of the
// middle plane, at least 4 units from it. Row 0 only tests: 0 passes, -1 fails. Row 7 or 8 (the
// vertical or horizontal angle) steps a failing angle towards 0 one degree at a time, writes the
// first angle that passes into the row and returns it. -99: DialogSolid is no registered solid,
// the first corner lies on the plane before any stepping, or no angle but 0 passes.
int16_t LimitTwistAngle(int row);

// "角度(ひねり)": opens the twist dialog for the selected solid.
void OpenTwistDialog();
// The open twist dialog moves to solid `slot`; the previous solid keeps its angles.
void ReseedTwistDialog(int slot);
