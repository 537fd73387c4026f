/*
 * Shows a square picture window for the section and steps the background colour of the views.
 * While loaded, the window lends its own target as the section picture, and unloading takes it
 * back. The colour step keeps the horizon and shadow flags in line with the settings window's
 * boxes before both views are redrawn.
 */
#include "view/section_window.h"

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/confwin.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/view_state.h"

namespace {

constexpr int kSectionPixels = 200;
constexpr int32_t kGreen = platform::RGB(0, 225, 0);
constexpr int32_t kSky = platform::RGB(242, 255, 255);

// Light cyan and any colour outside the cycle both lead to white, so an unexpected value rejoins
// the cycle.
int32_t NextBackColour(int32_t c) {
  if (c == platform::kWhite)
    return kGreen;
  if (c == kGreen)
    return platform::kBlack;
  if (c == platform::kBlack)
    return kSky;
  return platform::kWhite;
}

} // namespace

CT::CT() {
  Move(0, 0, platform::PixelsToTwips(kSectionPixels + 2 * kBorderPixels),
       platform::PixelsToTwips(kSectionPixels + 2 * kBorderPixels + kCaptionPixels));
  Picture.SetBorderStyle(0);
  Picture.Move(0, 0, platform::PixelsToTwips(kSectionPixels),
               platform::PixelsToTwips(kSectionPixels));
}

void CT::Form_Load() {
  SetCaption(QStringLiteral("Model CT"));
  SetBorderStyle(1);
  Picture.SetBackColor(platform::kWhite);
  SetSectionPicture(&target_);
}

void CT::Form_Unload(int &cancel) {
  (void)cancel;
  SectionOn = 0;
  if (Model *m = LoadedModelWindow())
    m->CT.SetChecked(false);
  ShowGuide(kGuideClear);
  // target_ is a member of this window, so the shared pointer must not outlive it; a different
  // section picture set meanwhile stays in place.
  if (SectionPicture() == &target_)
    SetSectionPicture(nullptr);
}

CT &TheCT() { return platform::The<CT>(); }

void ShowSectionWindow(int16_t show) {
  if (show != 0)
    TheCT().Show();
  else if (platform::IsLoaded<CT>())
    TheCT().Hide();
}

void CycleBackgroundColour() {
  // The colour stays as it is during fine deforming or a running job.
  if (FineDeformMode != 0 || JobRunning != 0)
    return;
  FrameLinesOff = 1;
  SetFrameLinesTick(false);
  const int32_t c = NextBackColour(BackColour);
  CONFWIN &settings = TheCONFWIN();
  if (c == kSky) {
    BackColour = c;
    SetHorizonShadowBoxes(1, true);
    // The flags are read back from the boxes, so SetHorizonShadowBoxes has to run first.
    ShowHorizon = static_cast<int16_t>(settings.Check12.Value());
    ShowShadow = static_cast<int16_t>(settings.Check13.Value());
    BackColour = kSky;
  } else {
    SetHorizonShadowBoxes(0, false);
    ShowHorizon = static_cast<int16_t>(settings.Check12.Value());
    ShowShadow = static_cast<int16_t>(settings.Check13.Value());
    BackColour = c;
    TheForm1().Picture4.SetPicture(QImage());
    FrameLinesOff = 1;
    SetFrameLinesTick(false);
  }
  SetModelViewBackColour(BackColour);
  CanvasSetBackColour(BackColour);
  DrawModelView();
  RefreshEditCanvas(0);
}
