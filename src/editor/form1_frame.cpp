// The main window's frame: minimising hides the tool windows and the restore that follows shows
// them again, the window keeps its size, a click on its background and its keys.
#include "core/app_state.h"
#include "core/shared_state.h"
#include "editor/canvas_keys.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/preview.h"
#include "editor/ready_made_shapes.h"
#include "editor/tool_windows.h"
#include "nets/net_page.h"
#include "patterns/pattern_windows.h"
#include "platform/minimise_together.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/preview_window.h"

uint8_t MinimisedToolWindows[20] = {};

namespace {

// The order in which minimising hides the tool windows (restoring shows the model window first,
// then the others in this order). The name dialog, the print menu and the print-size dialog are
// modal: minimising leaves them, as hiding one would end its modal loop and showing it again
// would make it modeless.
constexpr int kMinimiseOrder[] = {kTwistDialogFlag, kThicknessDialogFlag, kModelWindowFlag,
                                  kSizeDialogFlag,  kNetWindowFlag,       kPatternWindowFlag,
                                  kFacePreviewFlag, kQuickPreviewFlag,    kSettingsWindowFlag};

// The shape dialogs come back only while their open marks say they are open: one that was
// closed (or whose solid went) while the main window was minimised stays closed.
bool MayShowAgain(int flag) {
  switch (flag) {
  case kTwistDialogFlag:
    return TwistDialogOpen != 0;
  case kThicknessDialogFlag:
    return SavedThickness != 0;
  case kSizeDialogFlag:
    return SavedSizePercent != 0;
  default:
    return true;
  }
}

void ClearMinimiseFlags() {
  for (auto &flag : MinimisedToolWindows)
    flag = 0;
}

void RestoreAfterMinimise() {
  if (MinimisedToolWindows[kModelWindowFlag]) {
    ShowModelWindow();
    DrawModelView();
  }
  for (int flag : kMinimiseOrder)
    if (flag != kModelWindowFlag && MinimisedToolWindows[flag] && MayShowAgain(flag))
      ShowToolWindow(flag);
  // Used once: later resizes of the normal window bring nothing back.
  ClearMinimiseFlags();
}

} // namespace

void Form1::Form_Resize() {
  ResetModelClickState();
  if (WindowState() == platform::kMinimized) {
    ClearMinimiseFlags();
    for (int flag : kMinimiseOrder) {
      if (!ToolWindowShown(flag))
        continue;
      // The model window that a modal window belongs to (the print menu opened there, a question
      // it asked) is minimised instead: the window manager keeps a modal window off the screen
      // with its owner only while the owner is minimised, not once it is hidden.
      if (flag == kModelWindowFlag && platform::ModalWindowBelongsTo(TheModel()))
        TheModel().SetWindowState(platform::kMinimized);
      else
        HideToolWindow(flag);
      MinimisedToolWindows[flag] = 1;
    }
    return;
  }
  if (WindowState() != platform::kNormal)
    return;
  RestoreAfterMinimise();
  if (Width() != kWidth || Height() != kHeight)
    Move(Left(), Top(), kWidth, kHeight);
}

void Form1::Form_Click() {
  if (ModelWindowShown())
    FocusModelWindow();
  SetFocus();
  HideNetWindow();
}

void Form1::Form_KeyDown(int &keyCode, int shift) {
  // The focused canvas keeps the keys of its cursor; its key handler runs after this one.
  if (Picture4.HasFocus() && CanvasKeepsKey(keyCode, shift))
    return;
  if (keyCode == platform::kKeyEscape)
    RemoveMouseHook();
  if (shift == platform::kShiftMask && keyCode == platform::kKeyRight) {
    FocusModelWindow();
    return;
  }
  TurnPreview(static_cast<int16_t>(keyCode + 10));
}
