/*
 * Changes a solid's size by writing it to the model table and testing a twisted, scaled copy in
 * slot 0. A bar movement runs bar1_Change, which looks for a size that passes, draws the model and
 * goes back to the old size if the model leaves the frame. The table is up to date throughout, so
 * OK has nothing left to write and only Cancel needs the opening size. SeedSizeDialog ties the
 * dialog to a solid through DialogSolid and SavedSizePercent, and must run before the dialog is
 * used on that solid.
 */
#include "editor/size_dialog.h"

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/outline_tests.h"
#include "editor/shape_dialogs.h"
#include "geometry/geometry_state.h"
#include "geometry/solid_build.h"
#include "platform/basic.h"
#include "ui/messages.h"
#include "view/model_view.h"

namespace {

constexpr int kMostScaledVertices = 33;
constexpr int kFarthestCoordinate = 140;
constexpr int kSizeStep = 5;
// The table holds the difference from 100 %, so the limits are -50 and 50, and a column of zeros
// means full size. Crossing that span in steps of 5 takes at most 21 tries.
constexpr int kSmallestRow = size::kSmallest - 100;
constexpr int kLargestRow = size::kLargest - 100;
// Enough 5 % steps to cross the whole range once.
constexpr int kMostSizeSteps = (kLargestRow - kSmallestRow) / kSizeStep + 1;

RememberedPlace place;

// Loads the solid's own twist angles first, because the test takes them from shared variables that
// other 3-D routines also use. The result doubles as the search direction in bar1_Change.
int TestSize(int slot) {
  RotAngleY = SolidTable(slot, kRowTwistY);
  RotAngleX = SolidTable(slot, kRowTwistX);
  CurrentSolid = static_cast<int16_t>(slot);
  CheckSolidSizeLimits();
  return SizeCheckFlag;
}

} // namespace

void CheckSolidSizeLimits() {
  // The copy twisted and scaled exactly as every view shows the solid.
  PrepareSolidGeometry();
  SizeCheckFlag = 0;
  for (int v = 0; v < kMostScaledVertices; ++v) {
    const int r = kRowFirstVertex + 3 * v;
    if (SolidTable(0, r) == kListEnd)
      break;
    // A coordinate of 140 still passes; 141 fails.
    for (int c = 0; c < 3; ++c)
      if (std::abs(SolidTable(0, r + c)) > kFarthestCoordinate)
        SizeCheckFlag = 1;
  }
  // Too large takes precedence: the edge test is skipped and the flag stays 1.
  if (SizeCheckFlag != 0)
    return;
  // The copy now holds the solid at its size: the edge test takes it as it is.
  SolidTable(0, kRowSize) = 0;
  CheckOutlineEdges(0);
}

size::size()
    : ShapeDialog({kWidth, kHeight, &place, false, ShapeDialog::OtherBarKey::RedrawCanvas}) {
  SetCaption(QStringLiteral("大きさ"));
  SetBorderStyle(4);
  Label1.SetCaption(QStringLiteral("大きさ"));
  Label1.Move(120, 150, 700, 255);
  Text1.Move(840, 120, 900, 315);
  Command3.SetCaption(QStringLiteral("100%"));
  Command3.Move(1900, 105, 1100, 345);
  bar1.Move(120, 600, 2900, 255);
  SetUpDialogBar(bar1, kSmallest, kLargest, 10);
  SetUpOkCancel(Command1, Command2, 120, 1110);
  Move(Left(), Top(), kWidth, kHeight);
  NameDialogField(Text1, bar1, Label1);

  // The handlers are attached last, so setting up the bar cannot start bar1_Change.
  bar1.Change = [this] { bar1_Change(); };
  bar1.KeyDown = [this](int &k, int s) { bar1_KeyDown(k, s); };
  Text1.KeyPress = [this](int &k) { Text1_KeyPress(k); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

// While the guard is set, bar1_Change only updates the text. Without it a correction made during
// the search would start another test from inside the first. The guard ends with the inner block.
void size::ShowTested(int percent) {
  {
    QuietBar quiet(quietBar_);
    bar1.SetValue(percent);
  }
  Text1.SetText(platform::NumText(percent));
}

void size::bar1_Change() {
  Text1.SetText(platform::NumText(bar1.Value()));
  const int slot = DialogSolid;
  if (quietBar_ || !IsRegisteredSlot(slot))
    return;
  int v = bar1.Value() - 100;
  const int16_t old = SolidTable(slot, kRowSize);
  // The new size goes into the table before it is tested, since TestSize is given only the slot.
  SolidTable(slot, kRowSize) = static_cast<int16_t>(v);

  // A size that fails the test moves by 5 % at a time: smaller while a coordinate lies too far
  // out, larger while an edge is too short. When one rule pushes back against the other no size
  // passes both, and the size from before this change comes back.
  const int direction = TestSize(slot);
  if (direction != 0) {
    for (int i = 0; i < kMostSizeSteps; ++i) {
      // A direction of 1 shrinks and -1 enlarges. From 137 % with a coordinate too far out, v runs
      // 37, 32, 27 and stops at the first size that passes.
      v -= kSizeStep * direction;
      // A step past the range ends the search on the limit itself: from -48 the next step would be
      // -53, so v becomes -50.
      if (v < kSmallestRow || v > kLargestRow) {
        v = v < kSmallestRow ? kSmallestRow : kLargestRow;
        SolidTable(slot, kRowSize) = static_cast<int16_t>(v);
        break;
      }
      SolidTable(slot, kRowSize) = static_cast<int16_t>(v);
      const int f = TestSize(slot);
      if (f == 0)
        break;
      if (f != direction) {
        v = old;
        SolidTable(slot, kRowSize) = old;
        break;
      }
    }
    ShowTested(v + 100);
  }

  DrawModelView();
  if (OutOfFrame != 0) {
    // The table, the bar and the text all return to the old size, and the second drawing replaces
    // the rejected one.
    SolidTable(slot, kRowSize) = old;
    ShowTested(old + 100);
    DrawModelView();
    ShowGuide(kGuideSolidOutOfFrame);
  }
  RefreshEditCanvas(-1);
  // Drawing is finished by now, so the focus can go back to the dialog for further key presses.
  FocusReturnControl = this;
  RestoreFocus();
}

void size::RestoreValues() {
  if (SavedSizePercent != 0 && IsRegisteredSlot(DialogSolid)) {
    SolidTable(DialogSolid, kRowSize) = static_cast<int16_t>(SavedSizePercent - 100);
    DrawModelView();
  }
}

void size::ClearOpenMark() { SavedSizePercent = 0; }

void size::bar1_KeyDown(int &keyCode, int) { BarKey(keyCode); }

void size::Text1_KeyPress(int &keyAscii) {
  if (keyAscii != platform::kKeyReturn)
    return;
  EnterDialogValue(Text1, bar1, Label1, kSmallest, kLargest);
}

void size::Command1_Click() { Ok(); }

void size::Command2_Click() { Cancel(); }

void size::Command3_Click() {
  // If this moves the bar, bar1_Change tests 100 % and may settle on another size. The lines below
  // therefore read the bar back instead of assuming 100.
  bar1.SetValue(100);
  Text1.SetText(platform::NumText(bar1.Value()));
  if (IsRegisteredSlot(DialogSolid))
    SolidTable(DialogSolid, kRowSize) = static_cast<int16_t>(bar1.Value() - 100);
  RefreshEditCanvas(-1);
}

namespace {
void SeedSizeDialog(size &d, int slot) {
  // DialogSolid must change before the bar does: SetValue can run bar1_Change, which would
  // otherwise write the new solid's size into the previous one.
  DialogSolid = static_cast<int16_t>(slot);
  const int p = SolidTable(slot, kRowSize) + 100;
  d.bar1.SetValue(p);
  d.Text1.SetText(platform::NumText(d.bar1.Value()));
  // Saves the size as it was read from the table, before any correction by the bar's test, so
  // Cancel returns to it. A nonzero value also marks the dialog as open.
  SavedSizePercent = static_cast<int16_t>(p);
}
} // namespace

void OpenSizeDialog() {
  size &d = Thesize();
  const int slot = BeginShapeDialog(d, SavedSizePercent != 0);
  if (slot < 1)
    return;
  ModelChanged = 1;
  SeedSizeDialog(d, slot);
  ShowGuide(kGuideSize);
  d.Show();
}

// Skips the opening steps, so no undo snapshot is taken. From here on Cancel restores only the new
// solid.
void ReseedSizeDialog(int slot) { SeedSizeDialog(Thesize(), slot); }
