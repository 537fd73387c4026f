// The plane routines the unfolder measures and tests with: the direction of a vector on a
// y-down plane, the segment crossing test and the winding test of a point in a polygon.
#pragma once

#include <cstdint>
#include <vector>

// Direction of (x2 - x1, y2 - y1) in degrees, 0 <= a < 360, counter-clockwise with y pointing
// down (0 right, 90 up, 180 left, 270 down); 90 for a zero vector.
float NetDirectionAngle(int x1, int y1, int x2, int y2);

// 0 apart (or a coordinate of magnitude 9001 or more), -1 crossing or lying on each other,
// -2 the same segment, -3 touching at an end point or lying on one slanted line.
int NetSegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// Minus the summed change of the whole-degree direction from (px, py) to the polygon's
// corners: +-360 inside, 0 outside. nearCorner = 1 when the point is within 2 units of a
// corner in both coordinates.
int NetWindingAngle(const std::vector<int16_t>& xs, const std::vector<int16_t>& ys, int px,
                    int py, int& nearCorner);
