// The model window `Model`: its 3-D view picture `medit`, the hidden scratch pictures and the size
// rule that keeps the window's proportions and lays the view out inside it.
#pragma once

#include "view/draw_target.h"

class Model {
public:
  Model();
  ~Model();

  ImageTarget medit; // the 3-D view
  ImageTarget Bpic;  // hidden scratch pictures of the net and pattern code
  ImageTarget Bpic2;

  void Show();
  void Hide();
  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_ && !locked_; }
  bool AngleButtonsEnabled() const { return !locked_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Disables the window and its angle buttons for the length of a drawing with patterns.
  void SetLocked(bool on) { locked_ = on; }

  // The window's size in twips. Resizing applies the size rule: height = width + 300 twips with the
  // width held between 7000 and 10100, the view filling the window less its margin and the view
  // redrawn.
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int widthTwips, int heightTwips);

private:
  bool visible_ = false;
  bool enabled_ = true;
  bool locked_ = false;
  int width_ = 0, height_ = 0;            // the window's size
  int rememberedW_ = 0, rememberedH_ = 0; // the size it last gave itself
};

// The model window, loaded on first use.
Model &ModelWindow();
// The loaded model window, or null while it is not loaded.
Model *LoadedModelWindow();
// Unloads the window (its close box); the next use loads it fresh.
void UnloadModelWindow();

// Twips per pixel of the program's geometry.
inline constexpr int kTwipsPerPixel = 15;
// The design size of the window's client area, in twips.
inline constexpr int kModelDesignWidth = 8235;
inline constexpr int kModelDesignHeight = 7605;
