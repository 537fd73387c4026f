/*
 * Lays out the animation window, connects its controls and passes the button clicks on to the
 * recording, stepping, playback and file functions. Its own logic is keeping the two number fields
 * in range and carrying them over in SavedPlaybackSteps and SavedPlaybackInterval from one opening
 * to the next. It meets the running playback through shared flags: a timer tick clears
 * PlaybackWait, and closing the window sets PlaybackStop.
 */
#include "view/anime.h"

#include "core/app_state.h"
#include "platform/basic.h"
#include "view/animation.h"
#include "view/animation_file.h"

namespace {

constexpr int kDefaultSteps = 15;
constexpr int kMaxSteps = 30;
// Written into the field when an entry is out of range, whereas kDefaultSteps leaves the field
// alone and only replaces its value for a pass.
constexpr int kCorrectedSteps = 5;
constexpr int kMaxInterval = 500;
constexpr int kCorrectedInterval = 100;

void Place(platform::Control &c, int left, int top, int width, int height) {
  c.Move(left, top, width, height);
}

} // namespace

ANIME::ANIME() {
  SetCaption(QStringLiteral("Ａｎｉｍａｔｉｏｎ"));
  SetBorderStyle(1);
  Move(0, 0, 4335, 3810);
  Label1.SetCaption(QStringLiteral("アニメパターン数"));
  Label1.SetAlignment(2);
  Label1.SetFontSize(12);
  Place(Label1, 120, 120, 3975, 375);
  Command4.SetCaption(QStringLiteral("形を記憶させる"));
  Place(Command4, 120, 555, 3975, 495);
  sea[0].SetCaption(QStringLiteral("１コマ戻す"));
  Place(sea[0], 120, 1110, 1935, 435);
  sea[1].SetCaption(QStringLiteral("１コマ進める"));
  Place(sea[1], 2160, 1110, 1935, 435);
  Label2.SetCaption(QStringLiteral("補間数"));
  Place(Label2, 120, 1680, 735, 255);
  Place(Text1, 870, 1620, 615, 330);
  Check1.SetCaption(QStringLiteral("補間"));
  Check1.SetValue(1);
  Place(Check1, 1590, 1620, 915, 330);
  Label3.SetCaption(QStringLiteral("間隔"));
  Place(Label3, 120, 2115, 735, 255);
  Place(Text2, 870, 2055, 615, 330);
  Check2.SetCaption(QStringLiteral("ループ"));
  Place(Check2, 1590, 2055, 915, 330);
  Command2.SetCaption(QStringLiteral("開始"));
  Place(Command2, 2610, 1620, 1485, 765);
  Command7.SetCaption(QStringLiteral("消す"));
  Place(Command7, 120, 2580, 1215, 435);
  Command5.SetCaption(QStringLiteral("保存"));
  Place(Command5, 1500, 2580, 1215, 435);
  Command6.SetCaption(QStringLiteral("開く"));
  Place(Command6, 2880, 2580, 1215, 435);
  Timer1.SetEnabled(false);

  Command4.Click = [this] { Command4_Click(); };
  // The index is captured by value, because the handlers run long after the loop variable is gone;
  // 0 steps back and 1 forward.
  for (int i = 0; i < sea.Count(); ++i)
    sea[i].Click = [this, i] { sea_Click(i); };
  Command2.Click = [this] { Command2_Click(); };
  Text1.Change = [this] { Text1_Change(); };
  Text2.Change = [this] { Text2_Change(); };
  Command7.Click = [this] { Command7_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

// The change handlers are already connected by the constructor, so filling the fields also runs
// their range checks and sets the timer interval.
void ANIME::Form_Load() {
  Text1.SetText(QString::number(SavedPlaybackSteps));
  Text2.SetText(QString::number(SavedPlaybackInterval));
}

void ANIME::Form_Unload(int &) {
  SavedPlaybackSteps = platform::ToInt16Checked(platform::Val(Text1.Text()));
  SavedPlaybackInterval = platform::ToInt16Checked(platform::Val(Text2.Text()));
  // The playback waits on this window's timer, which stops with the window.
  if (AnimationFlags.Playing == 1)
    PlaybackStop = 1;
}

void ANIME::Command4_Click() { RecordKeyPose(); }
void ANIME::sea_Click(int index) { StepKeyPose(index); }
void ANIME::Command2_Click() { PlayAnimation(); }
void ANIME::Command7_Click() { AskClearAnimation(); }
void ANIME::Command5_Click() { SaveAnimationCommand(); }
void ANIME::Command6_Click() { OpenAnimationCommand(); }
void ANIME::Timer1_Timer() { PlaybackWait = 0; }

// An entry of 45 becomes 5, and the change this causes finds 5 in range and stops there. An empty
// field is left alone so that the user can clear it and type anew.
void ANIME::Text1_Change() {
  const double v = platform::Val(Text1.Text());
  if ((v < 0 || v > kMaxSteps) && !Text1.Text().isEmpty())
    Text1.SetText(QString::number(kCorrectedSteps));
}

// During playback the timer keeps the interval it has. Otherwise 600 is rewritten to 100, while
// 250.5 stays in the field and sets 250.
void ANIME::Text2_Change() {
  if (AnimationFlags.Playing == 1)
    return;
  double v = platform::Val(Text2.Text());
  if (v < 0 || v > kMaxInterval) {
    v = kCorrectedInterval;
    if (!Text2.Text().isEmpty()) {
      Text2.SetText(QString::number(kCorrectedInterval));
      return; // the change of the rewritten field sets the interval
    }
  }
  Timer1.SetInterval(static_cast<int>(platform::RoundHalfEven(v)));
}

// Channel 0 is the marker of a recorded pose, so the other channels are not looked at.
bool ANIME::ani_chk(int n) const {
  for (int p = 0; p < kSteppedParts; ++p)
    if (AnimationKeyframes(p, 0, n) != kNoKeyPose)
      return false;
  return true;
}

void ShowKeyPoseCounter() {
  TheANIME().Label1.SetCaption(platform::NumText(KeyframeCount + 1) + QStringLiteral("/50"));
}

// 0 passes Text1_Change but not the test here, so it plays with 15 steps; 2.5 rounds to the even
// 2.
int16_t PlaybackStepsFromField() {
  const double v = platform::Val(TheANIME().Text1.Text());
  if (v >= 1 && v <= kMaxSteps)
    return static_cast<int16_t>(platform::RoundHalfEven(v));
  return kDefaultSteps;
}
