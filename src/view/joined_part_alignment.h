// The alignment of a joined part to the face of its parent that it is glued to.
#pragma once

#include "view/view_state.h"

// Fills the faces of joined part `part` in its parent's frame (before the parent's position is
// added); false when the part cannot be aligned (its parent's face is not found yet).
bool AlignJoinedPartFaces(int part, FaceList &out);
