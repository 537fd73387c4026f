// The size dialog "大きさ": sets the size of a registered solid in percent (50 to 150) while the
// model view and the canvas show the result.
#pragma once

#include "editor/shape_dialogs.h"

class size : public ShapeDialog {
public:
  size();

  static constexpr int kWidth = 3260;
  static constexpr int kHeight = 2180;
  static constexpr int kSmallest = 50;
  static constexpr int kLargest = 150;

  platform::Label Label1{this};
  platform::TextBox Text1{this};
  platform::CommandButton Command3{this}; // "100%"
  platform::ScrollBar bar1{this};
  platform::CommandButton Command1{this}; // OK
  platform::CommandButton Command2{this}; // Cancel

  void bar1_Change();
  void bar1_KeyDown(int &keyCode, int shift);
  void Text1_KeyPress(int &keyAscii);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

private:
  void ShowTested(int percent);
  void RestoreValues() override;
  void ClearOpenMark() override;
};

inline size &Thesize() { return platform::The<size>(); }

// The size test of the solid in slot CurrentSolid at the twist angles RotAngleX / RotAngleY and
// its size: SizeCheckFlag = 1 when a coordinate of the twisted, scaled solid lies beyond +-140, -1
// when an edge of its front cap is shorter than 12, else 0. Slot 0 is left holding the tested copy.
void CheckSolidSizeLimits();

// "大きさ変更": opens the size dialog for the selected solid.
void OpenSizeDialog();
// The open size dialog moves to solid `slot`; the previous solid keeps its size.
void ReseedSizeDialog(int slot);
