/*
 * Translates flag numbers into windows so that callers can show, hide or query a window without
 * knowing its type. Set and ToolWindowShown hold matching switches, and a new flag needs a case in
 * both. Most windows go through the templates, while the model window and the quick preview have
 * functions of their own. HideToolWindows goes further than the flags and also resets the shape
 * dialogs' open marks.
 */
#include "editor/tool_windows.h"

#include "core/app_state.h"
#include "core/shared_state.h"
#include "editor/atsusa.h"
#include "editor/editor_state.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/size_dialog.h"
#include "nets/confwin.h"
#include "nets/net_page.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/pattern_windows.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "view/model_window.h"
#include "view/preview_window.h"

namespace {

// The load test must come first, so that asking about an unloaded window does not fetch it.
template <class W> bool Shown() { return platform::IsLoaded<W>() && platform::The<W>().Visible(); }
template <class W> void HideIfLoaded() {
  if (platform::IsLoaded<W>())
    platform::The<W>().Hide();
}
template <class W> void Apply(int what) {
  if (what == 0)
    HideIfLoaded<W>();
  else
    platform::The<W>().Show();
}

// 0 hides the window of `flag`, 1 shows it.
void Set(int flag, int what) {
  switch (flag) {
  case kTwistDialogFlag:
    return Apply<HINERI>(what);
  case kThicknessDialogFlag:
    return Apply<Atsusa>(what);
  case kModelWindowFlag:
    return what == 0 ? HideModelWindow() : ShowModelWindow();
  case kNameDialogFlag:
    return Apply<MOJIIN>(what);
  case kPrintSizeFlag:
    return Apply<Pr_Size>(what);
  case kSizeDialogFlag:
    return Apply<size>(what);
  case kNetWindowFlag:
    return Apply<ten1>(what);
  case kPatternWindowFlag:
    return Apply<TexWin>(what);
  case kPrintMenuFlag:
    return Apply<TMENU>(what);
  case kFacePreviewFlag:
    return Apply<ttest>(what);
  case kQuickPreviewFlag:
    return what == 0 ? HidePreviewWindow() : ShowPreviewWindow();
  case kSettingsWindowFlag:
    return Apply<CONFWIN>(what);
  // A number without a case, such as 11, is ignored here and reported as not shown by
  // ToolWindowShown.
  default:
    return;
  }
}

} // namespace

bool ToolWindowShown(int flag) {
  switch (flag) {
  case kTwistDialogFlag:
    return Shown<HINERI>();
  case kThicknessDialogFlag:
    return Shown<Atsusa>();
  case kModelWindowFlag:
    return ModelWindowShown();
  case kNameDialogFlag:
    return Shown<MOJIIN>();
  case kPrintSizeFlag:
    return Shown<Pr_Size>();
  case kSizeDialogFlag:
    return Shown<size>();
  case kNetWindowFlag:
    return Shown<ten1>();
  case kPatternWindowFlag:
    return Shown<TexWin>();
  case kPrintMenuFlag:
    return Shown<TMENU>();
  case kFacePreviewFlag:
    return Shown<ttest>();
  case kQuickPreviewFlag:
    return PreviewWindowVisible();
  case kSettingsWindowFlag:
    return Shown<CONFWIN>();
  default:
    return false;
  }
}

void HideToolWindow(int flag) { Set(flag, 0); }
void ShowToolWindow(int flag) { Set(flag, 1); }

// Only the windows disappear: the open marks stay set, so a dialog hidden this way still counts as
// open.
void HideShapeDialogs() {
  HideIfLoaded<HINERI>();
  HideIfLoaded<Atsusa>();
  HideIfLoaded<size>();
}

void HideToolWindows() {
  HidePatternWindows();
  HideShapeDialogs();
  NetViewCommand = 255; // ends the net window's browse loop
  HideNetWindow();
  HidePreviewWindow();
  // Hiding bypasses ShapeDialog::Close, so the marks are cleared by hand. Left set, they would
  // make the next opening show the old dialog again without seeding it.
  SavedThickness = 0;
  SavedSizePercent = 0;
  TwistDialogOpen = 0;
}
