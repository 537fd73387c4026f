// The model window `Model`: its 3-D view picture `medit`, the hidden scratch pictures and the
// size rule that keeps the window's proportions and lays the view out inside it. Its controls
// and commands come with the window's own handlers.
#pragma once

#include "platform/forms.h"
#include "platform/picture.h"
#include "view/surface_target.h"

class Model : public platform::Form {
public:
  platform::PictureBox medit{this}; // the 3-D view
  platform::PictureBox Bpic{this};  // hidden scratch pictures of the net and pattern code
  platform::PictureBox Bpic2{this};
  platform::PictureBox Picture2{this};

  Model();
  ~Model() override;

  // The view picture as the face engine draws on it.
  SurfaceTarget &View() { return view_; }

  // Disables the window and its angle buttons for the length of a drawing with patterns.
  void SetLocked(bool on);
  bool AngleButtonsEnabled() const { return !locked_; }

  void Form_Load() override;
  void Form_Unload(int &cancel) override;
  // The size rule: height = width + 300 twips with the width held between 7000 and 10100,
  // the view filling the window less its margin, then the view redrawn.
  void Form_Resize() override;

private:
  SurfaceTarget view_{medit};
  bool locked_ = false;
  bool resizing_ = false;
  int rememberedW_ = 0, rememberedH_ = 0; // the size the window last gave itself
};

// The model window, loaded on first use.
Model &ModelWindow();
// The loaded model window, or null while it is not loaded.
Model *LoadedModelWindow();
// Unloads the window (as its close box does); the next use loads it fresh.
void UnloadModelWindow();

// The window's first size in twips: its design client area of 8235 twips across within its
// borders, and the height the size rule gives that width.
inline constexpr int kModelFirstWidth = 8355;
inline constexpr int kModelFirstHeight = kModelFirstWidth + 300;

// The window as the other windows reach it; none of these loads it except ShowModelWindow.
bool ModelWindowShown();      // loaded and visible
void ShowModelWindow();       // modeless, loaded on first use
void HideModelWindow();
void FocusModelWindow();      // when it is shown
void RefreshModelPicture();   // repaints the view picture
// Fill style and fore colour, and the background colour, of the view picture.
void SetModelViewPicturePen(int fillStyle, int32_t colour);
void SetModelViewBackColour(int32_t colour);
