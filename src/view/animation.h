// Key-pose animation as the other windows use it.
#pragma once

// Ends a running playback before other work.
void StopAnimation();
// Empties every key pose and key-pose view.
void ClearAnimation();
