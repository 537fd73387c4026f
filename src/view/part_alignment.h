// Seating a joined part on its parent's face: the part's own joint face is laid onto the parent's
// joint face, shifted by the two joint offsets and turned by the joint angle, and every vertex of
// the part is expressed in the parent's frame. A pending screen drag of the part becomes new joint
// offsets here.
#pragma once

#include <cstdint>

#include "core/model_store.h"
#include "view/part_vertex_table.h"

// The pending screen drag of each joined part (x to the right, y upwards), left by MovePart and
// consumed by the part's next alignment.
extern CheckedArray<int16_t, kSolidSlots> JoinOffsetX;
extern CheckedArray<int16_t, kSolidSlots> JoinOffsetY;

// Aligns the part of solid `ownSlotLess1` + 1, glued by its face `ownFace` onto face `parentFace`
// of the part of solid `parentSlot`, with joint offsets `offset13`, `offset14` and joint angle
// `angle` (degrees); `part` is the part's index. On success the aligned vertices are in VertexList
// from element 0 (triples, the first corner of every face after the first marked +-15000 on x,
// 30583 after the last) and in the solid's column of PartVertexTable, and PointListPos is on the
// end mark. PointListPos = -9999 when the part cannot be aligned: the parent's face is not yet
// aligned, a face number is beyond its solid, or a joint face is degenerate (collinear first
// corners); nothing is then written to PartVertexTable and a pending drag stays pending.
// The arguments are copies the caller made; the routine does not change them.
void AlignJoinedPart(int16_t &parentSlot, int16_t &parentFace, int16_t &ownSlotLess1,
                     int16_t &ownFace, int16_t &offset13, int16_t &offset14, int16_t &angle,
                     int16_t &part);

// The first part 0..198 whose solid slot is `slot`, or 199 (a part row that holds nothing) when
// there is none.
int PartOfSolid(int slot);
