// The main window's frame: minimising hides the tool windows and restoring shows them again,
// the window keeps its size, a click on its background and its keys, and HideToolWindows.
#include "app/app_state.h"
#include "app/shared_state.h"
#include "editor/atsusa.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/helper_shapes.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/preview.h"
#include "editor/shape_dialogs.h"
#include "editor/size_dialog.h"
#include "nets/confwin.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/preview_window.h"
#include "view/view_state.h"

uint8_t MinimisedToolWindows[20] = {};

namespace {

// The flag numbers of the tool windows.
constexpr int kTwistFlag = 1, kThicknessFlag = 2, kModelFlag = 3, kSizeFlag = 6;

// A window that is not loaded counts as hidden; nothing here loads one.
template <class W> W *ShownWindow() {
  W *w = platform::Holder<W>().IsLoaded() ? platform::Holder<W>().Peek() : nullptr;
  return w && w->Visible() ? w : nullptr;
}
template <class W> void HideIfShown() {
  if (W *w = ShownWindow<W>())
    w->Hide();
}

struct ToolWindow {
  int flag;
  bool (*shown)();
  // A modal window (the name dialog, the print menu, the print-size dialog) is not hidden by
  // minimising: its loop runs on, and showing it again modeless would end its modal state.
  bool (*modal)();
  void (*hide)();
  void (*show)(); // modeless
};
template <class W> constexpr ToolWindow Entry(int flag) {
  return {flag, [] { return ShownWindow<W>() != nullptr; },
          [] { return ShownWindow<W>() && ShownWindow<W>()->Modal(); }, [] { HideIfShown<W>(); },
          [] { platform::The<W>().Show(); }};
}
Model *ShownModel() {
  Model *m = LoadedModelWindow();
  return m && m->Visible() ? m : nullptr;
}
bool NotModal() { return false; }

// In the order minimising hides them and restoring shows them (the model window first).
const ToolWindow kToolWindows[] = {
    Entry<HINERI>(kTwistFlag),
    Entry<Atsusa>(kThicknessFlag),
    {kModelFlag, [] { return ShownModel() != nullptr; }, NotModal, [] { ShownModel()->Hide(); },
     [] { ModelWindow().Show(); }},
    Entry<MOJIIN>(4),
    Entry<Pr_Size>(5),
    Entry<size>(kSizeFlag),
    Entry<ten1>(7),
    Entry<TexWin>(8),
    Entry<TMENU>(9),
    Entry<ttest>(10),
    {12, PreviewWindowVisible, NotModal, HidePreviewWindow, ShowPreviewWindow},
    Entry<CONFWIN>(13),
};

void HideForMinimise(const ToolWindow &w) {
  if (!w.shown() || w.modal())
    return;
  w.hide();
  MinimisedToolWindows[w.flag] = 1;
}

// The shape dialogs come back only while their open marks say they are open: a dialog that
// was closed (or whose solid went) while the main window was minimised stays closed.
bool MayShowAgain(int flag) {
  switch (flag) {
  case kTwistFlag:
    return TwistDialogOpen != 0;
  case kThicknessFlag:
    return SavedThickness != 0;
  case kSizeFlag:
    return SavedSizePercent != 0;
  default:
    return true;
  }
}

void RestoreAfterMinimise() {
  if (MinimisedToolWindows[kModelFlag]) {
    ModelWindow().Show();
    DrawModelView();
  }
  for (const ToolWindow &w : kToolWindows)
    if (w.flag != kModelFlag && MinimisedToolWindows[w.flag] && MayShowAgain(w.flag))
      w.show();
  // Used once: later resizes of the normal window bring nothing back.
  for (auto &flag : MinimisedToolWindows)
    flag = 0;
}

void FocusShownModelWindow() {
  if (Model *m = ShownModel())
    m->SetFocus();
}

} // namespace

void HidePatternWindows() {
  HideIfShown<TexWin>();
  HideIfShown<ttest>();
}

void Form1::Form_Resize() {
  ResetModelClickState();
  if (WindowState() == platform::kMinimized) {
    for (auto &flag : MinimisedToolWindows)
      flag = 0;
    for (const ToolWindow &w : kToolWindows)
      HideForMinimise(w);
    return;
  }
  if (WindowState() != platform::kNormal)
    return;
  RestoreAfterMinimise();
  if (Width() != kWidth || Height() != kHeight)
    Move(Left(), Top(), kWidth, kHeight);
}

void Form1::Form_Click() {
  FocusShownModelWindow();
  SetFocus();
  HideIfShown<ten1>();
}

void Form1::Form_KeyDown(int &keyCode, int shift) {
  if (keyCode == platform::kKeyEscape)
    RemoveMouseHook();
  if (shift == platform::kShiftMask && keyCode == platform::kKeyRight) {
    FocusShownModelWindow();
    return;
  }
  TurnPreview(static_cast<int16_t>(keyCode + 10));
}

void HideToolWindows() {
  HidePatternWindows();
  HideShapeDialogs();
  NetViewCommand = 255; // ends the net window's browse loop
  HideIfShown<ten1>();
  HidePreviewWindow();
  SavedThickness = 0;
  SavedSizePercent = 0;
  TwistDialogOpen = 0;
}
