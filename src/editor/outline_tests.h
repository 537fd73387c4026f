// Tests of a solid's outline that the shape editor runs before it accepts a shape: the running
// direction of a closed outline, crossing edges of a front cap, and edges too short.
#pragma once

#include <cstdint>

// -1 when the closed outline in DrawnOutline (x, y pairs, closing copy, 30583) does not run
// counter-clockwise on the y-down canvas (the order that has positive signed area in model
// coordinates with y up), else 0.
int16_t CheckOutlineClockwise();

// -1 when two edges of the front cap of the solid selected in the solid list cross or coincide
// (touching is accepted), else 0; the result is also left in ProcResult. No selection gives 0; a
// selected solid without a readable front cap gives -1.
int16_t OutlineSelfCrosses();
// The same test of the front cap of `slot`.
int16_t FrontCapSelfCrosses(int slot);

// Sets SizeCheckFlag = -1 when an edge of the front cap of `slot`, scaled by the whole number
// nearest to its size factor, is shorter than 12; leaves it unchanged otherwise. A zero-length edge
// ends the test as passed. With slot -9999 the caller has put the cap into VertexList as a face
// list with a closing copy and 30583. PointListPos and CurrentSolid are restored.
void CheckOutlineEdges(int slot);
inline constexpr int kPreparedOutline = -9999;
