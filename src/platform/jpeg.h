// Saving a picture as a JPEG file at a given quality: what the program's JPEG
// writer did with the contents of a device context.
#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Saves the top-left width x height pixels of the image (the whole image when
// width or height is 0 or more than it has) as a JPEG of quality 0..100.
// Written under a temporary name beside the target and renamed over it; false
// when nothing was written. `modeOf` as for WholeFile.
bool SaveJpeg(const QImage &image, const QString &path, int quality, int width = 0, int height = 0,
              const QString &modeOf = QString());

} // namespace platform
