#include "view/model_window.h"

#include <cstdlib>

#include "app/guide_line.h"
#include "app/package_open.h"
#include "app/shared_state.h"
#include "view/model_view.h"
#include "view/view_state.h"

namespace {
// Margin of the window's inside that the view leaves free, in pixels: the button column on the
// left and the palette row below.
constexpr int kViewMarginX = 110;
constexpr int kViewMarginY = 73;
constexpr int kViewLeft = 1560, kViewTop = 360;
} // namespace

Model::Model() {
  SetCaption(QStringLiteral("モデル画面"));
  Move(0, 0, kModelFirstWidth, kModelFirstHeight);
  medit.SetBorderStyle(0);
  medit.Move(kViewLeft, kViewTop, 6135, 5295);
  // The scratch pictures are never shown; the net rasters need at least 401 pixels square.
  for (platform::PictureBox *p : {&Bpic, &Bpic2, &Picture2}) {
    p->SetVisible(false);
    p->SetBorderStyle(0);
    p->Move(0, 0, 640 * platform::kTwipsPerPixel, 640 * platform::kTwipsPerPixel);
  }
}

Model::~Model() {
  if (ModelViewPicture() == &view_)
    SetModelViewPicture(nullptr);
}

void Model::Form_Load() {
  medit.SetBackColor(BackColour);
  // Files dropped on the view open as they do on the main window's canvas.
  medit.SetOLEDropEnabled(true);
  medit.OLEDragDrop = [](const QStringList &files, int, int, float, float) {
    OpenDroppedFiles(files);
  };
  SetModelViewPicture(&view_);
}

void Model::Form_Unload(int &) {
  if (ModelViewPicture() == &view_)
    SetModelViewPicture(nullptr);
}

void Model::SetLocked(bool on) {
  locked_ = on;
  SetEnabled(!on);
}

void Model::Form_Resize() {
  if (resizing_)
    return;
  resizing_ = true;
  if (JobRunning != 1 && EditState == 0 && DisplayMode == 2) {
    // A drawing with patterns was under way: back to plain faces, normal pointers.
    DisplayMode = 1;
    SetModelViewPen(&view_, DisplayMode);
    SetBusyState(0);
  }
  int w, h;
  if (std::abs(Width() - rememberedW_) > 10) {
    w = Width();
    h = w + 300;
  } else if (std::abs(Height() - rememberedH_) > 10) {
    h = Height();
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
  if (w != Width() || h != Height())
    Move(Left(), Top(), w, h);
  rememberedW_ = Width();
  rememberedH_ = Height();
  // The view fills the window's inside less the margin.
  const int viewW = std::max(ClientWidthPx() - kViewMarginX, 1);
  const int viewH = std::max(ClientHeightPx() - kViewMarginY, 1);
  medit.Move(kViewLeft, kViewTop, platform::PixelsToTwips(viewW), platform::PixelsToTwips(viewH));
  resizing_ = false;
  DrawModelView();
}

Model &ModelWindow() { return platform::The<Model>(); }

Model *LoadedModelWindow() {
  auto &holder = platform::Holder<Model>();
  return holder.IsLoaded() ? holder.Peek() : nullptr;
}

void UnloadModelWindow() {
  if (Model *m = LoadedModelWindow())
    m->Unload();
}

bool ModelWindowShown() {
  Model *m = LoadedModelWindow();
  return m && m->Visible();
}

void ShowModelWindow() { ModelWindow().Show(); }

void HideModelWindow() {
  if (Model *m = LoadedModelWindow())
    m->Hide();
}

void FocusModelWindow() {
  if (ModelWindowShown())
    LoadedModelWindow()->SetFocus();
}

void RefreshModelPicture() {
  if (Model *m = LoadedModelWindow())
    m->medit.Refresh();
}

void SetModelViewPicturePen(int fillStyle, int32_t colour) {
  if (Model *m = LoadedModelWindow()) {
    m->medit.SetFillStyle(fillStyle);
    m->medit.SetForeColor(colour);
  }
}

void SetModelViewBackColour(int32_t colour) {
  if (Model *m = LoadedModelWindow())
    m->medit.SetBackColor(colour);
}
