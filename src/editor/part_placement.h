// Where a solid goes when it becomes a part of the model.
#pragma once

#include <cstdint>

// Puts the solid selected in the solid list into the model as a part (or selects its part).
// fromEnter: the form used by Enter in the name dialog and by the copy command (a new part at
// a y that steps down by part number, the model window shown); otherwise the form of the name
// dialog's button (a new part at (160, 160, 0)).
void PlaceSelectedSolid(bool fromEnter);

// y of a new part placed by part number: 160 - 12 * part, kept inside the part table's range
// (+-790) and so that the solid's own corners stay inside the model frame (+-760).
int16_t SteppedPartY(int slot, int part);
