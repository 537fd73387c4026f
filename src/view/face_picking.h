// Which face of the model lies under a point of the model view.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

#include "view/view_state.h"

// The face id (solid slot * 256 + face number) of the front-most face whose pick polygon, as the
// last drawing recorded it in ModelPickPolys, holds the pixel (x, y) of Model.medit; -1 when none
// does. Where the faces were painted far to near, a later polygon lies in front of an earlier one,
// so a later hit replaces an earlier one. Where the depth buffer decided what is seen
// (ModelPickDepths holds a plane for every polygon), the hit nearest the eye at that pixel wins,
// the earlier one of equal depth, as the depth buffer keeps the pixel of the face drawn first.
int PickModelFace(const int16_t &x, const int16_t &y);

// A pick polygon with its corners and its face id.
struct PickPolygon {
  int code = -1;
  std::vector<QPoint> corners;
};
// The pick polygons that name a face and have corners, as the last drawing recorded them in
// ModelPickPolys, in its order, read as PickModelFace reads the list.
std::vector<PickPolygon> PickPolygons();

// The depth plane over the picture of a face drawn at `corners` (pixels) with the view depths
// `depths`: through its first corner and the two that span the largest triangle with it; level
// at their mean depth when the face shows no area.
PickDepthPlane MakePickDepthPlane(const QPoint *corners, const int16_t *depths, int count);
