// The animated GIF of the model turning once around its vertical axis.
#pragma once

#include <QString>

// Six frames of the model view 60 degrees apart, each 700 ms, repeated for ever, written to
// `path` through FreeImage. The GIF is made under a temporary name beside `path` and renamed over
// it only when it is whole. Returns false when any step failed; the temporary files are then
// removed and an existing file at `path` is left as it was.
bool SaveTurningModelGif(const QString &path);

// What the frames are made of, for the frame picture and its time.
inline constexpr int kGifFrames = 6;
inline constexpr int kGifTurnPerFrame = 60; // degrees
inline constexpr int kGifFrameTime = 700;   // milliseconds
