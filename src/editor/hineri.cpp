/*
 * Lets the user twist one registered solid and keeps the angles usable. A bar change writes the
 * angle into the solid's column, tests the twisted front cap, steps a failing angle towards 0 and
 * redraws the model; if the solid then leaves the frame, the former angle returns. Opening or
 * reseeding the dialog picks the solid through DialogSolid and saves its two angles for Cancel.
 * The bars are the source of the values, and the text boxes follow them.
 */
#include "editor/hineri.h"

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/preview.h"
#include "editor/shape_dialogs.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "geometry/solid_build.h"
#include "geometry/work_slot.h"
#include "platform/basic.h"
#include "ui/messages.h"
#include "view/model_view.h"

namespace {

constexpr int kMostTestedCorners = 18;
constexpr int kPlaneMargin = 4;
// Angles reach at most 45, so 45 steps already bring any of them to 0 and end the search before
// this limit.
constexpr int kMostSteps = 46;

RememberedPlace place;

// Degenerate means the first corner has z 0 and so gives no side to compare the others with.
enum class TwistOutcome { Passes, Fails, Degenerate };

// Twists and scales `slot` as every view does and looks at its front cap: each corner must lie on
// the side of the first one, at least 4 units from the middle plane.
TwistOutcome TestTwist(int slot) {
  PrepareSolidOf(slot);
  PointListPos = 0;
  // A cap without a corner list counts as failing, so no old list contents are judged.
  if (!GetFaceVertexList(0))
    return TwistOutcome::Fails;
  const int firstZ = VertexList[2];
  if (firstZ == 0)
    return TwistOutcome::Degenerate;
  const bool negative = firstZ < 0;
  // Corners take four entries with z third. The first corner is tested too, for its distance: z
  // values 10, 6, 3 fail at 3, while -10, -4 pass.
  for (int c = 0; c < kMostTestedCorners; ++c) {
    if (VertexList[4 * c] == kListEnd)
      break;
    const int z = VertexList[4 * c + 2];
    if ((z < 0) != negative || std::abs(z) < kPlaneMargin)
      return TwistOutcome::Fails;
  }
  return TwistOutcome::Passes;
}

// Writes the angles from the opening back into the dialog's solid and shows the model with them.
void RestoreSavedTwist() {
  // Works only while the open mark is set, so it has to run before ClearOpenMark.
  if (TwistDialogOpen == 0 || !IsRegisteredSlot(DialogSolid))
    return;
  SolidTable(DialogSolid, kRowTwistX) = SavedTwistX;
  SolidTable(DialogSolid, kRowTwistY) = SavedTwistY;
  DrawModelView();
}

} // namespace

int16_t LimitTwistAngle(int row) {
  const int slot = DialogSolid;
  if (!IsRegisteredSlot(slot))
    return -99;
  const TwistOutcome first = TestTwist(slot);
  if (first == TwistOutcome::Degenerate)
    return -99;
  // 0 here means the angle stands as it is, not that it became 0; that case is reported as -99.
  if (first == TwistOutcome::Passes)
    return 0;
  if (row != kRowTwistX && row != kRowTwistY)
    return -1;
  const int a0 = SolidTable(slot, row);
  // The step has the angle's sign and is subtracted, so both signs move towards 0. If 30 fails and
  // 28 is the first to pass, 29 and 28 are tried and 28 is returned. The other angle stays as it
  // is throughout.
  const int step = a0 > 0 ? 1 : (a0 < 0 ? -1 : 0);
  int a = a0;
  for (int i = 0; i < kMostSteps; ++i) {
    a -= step;
    // The 0 is not written here: the row still holds the last angle tried, and the caller has to
    // store the 0.
    if (a == 0)
      return -99;
    SolidTable(slot, row) = static_cast<int16_t>(a);
    // An angle whose first corner lands on the plane does not pass either: stepping goes on.
    if (TestTwist(slot) == TwistOutcome::Passes)
      return static_cast<int16_t>(a);
  }
  return -99;
}

HINERI::HINERI() : ShapeDialog({kWidth, kHeight, &place, true, ShapeDialog::OtherBarKey::Close}) {
  SetCaption(QStringLiteral("角度"));
  SetBorderStyle(4);
  Label1.SetCaption(QStringLiteral("縦の角度"));
  Label1.Move(120, 150, 1000, 255);
  Text1.Move(1160, 120, 800, 315);
  Command3.SetCaption(QStringLiteral("戻す"));
  Command3.Move(2080, 105, 860, 345);
  bar1.Move(120, 540, 2820, 255);
  Label2.SetCaption(QStringLiteral("横の角度"));
  Label2.Move(120, 960, 1000, 255);
  Text2.Move(1160, 930, 800, 315);
  Command4.SetCaption(QStringLiteral("戻す"));
  Command4.Move(2080, 915, 860, 345);
  Bar2.Move(120, 1350, 2820, 255);
  SetUpDialogBar(bar1, -kMostTwist, kMostTwist, 5);
  SetUpDialogBar(Bar2, -kMostTwist, kMostTwist, 5);
  SetUpOkCancel(Command1, Command2, 120, 1770);
  Move(Left(), Top(), kWidth, kHeight);
  NameDialogField(Text1, bar1, Label1);
  NameDialogField(Text2, Bar2, Label2);
  Command3.SetAccessibleName(QStringLiteral("縦の角度を戻す"));
  Command4.SetAccessibleName(QStringLiteral("横の角度を戻す"));

  // Handlers are attached after the bars have their ranges, so setting up the bars cannot run
  // AngleChanged.
  bar1.Change = [this] { bar1_Change(); };
  Bar2.Change = [this] { Bar2_Change(); };
  bar1.KeyDown = [this](int &k, int s) { bar1_KeyDown(k, s); };
  Bar2.KeyDown = [this](int &k, int s) { Bar2_KeyDown(k, s); };
  Text1.KeyPress = [this](int &k) { Text1_KeyPress(k); };
  Text2.KeyPress = [this](int &k) { Text2_KeyPress(k); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command4.Click = [this] { Command4_Click(); };
}

// Common path for both bars. The box is updated before the early return, so it follows the bar
// even when the change came from the code itself.
void HINERI::AngleChanged(platform::ScrollBar &bar, platform::TextBox &box, int row) {
  box.SetText(platform::NumText(bar.Value()));
  const int slot = DialogSolid;
  if (quietBar_ || !IsRegisteredSlot(slot))
    return;
  // Kept before the new angle overwrites it, as the frame check further down may need it back.
  const int16_t old = SolidTable(slot, row);
  SolidTable(slot, row) = static_cast<int16_t>(bar.Value());
  int16_t r = LimitTwistAngle(row);
  if (r != 0) {
    if (r == -99)
      r = 0;
    SolidTable(slot, row) = r;
    // Setting the bar raises its Change again; the quiet mark makes that inner call stop after the
    // text instead of testing and drawing a second time.
    QuietBar quiet(quietBar_);
    bar.SetValue(r);
    box.SetText(platform::NumText(r));
  }
  ShowGuide(kGuideClear);
  PointListPos = 0;
  CurrentSolid = 0;
  ShowSelectedSolid();
  DrawModelView();
  // Checked after the model is drawn with the new angle. Going from 10 to 40 out of the frame puts
  // row, bar and box back to 10, and the second drawing shows that state.
  if (OutOfFrame != 0) {
    SolidTable(slot, row) = old;
    {
      QuietBar quiet(quietBar_);
      bar.SetValue(old);
    }
    box.SetText(platform::NumText(old));
    DrawModelView();
    ShowGuide(kGuideSolidOutOfFrame);
  }
  FocusReturnControl = this;
  RestoreFocus();
}

void HINERI::bar1_Change() { AngleChanged(bar1, Text1, kRowTwistX); }
void HINERI::Bar2_Change() { AngleChanged(Bar2, Text2, kRowTwistY); }

void HINERI::ClearOpenMark() { TwistDialogOpen = 0; }

void HINERI::RestoreValues() { RestoreSavedTwist(); }

// Takes the angles from the bars, so text typed into a box without Enter is not stored here.
void HINERI::KeepValues() {
  if (!IsRegisteredSlot(DialogSolid))
    return;
  SolidTable(DialogSolid, kRowTwistX) = static_cast<int16_t>(bar1.Value());
  SolidTable(DialogSolid, kRowTwistY) = static_cast<int16_t>(Bar2.Value());
}

void HINERI::bar1_KeyDown(int &keyCode, int) { BarKey(keyCode); }
void HINERI::Bar2_KeyDown(int &keyCode, int) { BarKey(keyCode); }

void HINERI::Text1_KeyPress(int &keyAscii) {
  if (keyAscii == platform::kKeyReturn)
    EnterDialogValue(Text1, bar1, Label1, -kMostTwist, kMostTwist);
}
void HINERI::Text2_KeyPress(int &keyAscii) {
  if (keyAscii == platform::kKeyReturn)
    EnterDialogValue(Text2, Bar2, Label2, -kMostTwist, kMostTwist);
}

void HINERI::Command1_Click() { Ok(); }

void HINERI::Command2_Click() { Cancel(); }

// Goes through the bar, so its change handling updates the table, the box and the model.
void HINERI::Command3_Click() { bar1.SetValue(0); }
void HINERI::Command4_Click() { Bar2.SetValue(0); }

void HINERI::Form_Load() {
  Text1.SetText(QStringLiteral(" 0"));
  Text2.SetText(QStringLiteral(" 0"));
  ShapeDialog::Form_Load();
}

namespace {
// Points the dialog at `slot` before its bars take the solid's angles, so that their change
// handling works on that solid alone.
void SeedTwistDialog(HINERI &d, int slot) {
  DialogSolid = static_cast<int16_t>(slot);
  d.bar1.SetValue(SolidTable(slot, kRowTwistX));
  d.Bar2.SetValue(SolidTable(slot, kRowTwistY));
  TwistDialogOpen = 1;
  // Saved after the bars are set: if their change handling limited an angle, Cancel goes back to
  // the limited one.
  SavedTwistX = SolidTable(slot, kRowTwistX);
  SavedTwistY = SolidTable(slot, kRowTwistY);
}
} // namespace

void OpenTwistDialog() {
  HINERI &d = TheHINERI();
  const int slot = BeginShapeDialog(d, TwistDialogOpen == 1);
  if (slot < 1)
    return;
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
  }
  ModelChanged = 1;
  // Form_Load writes 0 into both boxes, so the seeding has to follow Show for them to keep the
  // solid's angles.
  d.Show();
  SeedTwistDialog(d, slot);
  // After the seeding, whose change handling clears the guide line.
  ShowGuide(kGuideTwist);
}

// The new solid's angles replace the saved ones, so a later Cancel undoes changes to this solid
// only.
void ReseedTwistDialog(int slot) { SeedTwistDialog(TheHINERI(), slot); }
