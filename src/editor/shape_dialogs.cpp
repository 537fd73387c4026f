/*
 * Runs the shared course of a shape dialog from opening to closing. BeginShapeDialog clears the
 * way and hands the opener a slot to seed from, or 0 to stop. Typed text reaches the solid through
 * the scroll bar, whose change handling does the work. The buttons, the closing keys and the close
 * box all end in ShapeDialog::Close, which calls the virtual steps supplied by the derived dialog.
 * ReseedShapeDialogs reads the shared open marks to find the dialogs that must follow a new
 * selection.
 */
#include "editor/shape_dialogs.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "editor/atsusa.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/hineri.h"
#include "editor/size_dialog.h"
#include "patterns/pattern_windows.h"
#include "platform/basic.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

namespace {
constexpr int kLongestTypedValue = 4;
} // namespace

platform::Form *FocusReturnControl = nullptr;

void RestoreFocus() {
  if (FocusReturnControl && FocusReturnControl->Visible())
    FocusReturnControl->SetFocus();
}

int BeginShapeDialog(platform::Form &dialog, bool open) {
  if (CanvasBusy())
    return 0;
  HidePatternWindows();
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
    RefreshEditCanvas(-1);
  }
  if (EditState != 0)
    return 0;
  SaveUndoSnapshot();
  // The 0 makes the opener stop here, so a dialog that is already open keeps its values and the
  // ones Cancel would restore.
  if (open) {
    dialog.Show();
    return 0;
  }
  const int slot = SelectedSolidSlot();
  if (slot < 1)
    ShowMessage(kMsgSelectASolid);
  return slot;
}

int DialogTextValue(platform::TextBox &box, int lo, int hi) {
  QString text = box.Text();
  // The length is taken before the conversion and counts spaces too. With limits 50..150, "12000"
  // becomes "0" and so gives 50.
  if (text.size() > kLongestTypedValue)
    text = QStringLiteral("0");
  text = platform::ToHalfWidth(text);
  box.SetText(text);
  // The wide clamp bounds the number before it is rounded to a whole one; the second clamp then
  // applies lo..hi. With 50..150, 72.5 gives 72 (halves go to the even number) and 200 gives 150.
  const double v = std::clamp(platform::Val(text), -1e9, 1e9);
  return static_cast<int>(std::clamp<long long>(platform::RoundHalfEven(v), lo, hi));
}

void EnterDialogValue(platform::TextBox &box, platform::ScrollBar &bar,
                      const platform::Label &label, int lo, int hi) {
  // The bar must come first: its change handling may correct the value and rewrite the box, which
  // is read afterwards.
  bar.SetValue(DialogTextValue(box, lo, hi));
  if (platform::Form *dialog = box.Owner())
    dialog->Announce(
        WithStandingGuide(label.Caption() + QStringLiteral(" ") + box.Text().trimmed()));
}

void SetUpDialogBar(platform::ScrollBar &bar, int lo, int hi, int pageStep) {
  bar.SetMin(lo);
  bar.SetMax(hi);
  bar.SetSmallChange(1);
  bar.SetLargeChange(pageStep);
}

void SetUpOkCancel(platform::CommandButton &ok, platform::CommandButton &cancel, int left,
                   int top) {
  constexpr int kWidth = 1350, kHeight = 420, kGap = 120;
  ok.SetCaption(QStringLiteral("ＯＫ(&Y)"));
  ok.Move(left, top, kWidth, kHeight);
  cancel.SetCaption(QStringLiteral("キャンセル(&N)"));
  // With left = 120, OK spans 120 to 1470 and Cancel starts at 1590.
  cancel.Move(left + kWidth + kGap, top, kWidth, kHeight);
}

void NameDialogField(platform::TextBox &box, platform::ScrollBar &bar, platform::Label &label) {
  bar.SetLabelledBy(&label);
  box.SetAccessibleName(label.Caption() + QStringLiteral("（数字を入れて Enter）"));
}

void FinishShapeDialog() {
  ShowGuide(kGuideClear);
  RefreshEditCanvas(-1);
  TheForm1().SetFocus();
}

void ReseedShapeDialogs(int slot) {
  if (!IsRegisteredSlot(slot))
    return;
  // The marks are tested one by one because several dialogs can be open together.
  if (SavedThickness != 0)
    ReseedThicknessDialog(slot);
  if (TwistDialogOpen == 1)
    ReseedTwistDialog(slot);
  if (SavedSizePercent != 0)
    ReseedSizeDialog(slot);
}

// The values must be dealt with before the mark is cleared: the size dialog, for one, keeps its
// opening value in the mark itself, and clearing it first would leave nothing to restore. AsItIs
// calls neither value step.
void ShapeDialog::Close(Ending ending) {
  if (ending == Ending::Keep)
    KeepValues();
  else if (ending == Ending::Restore)
    RestoreValues();
  Hide();
  ClearOpenMark();
}

void ShapeDialog::Ok() {
  Close(Ending::Keep);
  FinishShapeDialog();
}

void ShapeDialog::Cancel() {
  Close(Ending::Restore);
  FinishShapeDialog();
}

// Unlike Ok and Cancel, the keys leave the guide line and the focus alone.
void ShapeDialog::BarKey(int keyCode) {
  if (keyCode == platform::kKeyReturn || keyCode == 'Y') {
    Close(Ending::Keep);
  } else if (keyCode == 'N') {
    Close(Ending::Restore);
  } else {
    switch (traits_.otherBarKey) {
    case OtherBarKey::Nothing:
      return;
    case OtherBarKey::RedrawCanvas:
      break;
    case OtherBarKey::Close:
      // Shift held down is the start of Shift+Tab, which moves the focus on and leaves the
      // dialog open (Tab itself reaches no key handler), or of a capital letter: no key of its
      // own.
      if (keyCode == platform::kKeyShift)
        return;
      Close(Ending::AsItIs);
      break;
    }
  }
  RefreshEditCanvas(-1);
}

void ShapeDialog::Form_Load() { traits_.place->Apply(*this, traits_.width, traits_.height); }

// 255 ends the net window's browse loop.
void ShapeDialog::Form_Activate() { NetViewCommand = 255; }

void ShapeDialog::Form_QueryUnload(int &, int unloadMode) {
  // An unload from any other cause neither restores values nor records the position.
  if (unloadMode != platform::kCloseBox)
    return;
  traits_.place->Remember(*this);
  Close(Ending::Restore);
  if (traits_.closeBoxClearsGuide) {
    FinishShapeDialog();
    return;
  }
  RefreshEditCanvas(-1);
  TheForm1().SetFocus();
}
