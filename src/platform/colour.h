// The program's colour value (red + 256 * green + 65536 * blue) and its parts.
#pragma once

#include <QColor>

namespace platform {

// Each part is taken modulo 256, as the toolkit's RGB function does.
constexpr int RGB(int r, int g, int b) { return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16); }
constexpr int RedOf(int colour) { return colour & 255; }
constexpr int GreenOf(int colour) { return (colour >> 8) & 255; }
constexpr int BlueOf(int colour) { return (colour >> 16) & 255; }

inline constexpr int kBlack = RGB(0, 0, 0);
inline constexpr int kWhite = RGB(255, 255, 255);

// Conversions to and from Qt's 0xAARRGGBB (alpha always opaque).
constexpr unsigned ToQRgb(int colour) {
  return 0xFF000000u | (unsigned(RedOf(colour)) << 16) | (unsigned(GreenOf(colour)) << 8) |
         unsigned(BlueOf(colour));
}
constexpr int FromQRgb(unsigned rgb) { return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
inline QColor ToQColor(int colour) { return QColor::fromRgb(ToQRgb(colour)); }

} // namespace platform
