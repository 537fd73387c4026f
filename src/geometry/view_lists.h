// The face engine's projected points and the per-polygon results that the facing tests and the
// depth sort hand to it. The lists grow with what is drawn; nothing here has a fixed capacity.
#pragma once

#include <cstdint>
#include <vector>

// Projected points, one entry per point: a polygon's first x carries +-5000 (5000 for 0), and
// 30583 in ScreenX follows the last point.
extern std::vector<int32_t> ScreenX, ScreenY;
extern std::vector<int16_t> ScreenZ;
// Facing of each projected polygon in list order: -1 counter-clockwise on the screen (faces
// away), +1 otherwise.
extern std::vector<int16_t> PolyWinding;
// Per polygon in painting order: its number before the depth sort (the face number for the
// main window's solid; slot * 256 + face for the model view).
extern std::vector<int32_t> ModelFaceIds;
