// Which face of the model lies under a point of the model view.
#pragma once

#include <cstdint>

// The face id (solid slot * 256 + face number) of the front-most face whose pick polygon, as the
// last drawing recorded it in ModelPickPolys, holds the pixel (x, y) of Model.medit; -1 when none
// does. The polygons stand in painting order, so a later hit replaces an earlier one.
int PickModelFace(const int16_t &x, const int16_t &y);
