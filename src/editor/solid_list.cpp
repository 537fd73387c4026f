/*
 * Carries out the solid list's commands on the slot held in the selected entry's item data.
 * Setting the selection from the program runs SolidListClick as a mouse click does, so copying and
 * deleting rely on it to show the solid they select. SolidListClick also moves the open shape
 * dialogs to the new solid. Deleting reaches furthest: it clears the solid's column, its parts and
 * the joints to it, then closes the tool windows before another entry is selected.
 */
#include "editor/solid_list.h"

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/name_dialog.h"
#include "editor/preview.h"
#include "editor/shape_dialogs.h"
#include "editor/tool_windows.h"
#include "patterns/face_tools.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view.h"

namespace {
constexpr int kDetachedLimit = 290; // saved coordinates this far out are not restored

// Appends a list entry for `slot` and selects it (its click handling shows the solid).
void ListAndSelect(const QString &name, int slot) {
  platform::ListEntries &list = SolidList();
  list.AddItem(name);
  const int d = list.NewIndex();
  // The slot must be stored before SetListIndex, whose click handling reads it back.
  list.SetItemData(d, slot);
  // Stored counting from 1, so that 0 can mean that the slot has no entry.
  SlotListIndex[slot] = static_cast<int16_t>(d + 1);
  list.SetListIndex(d);
}
} // namespace

void SolidListClick() {
  platform::ListEntries &list = SolidList();
  if (list.ListIndex() < 0)
    return;
  if (EditState != 0) {
    // Dropping the selection runs this handling again; that inner call ends at the test for a
    // negative index.
    list.SetListIndex(-1);
    return;
  }
  if (CanvasBusy())
    return;
  ShowGuide(kGuideClear);
  ClearFacePatternMarks();
  ShowSelectedSolid();
  const int slot = list.ItemData(list.ListIndex());
  // When the dialogs already belong to this solid, reseeding would replace the opening values that
  // Cancel needs.
  if (!IsRegisteredSlot(slot) || slot == DialogSolid)
    return;
  ReseedShapeDialogs(slot);
  if (FineDeformMode != 0) {
    RefreshEditCanvas(-1);
    FineDeformMode = 0;
  }
}

void CopySelectedSolid() {
  if (JobRunning == 1)
    return;
  platform::ListEntries &list = SolidList();
  if (list.ListIndex() < 0) {
    ShowMessage(kMsgChooseASolid);
    return;
  }
  const int source = list.ItemData(list.ListIndex());
  if (!IsRegisteredSlot(source))
    return;
  // Slot 0 is the work copy, so 0 is free to mean that no slot was found.
  const int target = FirstFreeSolidSlot();
  if (target == 0) {
    ShowMessage(kMsgNoFreeSlot);
    return;
  }
  CopySolidColumn(source, target);
  ListAndSelect(list.Text(), target);
  ShowGuide(kGuideCopied);
  PlaceSelectedSolid(true);
}

void RenameSelectedSolid() {
  if (JobRunning == 1)
    return;
  platform::ListEntries &list = SolidList();
  if (list.ListIndex() < 0 || !IsRegisteredSlot(list.ItemData(list.ListIndex()))) {
    ShowMessage(kMsgChooseASolid);
    return;
  }
  // The name dialog is shared, so its mode, caption, button and text are all set before it is
  // shown.
  NameDialogMode = 1;
  ShowGuide(kGuideRename);
  MOJIIN &d = TheMOJIIN();
  d.Label1.SetCaption(QStringLiteral("入力後に改行(Enter)を"));
  d.Command1.SetCaption(QStringLiteral("中止"));
  d.Command1.SetCancel(true);
  d.Text1.SetText(list.Text());
  PlaceNameDialog(d);
  ModalShown = 1;
  ModalWait = 1;
  d.Show(1, &TheForm1());
  // Asked first, so that a dialog already unloaded is not fetched just to be hidden.
  if (platform::IsLoaded<MOJIIN>())
    TheMOJIIN().Hide();
  NameDialogMode = 0; // rename mode never outlasts the dialog
  if (ModalWait == 1)
    platform::DoEvents();
  ModalShown = 0;
}

void DeleteSelectedSolid() {
  if (JobRunning == 1)
    return;
  platform::ListEntries &list = SolidList();
  const int idx = list.ListIndex();
  if (idx < 0) {
    ShowMessage(kMsgNothingToDelete);
    return;
  }
  const int slot = list.ItemData(idx);
  if (!IsRegisteredSlot(slot))
    return;
  ShowGuide(kGuideDeleteSolid);
  const int reply = platform::MsgBox(QStringLiteral("立体を消していいですか？"),
                                     platform::kQuestion | platform::kYesNo);
  ShowGuide(kGuideClear);
  if (reply != platform::kYes) {
    ShowGuide(kGuideCancelled);
    return;
  }
  // Taken only after the user agrees and before the first change, so it still contains the solid.
  SaveUndoSnapshot();
  SlotListIndex[slot] = 0;
  list.RemoveItem(idx);
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(slot, r) = 0;
  // A part made from the deleted solid is cleared. A part joined to it stays, but loses its joint.
  for (int p = 0; p < kModelParts; ++p) {
    if (PartsTable(p, kPartSolid) == slot) {
      for (int r = 0; r < kPartStoredRows; ++r)
        PartsTable(p, r) = 0;
    } else if (PartsTable(p, kPartParent) == slot) {
      // Joined to the deleted solid: free again at the place it had before the joining.
      for (int k = 0; k < 3; ++k) {
        const int v = PartsTable(p, kPartSavedX + k);
        // A saved 289 is restored as it is, while 290 or -290 becomes 0.
        PartsTable(p, kPartX + k) = std::abs(v) >= kDetachedLimit ? int16_t{0} : int16_t(v);
      }
      for (int r = kPartParent; r <= kPartJointAngle; ++r)
        PartsTable(p, r) = 0;
    }
  }
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
  }
  ClearCanvas();
  // Clears the dialogs' open marks before an entry is selected below; otherwise the click handling
  // would reseed dialogs that belonged to the deleted solid.
  HideToolWindows();
  const int n = list.ListCount();
  // Selects the entry that moved up into the gap, or the new last one. Of three entries, deleting
  // index 1 selects index 1 again and deleting index 2 selects index 1; deleting a sole entry
  // leaves nothing selected.
  if (idx < n) {
    list.SetListIndex(idx);
    RefreshEditCanvas(-1);
  } else if (idx == n && idx >= 1) {
    list.SetListIndex(idx - 1);
    RefreshEditCanvas(-1);
  }
  DrawModelView();
}
