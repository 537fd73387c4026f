/*
 * Cuts an image to the wanted size from its top-left corner and hands it to WriteImageWhole as a
 * JPEG.
 */
#include "platform/jpeg.h"

#include <algorithm>

#include "platform/whole_file.h"

namespace platform {

bool SaveJpeg(const QImage &image, const QString &path, int quality, int width, int height,
              const QString &modeOf) {
  if (image.isNull() || path.isEmpty())
    return false;
  QImage part = image;
  // A size beyond the image is capped: 1000 x 300 of an 800 x 600 image gives 800 x 300.
  if (width > 0 && height > 0 && (width < image.width() || height < image.height()))
    part = image.copy(0, 0, std::min(width, image.width()), std::min(height, image.height()));
  // JPEG holds no transparency, hence the format without alpha.
  return WriteImageWhole(path, part.convertToFormat(QImage::Format_RGB32), "jpeg",
                         std::clamp(quality, 0, 100), modeOf);
}

} // namespace platform
