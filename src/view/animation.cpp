#include "view/animation.h"

#include <cmath>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/anime.h"
#include "view/model_view.h"
#include "view/model_window_controls.h"
#include "view/view_state.h"

KeyframeTableType AnimationKeyframes;
CheckedArray<KeyframeViewRecord, kKeyframeParts> KeyframeView;
int16_t KeyframeCount = 0;
int16_t PlaybackSteps = 15;
int16_t PlaybackWait = 0;
uint8_t PlaybackStop = 0;

namespace {

// Parts 0..99 are recorded and played.
constexpr int kLastAnimatedPart = kAnimatedParts - 1;
// The segment index at which a pass gives up at the latest.
constexpr int kLastSegment = 256;

int16_t R16(double v) { return platform::ToInt16Checked(v); }

bool PartUsed(int p) { return PartsTable(p, kPartSolid) != 0; }
bool PartFree(int p) { return PartsTable(p, kPartParent) == 0; }
bool HasPose(int p, int pose) { return AnimationKeyframes(p, 0, pose) != kNoKeyPose; }

// The rows of a part that channels 0..2 hold: its position when free, its joint when joined.
int PositionRow(int p, int channel) { return (PartFree(p) ? kPartX : kPartJointOffset1) + channel; }

// An angle difference the short way round: never more than half a turn.
double ShortWay(double d) {
  if (std::abs(d) >= 180)
    d -= 360 * (d > 0 ? 1 : -1);
  return d;
}

// An angle of the view brought back into 0..360.
int16_t WrapViewAngle(double v) {
  int a = static_cast<int>(platform::RoundHalfEven(v));
  if (a < 0)
    a += 360;
  if (a > 360)
    a -= 360;
  return static_cast<int16_t>(a);
}

// The number of key poses the film has: those that every recorded part has; none when no part
// is recorded. A part added after recording does not end the film early.
int FilmLength() {
  bool recorded = false;
  const int n = LeadingPoseCount(kLastAnimatedPart, &recorded);
  return recorded ? n : 0;
}

bool StopRequested() { return PlaybackStop != 0 || AnimationFlags.Playing == 0; }

// Counts the clearings of the key poses: a playback sees that its film was emptied under it.
int FilmClearings = 0;

// Waits for the timer's tick that ends a step. With an interval of 0 the step does not wait, but
// events are let through once so that a click can still stop the film.
void WaitForStep() {
  PlaybackWait = 1;
  if (TheANIME().Timer1.Interval() <= 0) {
    platform::DoEvents();
    PlaybackWait = 0;
    return;
  }
  while (PlaybackWait == 1 && !StopRequested())
    platform::WaitEvents();
}

// The per-step changes of one segment, from key pose `from` towards key pose `to`.
struct SegmentSteps {
  double elevation = 0, azimuth = 0, zoom = 0;
  double part[kAnimatedParts][kKeyChannels] = {};
};

void PrepareSegment(SegmentSteps &s, int from, int to, int n) {
  const KeyframeViewRecord &a = KeyframeView[from];
  const KeyframeViewRecord &b = KeyframeView[to];
  s.elevation = ShortWay(b.elevation - a.elevation) / n;
  s.azimuth = ShortWay(b.azimuth - a.azimuth) / n;
  s.zoom = static_cast<double>(b.zoom - a.zoom) / n;
  for (int p = 0; p <= kLastAnimatedPart; ++p) {
    for (double &d : s.part[p])
      d = 0;
    if (!PartUsed(p))
      continue;
    if (PartFree(p))
      for (int c = 3; c <= 4; ++c)
        s.part[p][c] = ShortWay(AnimationKeyframes(p, c, to) - AnimationKeyframes(p, c, from)) / n;
    if (HasPose(p, from))
      for (int c = 0; c <= 2; ++c)
        s.part[p][c] =
            static_cast<double>(AnimationKeyframes(p, c, to) - AnimationKeyframes(p, c, from)) / n;
  }
}

// Puts the model and the view at step s of the segment that starts at key pose `from`.
void ApplyStep(const SegmentSteps &st, int from, int s) {
  for (int p = 0; p <= kLastAnimatedPart; ++p) {
    if (!PartUsed(p))
      continue;
    if (PartFree(p)) {
      PartsTable(p, kPartAngle1) = R16(s * st.part[p][3] + AnimationKeyframes(p, 3, from));
      PartsTable(p, kPartAngle2) = R16(s * st.part[p][4] + AnimationKeyframes(p, 4, from));
    }
    if (HasPose(p, from))
      for (int c = 0; c <= 2; ++c)
        PartsTable(p, PositionRow(p, c)) = R16(s * st.part[p][c] + AnimationKeyframes(p, c, from));
  }
  const KeyframeViewRecord &v = KeyframeView[from];
  ViewAzimuth = WrapViewAngle(s * st.azimuth + v.azimuth);
  ViewElevation = WrapViewAngle(s * st.elevation + v.elevation);
  ZoomDivisor = s * st.zoom + v.zoom;
  ColourScheme = v.scheme;
}

// Plays the segment from key pose `from` to key pose `to` in n steps (only the last one when the
// in-between steps are off). Returns false when a stop was requested.
bool PlaySegment(int from, int to, int n) {
  SegmentSteps steps;
  PrepareSegment(steps, from, to, n);
  ANIME &a = TheANIME();
  a.Timer1.SetEnabled(true);
  a.Command2.SetCaption(QStringLiteral("■"));
  const int first = a.Check1.Value() == 1 ? 0 : n;
  for (int s = first; s <= n; ++s) {
    ApplyStep(steps, from, s);
    DrawModelView();
    WaitForStep();
    if (StopRequested())
      return false;
  }
  return true;
}

} // namespace

int LeadingPoseCount(int lastPart, bool *anyRecorded) {
  bool recorded = false;
  int count = kUsedKeyPoses;
  for (int p = 0; p <= lastPart; ++p) {
    if (!PartUsed(p) || !HasPose(p, 0))
      continue;
    recorded = true;
    int n = 1;
    while (n < count && HasPose(p, n))
      ++n;
    count = n;
  }
  if (anyRecorded)
    *anyRecorded = recorded;
  return count;
}

void RecordKeyPose() {
  if (KeyframeCount > kUsedKeyPoses - 1) {
    ShowMessage(kMsgCannotRecordMore);
    return;
  }
  if (RequireModel() != 0)
    return;
  const int k = KeyframeCount;
  for (int p = 0; p <= kLastAnimatedPart; ++p) {
    if (!PartUsed(p))
      continue;
    if (PartFree(p)) {
      AnimationKeyframes(p, 3, k) = PartsTable(p, kPartAngle1);
      AnimationKeyframes(p, 4, k) = PartsTable(p, kPartAngle2);
    }
    for (int c = 0; c <= 2; ++c)
      AnimationKeyframes(p, c, k) = PartsTable(p, PositionRow(p, c));
    if (k < kUsedKeyPoses - 1)
      AnimationKeyframes(p, 0, k + 1) = kNoKeyPose;
  }
  KeyframeViewRecord &v = KeyframeView[k];
  v.elevation = ViewElevation;
  v.azimuth = ViewAzimuth;
  v.zoom = R16(ZoomDivisor);
  v.scheme = ColourScheme;
  KeyframeCount = static_cast<int16_t>(k + 1);
  ShowKeyPoseCounter();
  EnableAnimationPlay(true);
  AnimationFlags.Present = 1;
}

void ApplyKeyPose(int pose, int lastPart) {
  for (int p = 0; p <= lastPart; ++p) {
    if (!PartUsed(p))
      continue;
    if (PartFree(p)) {
      PartsTable(p, kPartAngle1) = AnimationKeyframes(p, 3, pose);
      PartsTable(p, kPartAngle2) = AnimationKeyframes(p, 4, pose);
    }
    if (HasPose(p, pose))
      for (int c = 0; c <= 2; ++c)
        PartsTable(p, PositionRow(p, c)) = AnimationKeyframes(p, c, pose);
  }
  const KeyframeViewRecord &v = KeyframeView[pose];
  ViewElevation = v.elevation;
  ViewAzimuth = v.azimuth;
  ZoomDivisor = v.zoom;
  ColourScheme = v.scheme;
}

void StepKeyPose(int index) {
  if (index == 0) {
    if (KeyframeCount <= 0)
      return;
    --KeyframeCount;
  } else {
    if (KeyframeCount >= kUsedKeyPoses - 1 || !HasPose(0, KeyframeCount))
      return;
    ++KeyframeCount;
  }
  ApplyKeyPose(KeyframeCount, kSteppedParts - 1);
  ShowKeyPoseCounter();
  DrawModelView();
}

void PlayAnimation() {
  ANIME &a = TheANIME();
  if (a.Command2.Caption() == QStringLiteral("■")) {
    PlaybackStop = 1;
    return;
  }
  if (KeyframeCount < 0) {
    KeyframeCount = 1;
    ShowMessage(kMsgQuietEnd);
    return;
  }
  if (RequireModel() != 0)
    return;
  a.Timer1.SetInterval(static_cast<int>(
      std::max<long long>(0, platform::RoundHalfEven(platform::Val(a.Text2.Text())))));
  AnimationFlags.Playing = 1;
  int from = 0;
  KeyframeCount = 0;
  int first = 0;
  const int clearings = FilmClearings;
  for (;;) {
    PlaybackStop = 0;
    PlaybackWait = 0;
    PlaybackSteps = PlaybackStepsFromField();
    bool played = false;
    for (int i = first; i <= kLastSegment; ++i) {
      if (i >= 0)
        from = i;
      if (StopRequested())
        break;
      // The film ends after its last pose: the count of poses every recorded part has.
      if (KeyframeCount + 1 >= FilmLength())
        break;
      played = true;
      const bool goOn = PlaySegment(from, i + 1, PlaybackSteps);
      if (FilmClearings != clearings) {
        // Cleared from outside, which has reset the counter and the button already.
        TheANIME().Timer1.SetEnabled(false);
        return;
      }
      // A stop from outside has counted on once already; the segment counts on as it does after
      // any other stop, and the stop below then leaves the counter alone.
      ShowKeyPoseCounter();
      ++KeyframeCount;
      if (!goOn)
        break;
    }
    // A pass that played nothing would repeat for ever without letting anything through.
    if (TheANIME().Check2.Value() != 1 || StopRequested() || !played)
      break;
    from = KeyframeCount;
    first = -1;
    KeyframeCount = -1;
  }
  StopAnimation();
}

void PlayOrStopAnimation(bool fromButton) {
  if (AnimationFlags.Playing != 0) {
    PlaybackStop = 1;
    return;
  }
  if (fromButton)
    PlaybackStop = 0;
  ANIME &a = TheANIME();
  const int loop = a.Check2.Value();
  a.Check2.SetValue(1);
  PlayAnimation();
  TheANIME().Check2.SetValue(loop);
  platform::DoEvents();
}

void StopAnimation() {
  ANIME &a = TheANIME();
  a.Timer1.SetEnabled(false);
  a.Command2.SetCaption(QStringLiteral("ｽﾀｰﾄ"));
  if (AnimationFlags.Playing == 1) {
    ++KeyframeCount;
    PlaybackStop = 1;
  }
  AnimationFlags.Playing = 0;
  ShowKeyPoseCounter();
}

void AskClearAnimation() {
  ShowGuide(kGuideClearAnimation);
  const int reply =
      platform::MsgBox(QStringLiteral("アニメデータをすべて削除しますか？"),
                       platform::kQuestion | platform::kYesNo, QStringLiteral("紙凪"));
  ShowGuide(kGuideClear);
  ClearAnswer = 0;
  if (reply != platform::kYes) {
    ShowGuide(kGuideCancelled);
    ClearAnswer = 99;
    return;
  }
  ClearAnimation();
}

void ClearAnimation() {
  for (int p = 0; p < kKeyframeParts; ++p)
    for (int f = 0; f < 2 * kUsedKeyPoses; ++f) {
      AnimationKeyframes(p, 0, f) = kNoKeyPose;
      for (int c = 1; c < kKeyChannels; ++c)
        AnimationKeyframes(p, c, f) = 0;
    }
  KeyframeView.Fill(KeyframeViewRecord{});
  ++FilmClearings;
  KeyframeCount = 0;
  AnimationFlags.Playing = 0;
  PlaybackStop = 0;
  AnimationFlags.Present = 0;
  TheANIME().Command2.SetCaption(QStringLiteral("スタート"));
  EnableAnimationPlay(false);
  ShowKeyPoseCounter();
}
