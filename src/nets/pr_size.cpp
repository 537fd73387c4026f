#include "nets/pr_size.h"

#include <algorithm>
#include <cmath>

#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "nets/part_net.h"
#include "nets/print_run.h"
#include "nets/ten1.h"
#include "platform/basic.h"
#include "ui/guide_line.h"
#include "ui/messages.h"

uint8_t PrSizeResult = 0;
uint8_t PrintSizeCancelled = 0;
int16_t SavedNetViewWidth = 0;
int16_t PrintRunPagesSent = 0;

namespace {

constexpr int kLongestText = 4;
constexpr int kSmallestTyped = 50;
constexpr int kTypedFallback = 100;
constexpr int kOutline = platform::RGB(255, 0, 0);

// Kept from one loading of the dialog to the next within a run.
int g_rememberedLeft = 0, g_rememberedTop = 0;
bool g_remembered = false;

void RememberPlace(const Pr_Size &dialog) {
  g_rememberedLeft = dialog.Left();
  g_rememberedTop = dialog.Top();
  g_remembered = true;
}

void RestoreNetViewWidth() { Theten1().SetWidth(SavedNetViewWidth); }

} // namespace

int TypedPrintScale(const QString &text, int min, int max) {
  const QString t = text.size() > kLongestText ? QStringLiteral("100") : text;
  double n = platform::Val(platform::ToHalfWidth(t));
  if (std::isnan(n))
    n = 0;
  if (n < kSmallestTyped)
    n = kTypedFallback;
  // Held inside the bar's range before rounding, so no typed value can overflow.
  const double lo = std::min(min, max), hi = std::max(min, max);
  n = std::clamp(n, lo, hi);
  return static_cast<int>(platform::RoundHalfEven(n));
}

void PresetPrintSize() {
  Pr_Size &dialog = ThePr_Size();
  const double s = CommonNetScale;
  const int max = static_cast<int>(2 * platform::Int(platform::Int(s * 100) / 2.0));
  dialog.Pbar.SetMin(static_cast<int>(platform::Int(s / 2 * 100)));
  dialog.Pbar.SetMax(max);
  dialog.Pbar.SetValue(max);
  dialog.Text1.SetText(platform::NumText(dialog.Pbar.Value()));
  dialog.Paper_size(dialog.Pbar.Value(), dialog.Pbar.Max());
}

Pr_Size::Pr_Size() {
  Move(0, 0, 4500, 3240);
  Label3.Move(120, 120, 3000, 270);
  Label1.Move(120, 480, 300, 270);
  Pbar.Move(420, 450, 2400, 300);
  Label2.Move(2880, 480, 300, 270);
  Text1.Move(420, 960, 1200, 330);
  Picture1.Move(3240, 120, 1080, 1560);
  Command1.Move(420, 1920, 1200, 450);
  Command2.Move(1800, 1920, 1200, 450);

  Pbar.Change = [this] { Pbar_Change(); };
  Text1.GotFocus = [this] { Text1_GotFocus(); };
  Text1.KeyPress = [this](int &keyAscii) { Text1_KeyPress(keyAscii); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Pbar.SetLabelledBy(&Label3);
  Text1.SetLabelledBy(&Label3);
}

void Pr_Size::Form_Load() {
  SetCaption(QStringLiteral("展開図の大きさを変更"));
  SetBorderStyle(1);
  Label1.SetCaption(QStringLiteral("小"));
  Label2.SetCaption(QStringLiteral("大"));
  Label3.SetCaption(QStringLiteral("展開図の大きさ(最大推奨）"));
  Command1.SetCaption(QStringLiteral("ＯＫ"));
  Command2.SetCaption(QStringLiteral("CANCEL"));
  Command2.SetCancel(true);
  Picture1.SetBackColor(platform::RGB(255, 255, 255));
  Pbar.SetSmallChange(2);
  Pbar.SetLargeChange(10);
  if (g_remembered)
    Move(g_rememberedLeft, g_rememberedTop, Width(), Height());
  Paper_size(Pbar.Value(), Pbar.Max());
}

void Pr_Size::Form_Activate() { Paper_size(Pbar.Value(), Pbar.Max()); }

void Pr_Size::Paper_size(int v, int m) {
  if (m == 0)
    m = 1;
  const int w = static_cast<int>(platform::RoundHalfEven((Picture1.ScaleWidth() - 2.0) * v / m));
  const int h = static_cast<int>(platform::RoundHalfEven(w * 1.4));
  Picture1.Cls();
  Picture1.Line(1, 1, static_cast<float>(w - 1), static_cast<float>(h - 1), kOutline,
                platform::LineKind::Box);
}

void Pr_Size::Pbar_Change() {
  Text1.SetText(platform::NumText(Pbar.Value()));
  Paper_size(Pbar.Value(), Pbar.Max());
}

void Pr_Size::Text1_GotFocus() { Text1.SetText(QStringLiteral(" ")); }

void Pr_Size::Text1_KeyPress(int &keyAscii) {
  if (keyAscii != platform::kKeyReturn)
    return;
  ApplyTypedScale();
  // The field keeps the focus while its text changes under it, which a screen reader does not
  // read out: the value the dialog took is told, named by the field's label.
  Announce(WithStandingGuide(Label3.Caption() + QStringLiteral(" ") + Text1.Text().trimmed()));
}

void Pr_Size::ApplyTypedScale() {
  const int n = TypedPrintScale(Text1.Text(), Pbar.Min(), Pbar.Max());
  Pbar.SetValue(n);
  Text1.SetText(platform::NumText(n));
}

void Pr_Size::Command1_Click() {
  // A number typed without Enter is the scale the box shows, so it is the one that prints. A box
  // left blank by the click into it shows no number: the bar's value holds.
  const QString typed = Text1.Text();
  if (typed != platform::NumText(Pbar.Value()) && !typed.trimmed().isEmpty())
    ApplyTypedScale();
  Hide();
  CommonNetScale = Pbar.Value() / 100.0;
  if (PrSizeResult != 0) {
    JobRunning = 0;
    PrSizeResult = 0;
    return;
  }
  RunNetPrint();
}

void Pr_Size::Command2_Click() {
  JobRunning = 0;
  if (PrSizeResult != 0)
    PrSizeResult = 99;
  else
    RestoreNetViewWidth();
  PrintSizeCancelled = 1;
  Hide();
  ShowGuide(kGuideCancelled);
}

// The close box cancels, as the Cancel button does; the dialog keeps its place for next time.
void Pr_Size::Form_QueryUnload(int &cancel, int unloadMode) {
  cancel = 0;
  RememberPlace(*this);
  if (unloadMode == platform::kCloseBox)
    Command2_Click();
}

Pr_Size &ThePr_Size() { return platform::The<Pr_Size>(); }
