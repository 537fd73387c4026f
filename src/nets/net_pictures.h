// The net pictures: the smoothing of a printed net's page.
#pragma once

namespace platform {
class Surface;
}

// Smooths the pixels of the box (x0, y0)..(x1, y1) of `page`, leaving those left of sx and at or
// above sy (the caption corner) as they are.
void SmoothPicture(platform::Surface &page, int x0, int y0, int x1, int y1, int sx, int sy);
