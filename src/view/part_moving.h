// Moving the selected part by a step given on the screen, and selecting the base parts in turn.
#pragma once

#include <cstdint>

// Moves the selected part by dx to the right and dy downwards (pixels), scaled by 1.3 times the
// zoom divisor; mode 2 moves along the viewing direction by dy instead. A free part moves in model
// space along the directions the user sees (each coordinate held within +-790); a joined part's
// step is left pending for its next alignment, which slides it along its parent's face. On return
// dx and dy hold the step applied (scaled; for a free part, in model axes).
void MovePart(int16_t &dx, int16_t &dy, int16_t &mode);

// Selects the next free part that carries other parts (a base part), in ascending part order and
// round again after the highest; none leaves no part selected. Shows guide 63 and redraws.
void SelectNextBasePart();
// The same search from a cursor of the caller's own (the model view's right click keeps one).
void SelectNextBasePartFrom(int16_t &cursor);
