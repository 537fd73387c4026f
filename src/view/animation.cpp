#include "view/animation.h"

uint8_t PlaybackStop = 0;

// Playback comes with the key-pose animation.
void PlayAnimation() {}
