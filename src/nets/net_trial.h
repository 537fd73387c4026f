// The trial net the name dialog lays out for a new solid: the faces flattened one by one from the
// work slot and laid out without drawing, to tell early whether the solid can be unfolded.
#pragma once

#include <cstdint>

// An empty set of flattened faces, no overlap found yet.
void BeginNetTrial();
// Flattens the face listed at the start of the point list as piece `piece` (0 = the root); the
// piece's joint outline is emptied first, so no joint marks take part.
void FlattenTrialFace(int piece, int face);
// Lays the flattened pieces out (faces at or past `lastFace` spawn no neighbours) and reports
// whether the net came out without overlap.
bool UnfoldTrial(int16_t lastFace);
