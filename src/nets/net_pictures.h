// The net page as pictures: numbered BMP files (and JPEG files beside them when the BMP holds more
// than 24 bits a pixel), and the smoothing of a drawn net's jagged edges.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {
class Surface;
}

// NetOutputPath (the name chosen for the current job; empty = ask) and NetFileCounter (the number
// of the next file, from 1) are in core/app_state.h.

// Saves the net page as file NetFileCounter of the job, asking for the name on the first page.
// 0 = saved; -1 = cancelled, failed or the 99th file written (guide 12 or message 254 shown).
int16_t SaveNetImages();

// Smooths the pixels of x0..x1 x y0..y1 from the unsmoothed picture (a weighted mean of the pixel
// and its right, lower and diagonal neighbours), leaving those with
// x < sx and y <= sy; the main window's caption shows the progress.
void SmoothPicture(platform::Surface &picture, int x0, int y0, int x1, int y1, int sx, int sy);

// The picture file names of file `counter` for the chosen name: the name without its last four
// characters, the counter's digits and ".bmp" or ".jpg". Empty when the name is too short.
QString NetPictureName(const QString &chosen, int counter, const char *extension);
