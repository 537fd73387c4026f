#include "view/animation.h"

void StopAnimation() {}  // will stop the animation window's playback timer

void ClearAnimation() {}  // will empty the key poses and disable the play commands
