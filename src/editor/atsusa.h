// The thickness dialog "厚み": sets the half thickness of a registered solid while the model view
// and the canvas show the result.
#pragma once

#include <cstdint>

#include "editor/shape_dialogs.h"

class Atsusa : public ShapeDialog {
public:
  Atsusa();

  static constexpr int kWidth = 3220;
  static constexpr int kHeight = 1960;
  static constexpr int kThinnest = 5;
  static constexpr int kThickest = 100;

  platform::Label Label1{this};
  platform::TextBox Text1{this};
  platform::ScrollBar bar1{this};
  platform::CommandButton Command1{this}; // OK
  platform::CommandButton Command2{this}; // Cancel

  void bar1_Change();
  void bar1_KeyDown(int &keyCode, int shift);
  void Text1_KeyPress(int &keyAscii);
  void Command1_Click();
  void Command2_Click();

  // Puts a tested value into the bar: its change handling then only shows it.
  void ShowAccepted(int value);

private:
  void RestoreValues() override;
  void ClearOpenMark() override;
};

inline Atsusa &TheAtsusa() { return platform::The<Atsusa>(); }

// The thickness that SetSolidThickness last accepted.
extern int16_t AcceptedThickness;

// Gives DialogSolid the half thickness `value` (both caps at that distance from z = 0), raises it
// while the solid's twist lets the front cap reach the middle plane, and takes it back when the
// model leaves the model view's frame. The outcome is in AcceptedThickness.
void SetSolidThickness(int value);

// "厚さ(奥行き)変更": opens the thickness dialog for the selected solid.
void OpenThicknessDialog();
// The open thickness dialog moves to solid `slot`, giving the previous one back its thickness
// from the opening.
void ReseedThicknessDialog(int slot);
