// The key-pose animation: playing, ending a playback, clearing the animation and reading an
// animation file.
#pragma once

#include <QString>
#include <cstdint>

// 1 asks a running playback to stop.
extern uint8_t PlaybackStop;
// Plays the recorded key poses and returns when the playback has ended.
void PlayAnimation();
// Ends a running playback and counts the key pose on.
void StopAnimation();
// Empties every key pose and the key-pose views; the play commands are disabled.
void ClearAnimation();
// Reads the animation file at `path` and applies its first key pose.
void LoadAnimationFile(const QString &path);
