#include "view/model_window.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/shared_state.h"
#include "platform/basic.h"
#include "view/model_view.h"
#include "view/view_state.h"

namespace {
std::unique_ptr<Model> g_model;

// Pixels of a length in twips, as the window's drawing unit.
int Pixels(int twips) {
  return static_cast<int>(platform::RoundHalfEven(twips / double(kTwipsPerPixel)));
}
} // namespace

Model::Model() {
  // The view at its design size until the first resize lays it out.
  medit.Resize(Pixels(kModelDesignWidth) - 110, Pixels(kModelDesignHeight) - 73);
  Bpic.Resize(640, 640);
  Bpic2.Resize(640, 640);
  medit.SetBackColor(BackColour);
  width_ = kModelDesignWidth;
  height_ = kModelDesignHeight;
  SetModelViewPicture(&medit);
}

Model::~Model() {
  if (ModelViewPicture() == &medit)
    SetModelViewPicture(nullptr);
}

void Model::Show() { visible_ = true; }
void Model::Hide() { visible_ = false; }

void Model::Resize(int widthTwips, int heightTwips) {
  if (JobRunning != 1 && EditState == 0 && DisplayMode == 2) {
    // A drawing with patterns was under way: back to plain faces.
    DisplayMode = 1;
    SetModelViewPen(&medit, DisplayMode);
    if (ModelViewHooks.setBusyState)
      ModelViewHooks.setBusyState(0);
  }
  int w, h;
  if (std::abs(widthTwips - rememberedW_) > 10) {
    w = widthTwips;
    h = w + 300;
  } else if (std::abs(heightTwips - rememberedH_) > 10) {
    h = heightTwips;
    w = h - 300;
  } else {
    w = rememberedW_;
    h = rememberedH_;
  }
  if (w < 7000) {
    w = 7000;
    h = 7300;
  } else if (w > 10100) {
    w = 10100;
    h = 10400;
  }
  width_ = w;
  height_ = h;
  rememberedW_ = w;
  rememberedH_ = h;
  // The view fills the window less 110 pixels across and 73 down.
  medit.Resize(std::max(Pixels(w) - 110, 1), std::max(Pixels(h) - 73, 1));
  medit.SetBackColor(BackColour);
  DrawModelView();
}

Model &ModelWindow() {
  if (!g_model)
    g_model = std::make_unique<Model>();
  return *g_model;
}

Model *LoadedModelWindow() { return g_model.get(); }

void UnloadModelWindow() { g_model.reset(); }
