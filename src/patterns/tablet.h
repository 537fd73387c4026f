// The painting tool: the selected face's template painted by hand with pens, colours and a flood
// fill, stored as a new pattern picture and put on the face.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/forms.h"
#include "platform/picture_box.h"

class Tablet : public platform::Form {
public:
  Tablet();

  platform::PictureBox P2{this}; // the painting area; the stored picture is its inside
  platform::ControlArray<platform::PictureBox> COL{this, 16};
  platform::ControlArray<platform::PictureBox> Pen{this, 5};
  platform::ControlArray<platform::Label> L{this, 5}; // the pens' sample lines
  platform::CommandButton Command1{this}, Command2{this}, Command3{this}, Command4{this};

  // Makes `colour` the drawing colour: the area's pen and fill and the sample lines.
  void COL_SET(int32_t colour);
  // Stores the painting as a pattern of the face the tool was opened for.
  void StorePainting();

  void COL_Click(int index);
  void Pen_Click(int index);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void P2_MouseDown(int button, int shift, float x, float y);
  void P2_MouseMove(int button, int shift, float x, float y);
  void P2_MouseUp(int button, int shift, float x, float y);
  void Form_Paint() override;
  void Form_Unload(int &cancel) override;
};

inline Tablet &TheTablet() { return platform::The<Tablet>(); }

// The pens' widths in pixels.
inline constexpr int kTabletPenWidths[5] = {1, 2, 3, 5, 8};
// The drawing colour; negative is the system's window-text colour (outlives the window).
extern int32_t TabletDrawColour;
extern int16_t PenDown, PenLastX, PenLastY;
// What the painting is stored on, taken when the tool was opened: the solid, the face, the
// template's shift to the area's origin and the face's pattern picture then.
extern int16_t TabletSolid, TabletFace;
extern int16_t TabletOriginX, TabletOriginY;
extern QString TabletPatternFile;
