#include "platform/jpeg.h"

#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>

#include "platform/files.h"

namespace platform {

bool SaveJpeg(const QImage& image, const QString& path, int quality, int width, int height) {
  if (image.isNull() || path.isEmpty()) return false;
  QImage part = image;
  if (width > 0 && height > 0 && (width < image.width() || height < image.height()))
    part = image.copy(0, 0, std::min(width, image.width()), std::min(height, image.height()));
  QSaveFile file(RealPath(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "jpeg");
  writer.setQuality(std::clamp(quality, 0, 100));
  if (!writer.write(part.convertToFormat(QImage::Format_RGB32))) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace platform
