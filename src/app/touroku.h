// The About window: the program's name and version and the link to the maker's product page.
#pragma once

#include "platform/forms.h"
#include "platform/picture_box.h"

class touroku : public platform::Form {
public:
  touroku();

  platform::PictureBox logo{this};
  platform::Label Label2{this}, Label3{this};
  platform::Label Label4{this};           // "公式サイト(Official Site)"
  platform::Label Label5{this};           // "(Click to check updates)"
  platform::CommandButton Command1{this}; // "閉じる"
  platform::Label Label6{this};           // the link, after 閉じる in the Tab order
  platform::CommandButton Command2{this}; // "OK", not shown

  void Command1_Click();
  void Command2_Click();
  void Label4_MouseMove();
  void Label5_MouseMove();
  void Label6_MouseMove();
  void Label6_Click();
};

touroku &Thetouroku();

// Link colours of the About window.
inline constexpr int kLinkBlue = platform::RGB(0, 0, 255);
inline constexpr int kLinkRed = platform::RGB(255, 0, 0);

// Draws the program's logo into a picture box (the main window's and the About window's).
void DrawProgramLogo(platform::PictureBox &picture);
