// One level of undo: the model image (without its texts) and the view state, taken before an
// edit and read back once.
#pragma once

#include <array>
#include <cstdint>

#include "core/model_file_image.h"
#include "core/model_file_status.h"
#include "ui/window_calls.h" // SaveUndoSnapshot

// The buffer takes the longest image the store can make, and one byte more that stays 0.
inline constexpr int kUndoImageMaxBytes = kMaxModelImageBytes;
inline constexpr int kUndoBufferBytes = kUndoImageMaxBytes + 1;

// Byte 0 = 0: no snapshot; otherwise the image starts with "TMOD" at byte 0.
extern std::array<uint8_t, kUndoBufferBytes> UndoBuffer;
// Preview angles x, y, z, view elevation, view azimuth, display mode at the snapshot.
extern std::array<int16_t, 6> UndoView;
extern int16_t UndoModelShown; // 1 = the model window was visible at the snapshot

// Reads the snapshot back once and empties it (nothing when none is held).
FileStatus LoadUndoSnapshot();
bool HasUndoSnapshot();

// The two halves that SaveModelFile and LoadModelFile run in undo mode.
void TakeUndoImage();
FileStatus ApplyUndoImage();
