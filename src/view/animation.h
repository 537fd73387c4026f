// Key-pose animation playback.
#pragma once

#include <cstdint>

// 1 asks a running playback to stop.
extern uint8_t PlaybackStop;
// Plays the recorded key poses and returns when the playback has ended.
void PlayAnimation();
