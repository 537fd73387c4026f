// The model library window "Model View": 18 thumbnail boxes, the folder buttons, the genre list
// "すべて表示" (no filter) and the genres of the genre dialog, paging, the year and month lists of
// the new models.
#pragma once

#include <array>
#include <memory>

#include "platform/forms.h"
#include "platform/picture.h"

inline constexpr int kLibraryPageSize = 18;

class VIEW : public platform::Form {
 public:
  VIEW();
  std::array<std::unique_ptr<platform::PictureBox>, kLibraryPageSize> pr;
  platform::PictureBox P1{this};
  platform::CommandButton Command5{this};
  platform::ComboBox Combo3{this};
  platform::CommandButton Command7{this};
  platform::CommandButton Command6{this};
  platform::CommandButton Command4{this};
  platform::CommandButton Command3{this};
  platform::CommandButton Command1{this};
  platform::CommandButton Command2{this};
  platform::ScrollBar HScroll1{this, true};
  platform::ComboBox Combo1{this};
  platform::Label Label2{this};
  platform::ComboBox Combo2{this};
  platform::Label Label3{this};
  platform::Label Label1{this};
  platform::Label Label4{this};

  void Form_Load() override;
  void Form_Deactivate() override;
  void Combo1_Click();
  void Combo2_Click();
  void Combo3_Click();
  void Command1_Click();
  void Command2_Click();
  void HScroll1_Change();
  void Command3_Click();
  void Command4_Click();
  void Command6_Click();
  void Command7_Click();
  void Command5_Click();
  void pr_Click(int index);
  // Sets a combo box's drop-down so that n items show.
  void CMB3max(platform::ComboBox& combo, int n);
};

inline VIEW& TheVIEW() { return platform::The<VIEW>(); }
