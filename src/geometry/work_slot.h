// Steps of the solid geometry that the editor's preview and name dialog take together.
#pragma once

#include <cstdint>
#include <vector>

// The inside test of a polygon (x, y pairs): +-360 when the point lies inside.
int WindingAngleOf(const std::vector<int16_t> &polygon, int px, int py);
// The effective shape (twisted, scaled) of `slot` in the work slot; CurrentSolid is left 0.
void PrepareSolidOf(int slot);
// Lists every face of the work slot as a pen list from the start of the point list, ended.
void ListWorkSlotOutline();
// Turns the listed outline by the given angles into the turned region of the point list.
void TurnListedOutline(int angleX, int angleY, int angleZ);
// Lists the corners of one face of the work slot from the start of the point list (x, y, z,
// vertex per corner, end mark); with negateY every corner's y is negated.
void ListWorkSlotFace(int face, bool negateY);
