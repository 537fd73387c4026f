// Integer plane geometry shared by the editor, the picking code, the unfolder, the pattern tools
// and the renderers. The plane is taken with y growing downwards (screen convention) unless a
// routine says otherwise; angles are degrees, radians become degrees with 180 / 3.141592.
#pragma once

#include <cstdint>

// Results of SegmentsCross.
inline constexpr int16_t kSegmentsApart = 0;
inline constexpr int16_t kSegmentsCross = -1; // crossing, or overlapping on one axis line
inline constexpr int16_t kSegmentsSame = -2;  // the same segment (either direction)
inline constexpr int16_t kSegmentsTouch = -3; // a shared end point, or one slanted line

// Whether segment P1P2 and segment P3P4 meet. Any coordinate of magnitude 9001 or more gives 0.
int16_t SegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// Direction of (x2 - x1, y2 - y1) in degrees, 0 <= angle < 360, counter-clockwise as seen on a
// y-down plane (0 = +x, 90 = -y, 180 = -x, 270 = +y); a zero vector gives 90.
float DirectionAngle(int x1, int y1, int x2, int y2);

// Minus the sum of the whole-degree turns that the polygon in WorkList (x, y pairs from 0, 30583
// after the last) sweeps around (px, py): 0 outside, +-360 inside (a point on an edge may give
// either). Sets NearCorner.
int16_t WindingAngle(int px, int py);

// Direction, counter-clockwise on a y-up plane and rounded to whole degrees (360 possible), of the
// first edge of the face list at VertexList[0].
int16_t FirstEdgeAngle();

// The turning value of corner B between A and C (180 + the signed turn, a short-edged corner
// counting as a right turn); shared by the facing and winding tests.
double CornerValue(int ax, int ay, int bx, int by, int cx, int cy);

// Whether the corner values of n corners sum to those of a polygon that runs counter-clockwise on a
// y-down plane (180 n - 360, within 10).
inline bool CornerSumIsCounterClockwise(double sum, int n) {
  const double d = sum - (180.0 * n - 360.0);
  return d <= 10.0 && d >= -10.0;
}

// A corner of a polygon on the plane.
struct PlaneCorner {
  int x, y;
};

// CornerSumIsCounterClockwise of the sum of the corner values of corners (p[j], p[j + 1],
// p[j + 2]) for j < n, where the point after the last of the count points is p[1]; 0 < n < count.
bool CornerRunIsCounterClockwise(const PlaneCorner *p, int count, int n);

// Facing of the projected polygons in ScreenX/ScreenY from PointListPos: PolyWinding is refilled
// with one entry per polygon in list order (-1 counter-clockwise on the screen, +1 otherwise). The
// model view's routine closes polygons that lack their closing copy; the preview's relies on the
// closing copy. Both return the last entry written.
double CalcPolygonWindings();
double CalcPreviewPolygonWindings();
