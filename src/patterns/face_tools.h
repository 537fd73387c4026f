// The pattern tools for the face picked on the canvas: the pattern window with the face preview,
// and the painting window.
#pragma once

#include <cstdint>

// The values the face tools and a redraw read.
extern int16_t SkipPatterns; // 1 = no patterns are tiled

// Shows the face's template in the face preview and opens the pattern window for it.
void OpenPatternToolsForFace();
// Prepares the painting window's picture with the face's template and shows the window.
void OpenPaintingForFace();
// Hides the painting window when it is loaded (what is painted stays until it is reopened).
void HidePaintingWindow();
// Clears the faces marked in the pattern window.
void ClearFacePatternMarks();
