// The drawing of the model window's 3-D view: sky and ground, the work frame, the shadow, the model
// in painter's order, the balance square, the cross-section mark, the front frame faces and the
// coordinate labels, all from the model store.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/window_calls.h" // DrawModelView
#include "view/view_state.h"

class DrawTarget;

// 1 disables the model window and its four angle buttons, 0 enables them; any other value does
// nothing.
void LockModelWindow(int16_t state);

// Sets the fill style and fore colour of the model view's picture for display mode `mode`: 0 hollow
// in the outline pen, 1 and 2 solid with a dark green pen; any other mode leaves them.
void SetModelViewPen(DrawTarget *picture, int mode);

// Places every part of PartsTable into `faces` and `order` (the drawing passes ViewFaces and
// PartSolidOrder; up to four runs, until no joined part fails), sets OutOfFrame and moves joined
// parts to their parent's position. A part whose solid, rows and parent are those of its last
// placement keeps the faces it was given then (see part_placement.h). Returns whether any part row
// holds a solid.
bool PlaceModelParts(FaceList &faces, std::vector<int16_t> &order);
