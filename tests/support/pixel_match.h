// Pictures compared within a pixel: what a drawing rendered one way has where another has it.
#pragma once

#include <QImage>
#include <cstdlib>

namespace testsupport {

// The pixels of `a` that `b` has at no place within one pixel of theirs, within 40 levels in
// each channel; with `skipWhite` the white pixels of `a` are not looked for, nor those that
// `skipped` has set (a red channel other than 0).
inline int Unmatched(const QImage &a, const QImage &b, bool skipWhite = false,
                     const QImage &skipped = QImage()) {
  const auto near = [](QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) <= 40 && std::abs(qGreen(p) - qGreen(q)) <= 40 &&
           std::abs(qBlue(p) - qBlue(q)) <= 40;
  };
  int missing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (skipWhite && (a.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
        continue;
      if (!skipped.isNull() && qRed(skipped.pixel(x, y)) != 0)
        continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx)
          found = b.valid(x + dx, y + dy) && near(a.pixel(x, y), b.pixel(x + dx, y + dy));
      missing += !found;
    }
  return missing;
}

} // namespace testsupport
