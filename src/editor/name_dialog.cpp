/*
 * Asks for a solid's name and carries out what hangs on it. NameDialogMode 1 means a rename;
 * otherwise the drawn prism waits for its name. NamePro checks the text, then changes the list
 * entry or copies the prism into a free slot, lists it and tries its net. Afterwards Enter or the
 * OK button calls PlaceSelectedSolid, which works on the list's selected entry. Prism building,
 * net trial and measuring share the work slot, column 0 of SolidTable, so its contents last only
 * until the next of them.
 */
#include "editor/name_dialog.h"

#include <QVector>
#include <algorithm>
#include <array>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/preview.h"
#include "geometry/solid_build.h"
#include "geometry/work_slot.h"
#include "nets/net_trial.h"
#include "platform/dialogs.h"
#include "platform/sjis.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/preview_window.h"

namespace {

constexpr int kMaxNameLength = 10;
constexpr int kPartRange = 790;
constexpr int kFrame = 760;

// The prism of the drawn outline, rebuilt in the work slot and copied into `slot`.
void RebuildDrawnPrismInto(int slot) {
  // Clears the whole work column first, so no rows of an earlier, larger solid are copied along.
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(0, r) = 0;
  PointListPos = 0;
  CurrentSolid = 0;
  BuildDrawnSolid();
  CopySolidColumn(0, slot);
}

} // namespace

QString FirstCharacters(const QString &text, int count) {
  // Counts in UCS-4, so a character made of two UTF-16 units counts once and is never cut in half.
  const QList<uint> chars = text.toUcs4();
  if (chars.size() <= count)
    return text;
  return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), count);
}

bool IsStorableSolidName(const QString &name) {
  if (name.isEmpty())
    return false;
  for (const uint c : name.toUcs4()) {
    if (c == ' ' || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
      return false;
    const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    // A character that changes on the way to Shift JIS and back would not survive storage, so the
    // name is refused.
    if (platform::FromSjis(platform::ToSjis(one)) != one)
      return false;
  }
  return true;
}

MOJIIN::MOJIIN() {
  SetCaption(QStringLiteral("入力"));
  Label1.Move(120, 60, 2500, 255);
  Text1.Move(120, 345, 1700, 330);
  // The button ends inside the window's 2620-twip interior at the openers' width of 2740.
  Command1.Move(1860, 330, 720, 375);
  Command1.Click = [this] { Command1_Click(); };
  Text1.KeyPress = [this](int &k) { Text1_KeyPress(k); };
  Text1.SetLabelledBy(&Label1);
  // Escape is the one button where it stops a rename (its opener names it the cancel button). For
  // a new solid it does nothing: the solid waits for its name, and OK takes the one proposed.
}

MOJIIN &TheMOJIIN() { return platform::The<MOJIIN>(); }

void PlaceNameDialog(MOJIIN &d) {
  const Form1 &main = TheForm1();
  // Leaves 48 twips below the dialog: with the main window's top at 1000 and height 8000, the
  // dialog starts at 7672 and ends at 8952.
  d.Move(main.Left(), main.Top() + main.Height() - 1280 - 48, 2740, 1280);
}

void MOJIIN::Form_Load() {
  const Form1 &main = TheForm1();
  Move(main.Left(), main.Top() + main.Height() - 1185, 2820, 1185);
}

void MOJIIN::Form_Activate() { Text1.SetFocus(); }

// Signals the waiting opener: it handles pending events once more only if ModalWait is still 1
// after the dialog.
void MOJIIN::Form_Deactivate() { ModalWait = 0; }

void MOJIIN::Form_QueryUnload(int &, int unloadMode) {
  if (unloadMode == platform::kCloseBox && NameDialogMode == 1) {
    // Closing the dialog abandons a rename, as its button does.
    NameDialogMode = 0;
    ShowGuide(kGuideCancelled);
  }
}

int16_t MOJIIN::NamePro() {
  const QString text = Text1.Text();
  const QString name = FirstCharacters(text, kMaxNameLength);
  // A name the model file could not hold as it is counts as no name.
  const bool refused =
      text.isEmpty() || text.at(0) == QLatin1Char(' ') || !IsStorableSolidName(name);
  if (refused) {
    // A refused name ends a rename and leaves the old name, but a new solid needs one, so there
    // the dialog stays open.
    if (NameDialogMode == 1) {
      Hide();
      NameDialogMode = 0;
      StatusCode = 99;
      ShowGuide(kGuideCancelled);
      return 0;
    }
    platform::MsgBox(QStringLiteral("名前を入力して下さい"), platform::kExclamation);
    return -1;
  }
  // The box shows what is really stored: twelve letters typed become the first ten.
  if (name != text)
    Text1.SetText(name);

  if (NameDialogMode == 1) {
    platform::ListEntries &list = SolidList();
    Hide();
    NameDialogMode = 0;
    StatusCode = 99;
    if (list.ListIndex() >= 0 && IsRegisteredSlot(list.ItemData(list.ListIndex()))) {
      list.SetList(list.ListIndex(), name);
      ShowGuide(kGuideClear);
    } else {
      ShowGuide(kGuideCancelled); // the solid has gone meanwhile: nothing to rename
    }
    return 0;
  }

  if (EditState == 3) {
    // Ends the waiting state before registering, so the same prism cannot be registered twice.
    EditState = 0;
    DrawStep = 0;
    const int slot = FirstFreeSolidSlot();
    if (slot == 0) {
      ShowMessage(kMsgNoFreeSlot);
      Hide();
      return 0;
    }
    RebuildDrawnPrismInto(slot);
    platform::ListEntries &list = SolidList();
    list.AddItem(name);
    // The entry's position is read back from the list. SlotListIndex holds it one higher: entry 0
    // is stored as 1.
    const int m = list.NewIndex();
    list.SetItemData(m, slot);
    SlotListIndex[slot] = static_cast<int16_t>(m + 1);
    list.SetListIndex(m);
    Hide();
    // Rebuilding left CurrentSolid at 0, and TestSolidUnfold takes the solid to try from it.
    CurrentSolid = static_cast<int16_t>(slot);
    if (TestSolidUnfold() == -1) {
      ShowMessage(kMsgSolidCannotUnfold);
      // The solid stays registered under its slot and name; only its shape is rebuilt from the
      // same outline with depth 30.
      SolidDepth = 30;
      RebuildDrawnPrismInto(slot);
    }
    ShowGuide(kGuideSolidMade);
  }
  FocusMainWindow();
  return 0;
}

void MOJIIN::Command1_Click() {
  // During a rename this button cancels; Enter in the text box is what confirms the new name.
  if (NameDialogMode == 1) {
    Hide();
    NameDialogMode = 0;
    ShowGuide(kGuideCancelled);
    return;
  }
  if (NamePro() < 0)
    return;
  PlaceSelectedSolid(false);
}

void MOJIIN::Text1_KeyPress(int &keyAscii) {
  if (keyAscii != 13)
    return;
  // Uses up the Enter, so the text box does not handle it as well.
  keyAscii = 0;
  if (NamePro() < 0)
    return;
  PlaceSelectedSolid(true);
}

void ShowNameDialogForNewSolid() {
  ShowGuide(kGuideNameTheSolid);
  MOJIIN &d = TheMOJIIN();
  d.Command1.SetCaption(QStringLiteral("ＯＫ"));
  d.Command1.SetCancel(false);
  // With two solids listed, the proposal is Obj3.
  d.Text1.SetText(QStringLiteral("Obj") + QString::number(SolidList().ListCount() + 1));
  d.Label1.SetCaption(QStringLiteral("名前をつけてください"));
  PlaceNameDialog(d);
  HidePreviewWindow();
  ModalShown = 1;
  ModalWait = 1;
  JobRunning = 1;
  // Modal: the lines below run only after the dialog is hidden or closed, with the naming already
  // done.
  d.Show(1, &TheForm1());
  // The close box may have unloaded the dialog, and asking for it then would create a new one just
  // to hide it.
  if (platform::IsLoaded<MOJIIN>())
    TheMOJIIN().Hide();
  if (ModalWait == 1)
    platform::DoEvents();
  JobRunning = 0;
  ClearPreview();
  platform::DoEvents();
}

void ReopenNameDialog() {
  ModalShown = 1;
  ShowNameDialogForNewSolid();
  FineMoveMode = SavedFineMoveMode;
  if (ModalWait == 1)
    platform::DoEvents();
  JobRunning = 0;
  DrawModelView();
  // ShowNameDialogForNewSolid leaves ModalShown at 1, so its caller has to clear it, as here.
  ModalShown = 0;
  ShowModelWindowDrawn();
}

int16_t TestSolidUnfold() {
  BusyGuard busy;
  // Read before the loop, which sets CurrentSolid to 0 and does not put it back.
  const int slot = CurrentSolid;
  PrepareSolidOf(slot);
  const int last = SolidTable(0, kRowFaceCount) - 1; // the back cap
  for (int root = 1; root <= last - 1; ++root) {
    // Prepared again for each root, so every trial starts from the untouched shape.
    PrepareSolidOf(slot);
    CurrentSolid = 0;
    BeginNetTrial();
    // The root comes first, then the other side faces, then the front and back caps. A prism with
    // 5 faces has last = 4 and roots 1 to 3; root 2 gives the order 2, 1, 3, 0, 4.
    std::vector<int> order{root};
    for (int f = 1; f <= last - 1; ++f)
      if (f != root)
        order.push_back(f);
    order.push_back(0);
    order.push_back(last);
    for (int k = 0; k < static_cast<int>(order.size()); ++k) {
      ListWorkSlotFace(order[k], order[k] == last);
      FlattenTrialFace(k, order[k]);
    }
    if (UnfoldTrial(static_cast<int16_t>(last)))
      return 0;
  }
  return -1;
}

// Part 3 wants y = 160 - 36 = 124. If the solid's corners reach from -100 to 700, the frame allows
// -660 to 60, so the result is 60.
int16_t SteppedPartY(int slot, int part) {
  const int y = 160 - 12 * part;
  int lo = -kPartRange, hi = kPartRange;
  if (IsRegisteredSlot(slot)) {
    // The solid's effective shape, worked out in the scratch slot and put back after.
    std::array<int16_t, kLastSolidRow + 1> saved;
    for (int r = 0; r <= kLastSolidRow; ++r)
      saved[r] = SolidTable(0, r);
    const int16_t savedCurrent = CurrentSolid;
    PrepareSolidOf(slot);
    int minY = 0, maxY = 0;
    bool any = false;
    for (int r = kRowFirstVertex; r + 2 <= kLastSolidRow && SolidTable(0, r) != kListEnd; r += 3) {
      const int vy = SolidTable(0, r + 1);
      minY = any ? std::min(minY, vy) : vy;
      maxY = any ? std::max(maxY, vy) : vy;
      any = true;
    }
    for (int r = 0; r <= kLastSolidRow; ++r)
      SolidTable(0, r) = saved[r];
    // PrepareSolidOf may change CurrentSolid too, so it is put back along with the work column.
    CurrentSolid = savedCurrent;
    lo = std::max(lo, -kFrame - minY);
    hi = std::min(hi, kFrame - maxY);
  }
  // No y fits a solid taller than the frame, and clamp needs its limits in order, so such a part
  // goes to 0.
  if (lo > hi)
    return 0;
  return static_cast<int16_t>(std::clamp(y, lo, hi));
}

void PlaceSelectedSolid(bool fromEnter) {
  platform::ListEntries &list = SolidList();
  const int idx = list.ListIndex();
  if (idx < 0) {
    ShowMessage(kMsgSelectASolid);
    return;
  }
  const int slot = list.ItemData(idx);
  if (slot <= 0 || !IsRegisteredSlot(slot)) {
    ShowMessage(kMsgSelectASolid);
    return;
  }
  const int free = FirstFreePart();
  if (free < 0) {
    ShowMessage(kMsgSystemError);
    return;
  }
  ModelChanged = 1;
  // A solid already in the model gets no second part: its existing one is selected. SelectedPart
  // counts from 1, so table place 0 becomes 1.
  for (int j = 0; j < kPartSlots; ++j) {
    if (PartsTable(j, kPartSolid) != slot)
      continue;
    SelectedPart = static_cast<int16_t>(j + 1);
    if (fromEnter || ModalShown == 0)
      ShowModelWindow();
    DrawModelView();
    ShowGuide(kGuideClear);
    return;
  }
  PartsTable(free, kPartSolid) = static_cast<int16_t>(slot);
  SelectedPart = static_cast<int16_t>(free + 1);
  // Removes values left by an earlier part in this place; the x and y below must be set after it.
  for (int r = 1; r <= 19; ++r)
    PartsTable(free, r) = 0;
  PartsTable(free, kPartX) = 160;
  PartsTable(free, kPartY) = fromEnter ? SteppedPartY(slot, free) : int16_t{160};
  if (fromEnter)
    ShowModelWindow();
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
    RefreshEditCanvas(-1);
  }
  DrawModelView();
  ShowGuide(kGuideSolidInModel);
}
