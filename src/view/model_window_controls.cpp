/*
 * Control changes go through LoadedModelWindow, so a call made while the window is unloaded is
 * dropped instead of loading it.
 */
#include "view/model_window_controls.h"

#include "view/model_view_input.h"
#include "view/model_window.h"

void ClearZoomHalvingBox() {
  if (Model *m = LoadedModelWindow())
    m->Check1.SetValue(0);
}

void ResetJoinButton() {
  if (Model *m = LoadedModelWindow()) {
    m->Command6.SetCaption(QString());
    m->Command6.SetBackColor(platform::RGB(224, 224, 224));
  }
}

void SetFrameLinesTick(bool ticked) {
  if (Model *m = LoadedModelWindow())
    m->WAKU.SetChecked(ticked);
}

void EnableAnimationPlay(bool on) {
  if (Model *m = LoadedModelWindow()) {
    m->anime_play.SetEnabled(on);
    m->animebtn.SetEnabled(on);
  }
}

// Needs no null check: the state lives outside Model and is reset even with no window loaded.
void ResetModelClickState() { ModelClickState = 0; }
