// The pattern position window: the selected face as a flat template with its pattern, where the
// pattern's offset is dragged or moved with the arrow keys, a double click switches between tiles
// and one picture, and the right button copies the picture.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/picture_box.h"

class ttest : public platform::Form {
public:
  ttest();

  platform::PictureBox Picture1{this}; // shows the template the pattern code draws

  // Shows the template and sizes the window to it.
  void ShowTemplate();
  // Moves the previewed pattern's offset by (dx, dy).
  void MovePattern(int dx, int dy);

  void Picture1_MouseDown(int button, int shift, float x, float y);
  void Picture1_MouseMove(int button, int shift, float x, float y);
  void Picture1_DblClick();
  void Form_KeyDown(int &keyCode, int shift) override;
  void Form_Load() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;
  Form *KeyPartner() override; // the pattern menu
  // The outer width in twips the window needs to show its title whole.
  int TitleWidth() const;

private:
  int titleWidth_ = 0; // TitleWidth, measured when the template is first shown
};

inline ttest &Thettest() { return platform::The<ttest>(); }

// Draws the face's template with pattern `patternNo` into the position window (the face's own
// pattern number is put back afterwards) and shows it there.
void PreviewFaceWithPattern(int16_t patternNo);
// Draws the face's template with its own pattern into the position window.
void RedrawFacePreview();
// The pointer position of the last drag step.
extern int16_t DragLastX, DragLastY;
