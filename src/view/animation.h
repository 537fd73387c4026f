// The key-pose animation: the recorded key poses of the parts and the view, recording, stepping,
// playing them back with in-between poses, stopping and clearing.
#pragma once

#include <QString>
#include <cstdint>

#include "core/model_store.h"

// Key poses per part and channel, and the per-part records of the table.
inline constexpr int kKeyPoses = 199;  // key pose slots per channel
inline constexpr int kKeyChannels = 5; // x, y, z (or the joint's two offsets and angle), two angles
inline constexpr int kKeyframeParts = 257; // part records 0..256
inline constexpr int kUsedKeyPoses = 50;   // key poses 0..49 are recorded and played
inline constexpr int kSteppedParts = 50;   // stepping and the saved count cover parts 0..49
inline constexpr int kNoKeyPose = -9999;   // channel 0 of a part without a pose at that index

// AnimationKeyframes: for each part 0..256, 5 channels of 199 key poses; channel c of pose f of a
// part stands at c * 199 + f of its record.
class KeyframeTableType {
public:
  // The program starts without key poses: channel 0 of every pose reads as absent.
  KeyframeTableType() {
    for (int p = 0; p < kKeyframeParts; ++p)
      for (int f = 0; f < kKeyPoses; ++f)
        (*this)(p, 0, f) = kNoKeyPose;
  }
  int16_t &operator()(int part, int channel, int pose) { return data_[Index(part, channel, pose)]; }
  int16_t operator()(int part, int channel, int pose) const {
    return data_[Index(part, channel, pose)];
  }

private:
  static int Index(int part, int channel, int pose) {
    if (part < 0 || part >= kKeyframeParts || channel < 0 || channel >= kKeyChannels || pose < 0 ||
        pose >= kKeyPoses)
      throw TableRangeError("AnimationKeyframes index out of range");
    return part * kKeyChannels * kKeyPoses + channel * kKeyPoses + pose;
  }
  int16_t data_[kKeyframeParts * kKeyChannels * kKeyPoses] = {};
};
extern KeyframeTableType AnimationKeyframes;

// The view of one key pose, in the order the table keeps it.
struct KeyframeViewRecord {
  int16_t elevation = 0;
  int16_t azimuth = 0;
  int16_t unused = 0; // always 0
  int16_t zoom = 0;   // the zoom divisor, rounded
  int16_t scheme = 0; // the colour scheme
};
extern CheckedArray<KeyframeViewRecord, kKeyframeParts> KeyframeView;

extern int16_t KeyframeCount; // the key pose the animation window stands on, 0..50
extern int16_t PlaybackSteps; // in-between steps of the pass being played
extern int16_t PlaybackWait;  // 1 while a step waits for the timer
extern uint8_t PlaybackStop;  // 1 asks a running playback to stop

// Records the current pose of parts 0..99 and the view at KeyframeCount (the "形を記憶させる"
// button).
void RecordKeyPose();
// One key pose back (index 0) or forward (index 1), applied to parts 0..49 and the view.
void StepKeyPose(int index);
// Starts a playback and returns when it has ended, or asks a running playback to stop.
void PlayAnimation();
// The model window's play commands: a playback that runs is asked to stop; otherwise the film is
// played in a loop until stopped. The button also drops an old stop request first.
void PlayOrStopAnimation(bool fromButton);
// Ends a playback: the timer stops, the button reads "ｽﾀｰﾄ", and a running playback is asked to
// stop and its pose counter counted on.
void StopAnimation();
// Asks before emptying every key pose (the "消す" button).
void AskClearAnimation();
// Empties every key pose and the key-pose views; the play commands are disabled.
void ClearAnimation();
// Applies key pose `pose` to parts 0..lastPart and the view (the view's zoom is not rounded).
void ApplyKeyPose(int pose, int lastPart);
// The number of leading key poses that every recorded part among parts 0..lastPart has (a
// recorded part is a used part with a key pose 0), at most 50; 50 too when no part is recorded,
// which *anyRecorded then tells.
int LeadingPoseCount(int lastPart, bool *anyRecorded = nullptr);

// The animation file: reads the file at `path` and applies its first key pose. A file that is not
// an animation file leaves the current key poses as they were.
void LoadAnimationFile(const QString &path);
