// The hidden window `join`, whose background is the joint sheet: six sets of numbered circular
// pieces to be cut out (1 a large disc, 2 a thin ring, 3 a thick ring, 4 a small disc, 5 a
// medium disc), a larger and a smaller set in each of three rows, in 16 colours on white. The
// model window prints the window's inside; the window itself is never shown.
#pragma once

#include "platform/forms.h"
#include "platform/picture_box.h"

// The sheet's picture and the window's inside, in pixels (the inside shows all but the
// picture's last two rows).
inline constexpr int kJointSheetWidth = 738, kJointSheetHeight = 909;
inline constexpr int kJoinInsideWidth = 738, kJoinInsideHeight = 907;

class join : public platform::Form {
public:
  join();
  // The window's background: the joint sheet, filling the inside from its top-left corner.
  platform::PictureBox Picture{this};

  void Form_Load() override;
};

// The window, loaded (hidden) on first use and kept loaded.
join &Thejoin();

// Draws the joint sheet onto `sheet` from its top-left corner (the sheet is cleared to white).
void DrawJointSheet(platform::Surface &sheet);
