/*
 * Lays out the settings window and carries values between its controls and the global settings.
 * Each activation runs ShowStoredSettings, which fills the controls from the globals. Clicks show
 * a guide text, and some also mark the views as outdated or keep related controls consistent. OK
 * runs StoreSettings, redraws if marked and hides the window; Cancel hides it without storing. The
 * horizon box also changes the canvas background on the click itself.
 */
#include "nets/confwin.h"

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

// Goes to 1 on a click that affects the views and back to 0 on load, OK, Cancel or unload.
int16_t ViewRedrawPending = 0;

namespace {

// Boxes 300 high on a step of 320 leave 20 between rows.
constexpr int kBoxHeight = 300;
constexpr int kBoxStep = 320;

// Sets the container before moving, because the coordinates count from the frame: the same 120 and
// 300 serve all four frames. Row 5 lands at 300 + 5 * 320 = 1900 and ends at 2200, inside a frame
// 2340 high.
void PlaceBox(platform::Control &box, platform::Frame &frame, int row, int width = 2760) {
  box.SetContainer(&frame);
  box.Move(120, 300 + row * kBoxStep, width, kBoxHeight);
}

// Turns a tick into an "off" flag: ticked (1) gives 0, unticked (0) gives 1. ShowStoredSettings
// applies the same 1 - x the other way.
int16_t Inverted(const platform::CheckBox &box) { return static_cast<int16_t>(1 - box.Value()); }

} // namespace

// Two columns with a gap of 120: the left frames end at 120 + 3060 = 3180 and the right ones start
// at 3300. The button row ends at 5460 + 960 = 6420, level with the right frames' edge.
CONFWIN::CONFWIN() {
  Move(0, 0, 6660, 5520);
  Frame1.Move(120, 120, 3060, 2340);
  Frame2.Move(3300, 120, 3120, 2340);
  Frame3.Move(120, 2520, 3060, 2340);
  Frame4.Move(3300, 2520, 3120, 1380);
  PlaceBox(Check1, Frame1, 0);
  PlaceBox(Check2, Frame1, 1);
  PlaceBox(Check3, Frame1, 2);
  PlaceBox(Check4, Frame1, 3);
  PlaceBox(Check14, Frame1, 4);
  PlaceBox(Check15, Frame1, 5);
  PlaceBox(Option1, Frame2, 0);
  PlaceBox(Option2, Frame2, 1);
  PlaceBox(Option3, Frame2, 2);
  PlaceBox(Check5, Frame2, 3);
  PlaceBox(Check6, Frame2, 4);
  PlaceBox(Check7, Frame2, 5);
  PlaceBox(Check8, Frame3, 0);
  PlaceBox(Check9, Frame3, 1);
  PlaceBox(Check10, Frame3, 2);
  PlaceBox(Check11, Frame3, 3);
  PlaceBox(Check12, Frame3, 4);
  PlaceBox(Check13, Frame3, 5);
  PlaceBox(Option4, Frame4, 0);
  PlaceBox(Option5, Frame4, 1);
  PlaceBox(Option6, Frame4, 2);
  Command1.Move(3300, 4020, 960, 420);
  Command2.Move(4380, 4020, 960, 420);
  Command3.Move(5460, 4020, 960, 420);

  // The handlers capture this; the controls holding them are members of the window, so they do not
  // outlive it.
  Check1.Click = [this] { Check1_Click(); };
  Check2.Click = [this] { Check2_Click(); };
  Check3.Click = [this] { Check3_Click(); };
  Check4.Click = [this] { Check4_Click(); };
  Check5.Click = [this] { Check5_Click(); };
  Check6.Click = [this] { Check6_Click(); };
  Check7.Click = [this] { Check7_Click(); };
  Check8.Click = [this] { Check8_Click(); };
  Check9.Click = [this] { Check9_Click(); };
  Check10.Click = [this] { Check10_Click(); };
  Check11.Click = [this] { Check11_Click(); };
  Check12.Click = [this] { Check12_Click(); };
  Check13.Click = [this] { Check13_Click(); };
  Check14.Click = [this] { Check14_Click(); };
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  Option3.Click = [this] { Option3_Click(); };
  Option4.Click = [this] { Option4_Click(); };
  Option5.Click = [this] { Option5_Click(); };
  Option6.Click = [this] { Option6_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

void CONFWIN::Form_Load() {
  SetCaption(QStringLiteral("設定"));
  SetBorderStyle(1);
  Frame1.SetCaption(QStringLiteral("展開図と表示"));
  Frame2.SetCaption(QStringLiteral("印刷"));
  Frame3.SetCaption(QStringLiteral("その他"));
  Frame4.SetCaption(QStringLiteral("展開図の印刷倍率(注意)"));
  // The base class pointer lets check boxes and option buttons share one table.
  struct Text {
    platform::Control *control;
    const char *caption;
    const char *tip;
  };
  const Text texts[] = {
      {&Check1, "もよう", "展開図の模様の有無"},
      {&Check2, "色", "展開図の色の有無"},
      {&Check3, "のりしろ", "のりしろ印刷の有無"},
      {&Check4, "接続番号", "接続面同士の番号の印刷有無"},
      {&Check5, "自動節約", "印刷用の紙を節約する設定"},
      {&Check6, "案内文字", "接続面の印刷設定"},
      {&Check7, "連続印刷", "１枚印刷ごとの確認表示の有無"},
      {&Check8, "展開図をファイルに保存", "印刷せずファイルに保存します"},
      {&Check9, "小メモリ演算モード", ""},
      {&Check10, "高速プレビュー", ""},
      {&Check11, "画像の調整", "ギザギザを軽減します"},
      {&Check12, "地平線の表示", "画面の表示状態(選択推奨)"},
      {&Check13, "影の表示", "画面のモデルの影の有無"},
      {&Check14, "折り目(強)", "折り目をわかりやすく印刷"},
      {&Check15, "完成図", "完成見本の印刷有無"},
      {&Option1, "中品質印刷", "印刷品質"},
      {&Option2, "高品質", "印刷品質"},
      {&Option3, "最高品質", "印刷品質(推奨)"},
      {&Option4, "×１（通常）", "通常はここを選びます"},
      {&Option5, "×4(注意)", "組み立てがややこしくなります"},
      {&Option6, "×16(注意)", "組み立てが大変で紙も大量に使います"},
  };
  for (const Text &t : texts) {
    const QString caption = QString::fromUtf8(t.caption);
    // The caption is set through the concrete type; a table entry of neither kind would get only
    // its tip.
    if (auto *box = dynamic_cast<platform::CheckBox *>(t.control))
      box->SetCaption(caption);
    else if (auto *option = dynamic_cast<platform::OptionButton *>(t.control))
      option->SetCaption(caption);
    t.control->SetToolTipText(QString::fromUtf8(t.tip));
  }
  Command1.SetCaption(QStringLiteral("OK"));
  Command2.SetCaption(QStringLiteral("キャンセル"));
  Command2.SetCancel(true);
  Command3.SetCaption(QStringLiteral("元に戻す"));
  ViewRedrawPending = 0;
  const Form1 &main = TheForm1();
  // Offset from the main window by 24 pixels right and 20 down, converted to twips: at 15 twips
  // per pixel, 360 and 300. The size is kept.
  Move(main.Left() + 24 * platform::ScreenTwipsPerPixelX(),
       main.Top() + 20 * platform::ScreenTwipsPerPixelY(), Width(), Height());
}

// OK and Cancel hide the window rather than unload it, so this refresh, not Form_Load, replaces
// abandoned ticks when it is shown again.
void CONFWIN::Form_Activate() { ShowStoredSettings(); }

// Closing counts as Cancel: nothing is stored and the pending redraw is dropped.
void CONFWIN::Form_QueryUnload(int &cancel, int unloadMode) {
  (void)unloadMode;
  cancel = 0;
  ViewRedrawPending = 0;
}

// Marks the views even when a second click restores the old value; the cost is one redraw on OK.
void CONFWIN::Check1_Click() {
  ShowGuide(kGuideClear);
  ViewRedrawPending = 1;
}
void CONFWIN::Check2_Click() {
  ShowGuide(kGuideClear);
  ViewRedrawPending = 1;
}
void CONFWIN::Check3_Click() { ShowGuide(kGuideClear); }
void CONFWIN::Check4_Click() { ShowGuide(kGuideClear); }
void CONFWIN::Check5_Click() { ShowGuide(Check5.Value() == 1 ? kGuideSavingOn : kGuideSavingOff); }
void CONFWIN::Check6_Click() { ShowGuide(kGuideJointText); }
void CONFWIN::Check7_Click() {
  ShowGuide(Check7.Value() == 1 ? kGuideContinuousOn : kGuideContinuousOff);
}
void CONFWIN::Check8_Click() {
  ShowGuide(Check8.Value() == 1 ? kGuideNetsToFile : kGuideSaveToFileOff);
}
void CONFWIN::Check9_Click() {
  ShowGuide(Check9.Value() == 1 ? kGuideLowMemoryOn : kGuideLowMemoryOff);
  // Only ticking asks for a redraw; unticking leaves an earlier mark as it is.
  if (Check9.Value() == 1)
    ViewRedrawPending = 1;
}
void CONFWIN::Check10_Click() { ShowGuide(kGuideFastPreview); }
void CONFWIN::Check11_Click() { ShowGuide(kGuideSmoothing); }

// The horizon takes effect at once: the sky colour with the shadow box, or black without both.
void CONFWIN::Check12_Click() {
  if (Check12.Value() == 1) {
    Check13.SetVisible(true);
    FrameLinesOff = 1;
    // The shadow starts ticked with the horizon; the user can untick it afterwards on its own.
    Check13.SetValue(1);
    BackColour = platform::RGB(242, 255, 255);
  } else {
    // Cleared as well as hidden, because StoreSettings reads the box whether or not it is visible.
    Check13.SetValue(0);
    Check13.SetVisible(false);
    FrameLinesOff = 0;
    BackColour = platform::RGB(0, 0, 0);
  }
  CanvasSetBackColour(BackColour);
  RefreshEditCanvas(0);
  ViewRedrawPending = 1;
  ShowGuide(kGuideHorizon);
}

void CONFWIN::Check13_Click() {
  ShowGuide(kGuideShadow);
  ViewRedrawPending = 1;
}
void CONFWIN::Check14_Click() { ShowGuide(kGuideStrongFolds); }
void CONFWIN::Option1_Click() { ShowGuide(kGuideQualityMedium); }
void CONFWIN::Option2_Click() { ShowGuide(kGuideQualityHigh); }
void CONFWIN::Option3_Click() { ShowGuide(kGuideQualityBest); }

// The enlargements keep the print boxes consistent with tiled printing: no continuous printing,
// no saving to files, and no medium quality for 2 x 2 sheets or less than the best for 4 x 4.
void CONFWIN::Option4_Click() {
  // A hidden Check8 tells that an enlargement was chosen before, since Option5_Click and
  // Option6_Click hide it. Leaving one with best quality falls back to medium, while high quality
  // stays. The test has to come before Check8 is shown again.
  if (!Check8.Visible() && Option3.Value())
    Option1.SetValue(true);
  Check8.SetVisible(true);
  Check7.SetVisible(true);
  // Ticks continuous printing again, which the enlargements clear.
  Check7.SetValue(1);
  ShowGuide(kGuideQualityMedium);
}
void CONFWIN::Option5_Click() {
  // Medium moves up to high; high and best stay as chosen.
  if (Option1.Value())
    Option2.SetValue(true);
  // Both are cleared as well as hidden, so that StoreSettings reads 0 from them.
  Check8.SetValue(0);
  Check7.SetValue(0);
  Check8.SetVisible(false);
  Check7.SetVisible(false);
  ShowGuide(kGuideGiant4);
}
void CONFWIN::Option6_Click() {
  // Selects best quality whatever was chosen before, unlike Option5_Click, which replaces only
  // medium.
  Option3.SetValue(true);
  Check8.SetValue(0);
  Check7.SetValue(0);
  Check8.SetVisible(false);
  Check7.SetVisible(false);
  Check6.SetValue(0);
  ShowGuide(kGuideGiant16);
}

void CONFWIN::Command1_Click() {
  // Stored before the redraw, so that the views are drawn with the new values.
  StoreSettings();
  ShowGuide(kGuideSettingsStored);
  if (ViewRedrawPending == 1) {
    DrawModelView();
    RefreshEditCanvas(0);
  }
  ViewRedrawPending = 0;
  Hide();
}

// Skips StoreSettings; the changed boxes are overwritten at the next activation.
void CONFWIN::Command2_Click() {
  ViewRedrawPending = 0;
  Hide();
}

void CONFWIN::Command3_Click() {
  ResetSettingsToDefaults();
  ShowGuide(kGuideSettingsReset);
}

CONFWIN &TheCONFWIN() { return platform::The<CONFWIN>(); }

// Settings with the opposite sense to their box are shown as 1 - x, so NetPatternsOff = 0 appears
// as a tick. A setting added here needs its counterpart in StoreSettings, or OK loses the change.
void ShowStoredSettings() {
  CONFWIN &w = TheCONFWIN();
  w.Check1.SetValue(1 - NetPatternsOff);
  w.Check2.SetValue(1 - NetColoursOff);
  w.Check3.SetValue(1 - GlueTabsOff);
  w.Check4.SetValue(1 - JointLabelsOff);
  w.Check5.SetValue(1 - PaperSavingOff);
  w.Check6.SetValue(1 - NetGuideTextOff);
  w.Check7.SetValue(ContinuousPrint);
  w.Check8.SetValue(SaveNetsToFile);
  w.Check9.SetValue(1 - FullMemoryMode);
  w.Check10.SetValue(FastPreview);
  w.Check11.SetValue(SmoothNets);
  w.Check12.SetValue(ShowHorizon);
  w.Check13.SetValue(ShowShadow);
  w.Check13.SetVisible(true);
  w.Check14.SetValue(StrongFolds);
  w.Check15.SetValue(PrintFinishedPicture);
  // Same rule as in Check12_Click: without the horizon the shadow box is not offered.
  if (ShowHorizon == 0)
    w.Check13.SetVisible(false);
  // Starts at the lowest choice and moves up: a width of 11000 passes 8000 but not 13000 and ends
  // at Option2; 15000 passes both and ends at Option3.
  w.Option1.SetValue(true);
  if (PrintQualityWidth > 8000)
    w.Option2.SetValue(true);
  if (PrintQualityWidth > 13000)
    w.Option3.SetValue(true);
  // A factor other than 4 or 16 shows as normal size.
  w.Option4.SetValue(true);
  if (GiantPrintFactor == 4)
    w.Option5.SetValue(true);
  if (GiantPrintFactor == 16)
    w.Option6.SetValue(true);
  // Comes last so that a text put up while the controls are being set does not stay.
  ShowGuide(kGuideClear);
}

// Stores without waiting for OK, but only these two settings; the other boxes still need
// StoreSettings.
void SetHorizonShadowBoxes(int value, bool visible) {
  CONFWIN &w = TheCONFWIN();
  w.Check12.SetValue(value);
  w.Check13.SetValue(value);
  w.Check12.SetVisible(visible);
  w.Check13.SetVisible(visible);
  // Read back from the boxes, so that the settings match what the window holds.
  ShowHorizon = static_cast<int16_t>(w.Check12.Value());
  ShowShadow = static_cast<int16_t>(w.Check13.Value());
}

// The boxes and the quality are stored before the enlargement, because the enlargement branches
// overrule some of the values just taken.
void StoreSettings() {
  CONFWIN &w = TheCONFWIN();
  NetPatternsOff = static_cast<uint8_t>(Inverted(w.Check1));
  NetColoursOff = Inverted(w.Check2);
  GlueTabsOff = static_cast<uint8_t>(Inverted(w.Check3));
  JointLabelsOff = static_cast<uint8_t>(Inverted(w.Check4));
  PaperSavingOff = Inverted(w.Check5);
  NetGuideTextOff = Inverted(w.Check6);
  ContinuousPrint = static_cast<uint8_t>(w.Check7.Value());
  SaveNetsToFile = w.Check8.Value();
  FullMemoryMode = Inverted(w.Check9);
  FastPreview = static_cast<int16_t>(w.Check10.Value());
  SmoothNets = static_cast<int16_t>(w.Check11.Value());
  ShowHorizon = static_cast<int16_t>(w.Check12.Value());
  ShowShadow = static_cast<int16_t>(w.Check13.Value());
  StrongFolds = w.Check14.Value();
  PrintFinishedPicture = static_cast<int16_t>(w.Check15.Value());
  // The widths fit the limits in ShowStoredSettings (above 8000, above 13000), so each choice
  // comes back as the same option.
  if (w.Option1.Value())
    PrintQualityWidth = 8000;
  if (w.Option2.Value())
    PrintQualityWidth = 11000;
  if (w.Option3.Value())
    PrintQualityWidth = 15000;
  if (w.Option4.Value())
    GiantPrintFactor = 0;
  if (w.Option5.Value()) {
    GiantPrintFactor = 4;
    // Overrules Check7 and Check8, whatever they held.
    ContinuousPrint = 0;
    SaveNetsToFile = 0;
    // Medium's 8000 is raised to 11000, while 11000 and 15000 stay.
    if (PrintQualityWidth < 11000)
      PrintQualityWidth = 11000;
  }
  if (w.Option6.Value()) {
    GiantPrintFactor = 16;
    // As with factor 4, continuous printing is switched off whatever Check7 held.
    ContinuousPrint = 0;
    if (PrintQualityWidth < 11000)
      PrintQualityWidth = 15000;
  }
}
