// The model window's printing extras: the view, the sheet of eyes and the joint sheet, each a
// single page at the size chosen in the print-size dialog.
#pragma once

#include <QImage>

// How much of the largest size that fits the page a picture takes at 100 %.
inline constexpr double kViewPageFactor = 0.5;   // the view and the eyes
inline constexpr double kJointPageFactor = 0.93; // the joint sheet

// Prints the top-left widthPx x heightPx pixels of `picture` as one page of the current printer:
// at the top-left corner of the printable area, scaled to fit it, then by `factor` and by the
// print-size dialog's scale (CommonNetScale). A new print output, so a PDF printer writes a file
// of its own, or none when the page fails. On a printer failure the document is dropped, message
// 4000 is shown and the result is false; when the user declines the PDF printer's file the result
// is false too, guide 12 is shown and nothing else (platform::PrintOutputCancelled tells).
bool PrintPicturePage(const QImage &picture, int widthPx, int heightPx, double factor);
