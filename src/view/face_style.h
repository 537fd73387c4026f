// The face style: how the painting pass draws one face (fill, outline, width, line style), whether
// it is drawn at all, and whether it takes the pattern path.
#pragma once

#include <cstdint>

struct FaceStyle {
  int32_t fill = 0;
  int32_t outline = 0;
  int width = 1;
  int lineStyle = 0;
  bool culled = false;
  bool wide = false;
  bool pattern = false;
  bool withoutPattern = false;
  bool modelFace = false;
  int slot = 0; // the face's solid slot (CurrentSolid for the main window's solid)
  int face = 0; // the face number within its solid
};

// Decides the style of the face with id `faceId` (solid slot * 256 + face number for the model, the
// face number alone for the main window's solid); `back` is its facing. Erases a stale balance
// mark, sets FaceFillColour and puts the style on both pictures.
FaceStyle StyleFace(int32_t faceId, bool back);

// Fixed colours of the views.
inline constexpr int32_t kDefaultFaceColour = 190 | (205 << 8) | (205 << 16);
inline constexpr int32_t kPlainOutline = 10;
