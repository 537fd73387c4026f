// Unfolding every part of the model once, without drawing, to learn the size of each net and the
// one scale at which all nets fit the net page; during print runs also the free spot at each net's
// top-left corner.
#pragma once

#include <QPoint>
#include <cstdint>

namespace platform {
class Surface;
}

// The Escape presses the batch counts are BatchAbortCount (view/view_state.h), which the print
// menu's browse loop and the renderer count as well.

// Measures every part: PartNetExtents (as sizes), PartCaptionSpot, CommonNetScale, UnfoldFailed.
// Escape pressed twice stops it at once with BatchAbortCount = 1.
void PrepareAllNets();

// The free spot at the page's top-left corner: a point just inside the lower right corner of the
// largest free box (boxes from 40 x 50, growing by 10 x 17, at most 11 tested), or (0, 0) when the
// first box is not free. A box is free when its sampled pixels are all white.
QPoint FindCaptionSpot(const platform::Surface &page);
