// The key-pose animation: ending a playback, clearing the animation and reading an animation file.
#pragma once

#include <QString>

// Ends a running playback and counts the key pose on.
void StopAnimation();
// Empties every key pose and the key-pose views; the play commands are disabled.
void ClearAnimation();
// Reads the animation file at `path` and applies its first key pose.
void LoadAnimationFile(const QString &path);
