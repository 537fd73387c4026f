// Placing one face into the net: its drawing style, the overlap test against the faces
// placed before it, its outline on the net picture or in the DXF file, and the containment
// test of the finished net.
#pragma once

#include <cstdint>

// Sets the net picture's fill and line colour and StrongFoldColour for face `face` of slot 0;
// in modes 1 and 2 draws its pattern into the scratch picture. Returns whether a pattern was
// drawn.
bool SetNetFaceStyle(int face, int mode);
// Places the face that starts at element `start` of NetCoords (already turned and moved).
// Returns -1 when it crosses a face placed before it, else 0.
int PlaceFace(int mode, bool patternDrawn, int start);
// Sets NetOverlap to 255 when a corner of a face that is not four-cornered lies inside a
// four-cornered face.
void TestNetContainment();
// Empties the segment and corner lists for a new net.
void ResetPlacementLists();

// Whether the unfolding writes DXF lines instead of drawing (the net DXF export, mode 2,
// batch drawing).
bool WritingNetDxf(int mode);
// Output coordinates of a net point: NetOrigin + v * NetScale, in single precision.
float NetOutputX(int x);
float NetOutputY(int y);
// Widens NetBounds by an output point.
void WidenNetBounds(long long x, long long y);
