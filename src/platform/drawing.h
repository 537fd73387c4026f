// The page record: what was drawn on a picture, step by step, as plain values. The drawing
// surfaces keep it beside their pixels, and the printers that draw a page as lines and text
// read it in place of the pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <vector>

namespace platform {

// What was drawn on a picture, step by step in the picture's pixels, for a printer that draws
// a page as lines and text in place of its pixels. Colours are red + 256 green + 65536 blue.
struct DrawnItem {
  enum Kind {
    Polygon, // a polygon, filled (fill >= 0) and outlined in the pen colour (pen >= 0)
    Line,    // a line through the pixel centres from points[0] to points[1], penWidth pixels wide
    Text,    // text with its left end on the base line at points[0]
    Pixels,  // a run of pixels: rect, filled with fill
    Picture, // picture stretched onto rect
    // picture placed by the affine map `placed` (from its pixels, pixel (i, j) covering
    // [i, i + 1] x [j, j + 1], onto the page's, pixel (x, y) covering [x, x + 1] x [y, y + 1]),
    // each pixel drawn whole, its pure black pixels left out (what lies under them shows: the
    // colour fill, or none when -1)
    MappedPicture,
    // The steps after it, up to its EndClip, are clipped to the polygon points (with pen >= 0:
    // to its inside within the outline a pen of penWidth draws along it), or without points to
    // the pixels of rect. Clips nest: each clips within the clips around it.
    Clip,
    EndClip, // ends the innermost clip
  } kind = Polygon;
  std::vector<QPoint> points;
  int32_t fill = -1, pen = -1;
  int penWidth = 1;
  bool dotted = false;
  QRect rect;
  QString text;
  QFont font;
  QImage picture;
  QTransform placed;
};
struct Drawing {
  std::vector<DrawnItem> items;
};

} // namespace platform
