#include "editor/atsusa.h"

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/hineri.h"
#include "editor/shape_dialogs.h"
#include "platform/basic.h"
#include "ui/messages.h"
#include "view/model_view.h"

int16_t AcceptedThickness = 0;

namespace {

constexpr int kFirstVertexZ = kRowFirstVertex + 2;
constexpr int kMostVertices = 500;
constexpr int kMostRaises = 199;

RememberedPlace place;

// The half thickness of `slot` read from its first vertex.
int ThicknessOf(int slot) { return std::abs(SolidTable(slot, kFirstVertexZ)); }

// Moves every vertex of `slot` to z = -value or +value by the side it lies on. A vertex on the
// middle plane means the solid is damaged: then nothing is written, message 8 is shown and the
// dialog closes. `old` receives the thickness before the call.
bool ApplyThickness(int slot, int value, int &old) {
  old = ThicknessOf(slot);
  int count = 0;
  for (; count < kMostVertices; ++count) {
    const int r = kRowFirstVertex + 3 * count;
    if (r + 2 > kLastSolidRow || SolidTable(slot, r) == kListEnd)
      break;
    if (SolidTable(slot, r + 2) == 0) {
      ShowMessage(kMsgDamagedSolid);
      SavedThickness = 0;
      TheAtsusa().Hide();
      return false;
    }
  }
  const int16_t z = platform::ToInt16Checked(value);
  for (int k = 0; k < count; ++k) {
    int16_t &cell = SolidTable(slot, kRowFirstVertex + 3 * k + 2);
    cell = cell < 0 ? static_cast<int16_t>(-z) : z;
  }
  return true;
}

// The frame check: when the model has left the frame the thickness from before goes back.
bool RefusedByFrame(int slot, int old) {
  DrawModelView();
  if (OutOfFrame == 0)
    return false;
  TheAtsusa().ShowAccepted(old);
  ShowGuide(kGuideSolidOutOfFrame);
  int ignored = 0;
  ApplyThickness(slot, old, ignored);
  DrawModelView();
  AcceptedThickness = static_cast<int16_t>(old);
  return true;
}

} // namespace

void SetSolidThickness(int value) {
  AcceptedThickness = platform::ToInt16Checked(value);
  const int slot = DialogSolid;
  if (value <= 0 || !IsRegisteredSlot(slot))
    return;
  int old = 0;
  if (!ApplyThickness(slot, value, old))
    return;
  if (RefusedByFrame(slot, old))
    return;
  if (LimitTwistAngle(0) == 0) {
    DrawModelView();
    return;
  }
  // A thicker prism tolerates more twist: raise the thickness to the first value at which the
  // twisted front cap stays clear of the middle plane (at most the bar's maximum).
  int ignored = 0;
  for (int i = 0; i < kMostRaises && value < Atsusa::kThickest; ++i) {
    ++value;
    ApplyThickness(slot, value, ignored);
    if (LimitTwistAngle(0) == 0)
      break;
  }
  if (RefusedByFrame(slot, old))
    return;
  AcceptedThickness = static_cast<int16_t>(value);
}

Atsusa::Atsusa()
    : ShapeDialog({kWidth, kHeight, &place, false, ShapeDialog::OtherBarKey::Nothing}) {
  SetCaption(QStringLiteral("厚み"));
  SetBorderStyle(4);
  Label1.SetCaption(QStringLiteral("厚み"));
  Label1.Move(120, 150, 600, 255);
  Text1.Move(780, 120, 900, 315);
  bar1.Move(120, 570, 2860, 255);
  SetUpDialogBar(bar1, kThinnest, kThickest, 10);
  SetUpOkCancel(Command1, Command2, 120, 990);
  Move(Left(), Top(), kWidth, kHeight);
  NameDialogField(Text1, bar1, Label1);

  bar1.Change = [this] { bar1_Change(); };
  bar1.KeyDown = [this](int &k, int s) { bar1_KeyDown(k, s); };
  Text1.KeyPress = [this](int &k) { Text1_KeyPress(k); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void Atsusa::ShowAccepted(int value) {
  QuietBar quiet(quietBar_);
  bar1.SetValue(value);
}

void Atsusa::bar1_Change() {
  Text1.SetText(platform::NumText(bar1.Value()));
  if (quietBar_ || EditState != 0)
    return;
  SetSolidThickness(bar1.Value());
  RefreshEditCanvas(-1);
  ShowAccepted(AcceptedThickness);
  Text1.SetText(platform::NumText(AcceptedThickness));
}

void Atsusa::RestoreValues() {
  if (SavedThickness != 0)
    SetSolidThickness(SavedThickness);
}

void Atsusa::ClearOpenMark() { SavedThickness = 0; }

void Atsusa::bar1_KeyDown(int &keyCode, int) { BarKey(keyCode); }

void Atsusa::Text1_KeyPress(int &keyAscii) {
  if (keyAscii != platform::kKeyReturn)
    return;
  EnterDialogValue(Text1, bar1, Label1, kThinnest, kThickest);
}

void Atsusa::Command1_Click() { Ok(); }

void Atsusa::Command2_Click() { Cancel(); }

void OpenThicknessDialog() {
  Atsusa &d = TheAtsusa();
  const int slot = BeginShapeDialog(d, SavedThickness != 0);
  if (slot < 1)
    return;
  // A solid with a vertex on its middle plane has no thickness to show.
  if (SolidTable(slot, kFirstVertexZ) == 0) {
    ShowMessage(kMsgDamagedSolid);
    return;
  }
  ModelChanged = 1;
  DialogSolid = static_cast<int16_t>(slot);
  SolidDepth = static_cast<int16_t>(ThicknessOf(slot));
  d.bar1.SetValue(SolidDepth);
  d.Text1.SetText(platform::NumText(d.bar1.Value()));
  ShowGuide(kGuideThickness);
  d.Show();
  SavedThickness = SolidDepth;
}

void ReseedThicknessDialog(int slot) {
  SetSolidThickness(SavedThickness);
  DialogSolid = static_cast<int16_t>(slot);
  SolidDepth = static_cast<int16_t>(ThicknessOf(slot));
  Atsusa &d = TheAtsusa();
  d.bar1.SetValue(SolidDepth);
  d.Text1.SetText(platform::NumText(d.bar1.Value()));
  SavedThickness = SolidDepth;
}
