// The genre dialog shown before a model is saved: the genre becomes the package name's hexadecimal
// digit.
#pragma once

#include "platform/forms.h"

// The genres in list order with their codes (the item data of the list).
struct GenreItem {
  const char16_t *text;
  int code;
};
inline constexpr GenreItem kGenres[] = {
    {u"恐竜", 1},         {u"乗り物", 2},         {u"動物", 3}, {u"人", 4},
    {u"ファンタジー", 5}, {u"メカ・ロボット", 6}, {u"建物", 8}, {u"その他", 7},
};

class Genre : public platform::Form {
public:
  Genre();
  platform::Label Label1{this};
  platform::ComboBox Combo1{this};
  platform::CommandButton Command1{this};

  void Form_Load() override;
  void Form_KeyPress(int &keyAscii) override;
  void Command1_Click();
};

Genre &TheGenre();
// Shows the genre dialog modally; the chosen code (ModelGenre), or -1 when none was chosen.
int ChooseGenre();
