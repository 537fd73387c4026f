// The model view drawn for a package's thumbnail.
#pragma once

#include <QImage>

// Narrows the model window to the thumbnail's width (its size rule has the last word), draws the
// view as faces with patterns, takes the view picture, and puts the window, the display mode and
// the view back.
QImage DrawThumbnailPicture();
