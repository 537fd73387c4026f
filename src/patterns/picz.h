// The picture cut-out tool: a piece of a picture, drawn around with the mouse, fitted to the face
// picked in the model view and stored as that face's pattern.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/picture_box.h"

class Picz : public platform::Form {
public:
  Picz();

  platform::PictureBox P2{this}; // the picture to cut from
  platform::PictureBox P1{this}; // the piece fitted to the face
  platform::Label Label1{this};

  // Fits the lasso's box to the picked face and stores it as the face's pattern.
  void CutOut();

  void P2_MouseDown(int button, int shift, float x, float y);
  void P2_MouseMove(int button, int shift, float x, float y);
  void P2_MouseUp(int button, int shift, float x, float y);
};

inline Picz &ThePicz() { return platform::The<Picz>(); }

// The lasso: its points in P2's pixels, LassoX holding -1 after the last one.
inline constexpr int kLassoCapacity = 1024;
inline constexpr int kLassoMinPoints = 40;
extern int16_t LassoActive, LassoCount;
extern int16_t LassoX[kLassoCapacity + 1], LassoY[kLassoCapacity + 1];
