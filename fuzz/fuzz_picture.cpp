// Pictures (BMP, JPEG and whatever else a package may hold under a picture's name), loaded as
// the pattern and library code loads them.
#include <QImage>

#include "fuzz_support.h"
#include "platform/picture.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("input.bmp"));
  const QImage picture = platform::LoadPicture(path);
  if (picture.isNull())
    return 0;
  // A picture that loads is saved as a BMP and loads again with the same pixels.
  const QString back = fuzz::Scratch() + QStringLiteral("/back.bmp");
  Require(platform::SavePictureBmp(picture, back), "a loaded picture is saved as a BMP");
  Require(platform::LoadPicture(back) == picture, "the saved BMP loads with the same pixels");
  return 0;
}
