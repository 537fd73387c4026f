// What the model view needs of the solid geometry: the faces of one part as placed in the model. A
// free part's faces come from its solid's effective shape (caps twisted, size applied), listed face
// by face with each face closed by its first corner, turned by the part's angles and moved to its
// position; a joined part's faces come from the alignment to its parent, moved by the parent's
// position.
#pragma once

#include "view/view_state.h"

// The placed faces of free part `part` of solid `slot`: the first point of every face after the
// first is flagged kFaceStart. Runs the solid geometry (slot 0 becomes the solid's effective shape,
// CurrentSolid is left at 0). Returns true when a moved coordinate lies beyond +-760 (760 itself is
// inside).
bool PlaceFreePartFaces(int part, int slot, FaceList &out);

// The two halves of PlaceFreePartFaces. ListSolidShape lists the effective shape of solid `slot`
// as one pen list at the start of VertexList, ended (false, and nothing listed, for a slot out of
// range or a list too long). TurnListedPart turns and moves that list by the rows of part `part`
// into `out` and returns the frame test.
bool ListSolidShape(int slot);
bool TurnListedPart(int part, FaceList &out);

// The placed faces of joined part `p`: aligned to its parent's face (AlignJoinedPart), rows 1 to 3
// of the part set to its parent part's and the aligned list moved there, with the frame test in
// `outside`. False, with `out` empty, when the part cannot be aligned.
bool PlaceJoinedPartFaces(int p, FaceList &out, bool &outside);

// Moves an aligned list by (shiftX, shiftY, shiftZ) and reports a coordinate beyond +-760.
bool ShiftPlacedFaces(FaceList &list, int shiftX, int shiftY, int shiftZ);
