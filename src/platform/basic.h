// The numeric and text rules the program's arithmetic relies on.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// Degrees to radians as the program has always converted them (3.141592 / 180).
inline constexpr double kDegreeFactor = 0.01745328888888889;
// Radians back to degrees, the inverse the program uses after an arc tangent.
inline constexpr double kRadianFactor = 180.0 / 3.141592;

// Rounds to the nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long RoundHalfEven(double v);
// The same as an int, for positions in pixels and twips.
inline int RoundToInt(double v) { return static_cast<int>(RoundHalfEven(v)); }
// Rounds down, towards minus infinity (the program's Int()).
long long Int(double v);

// Rounded conversion to 16 bits; nullopt when the value does not fit.
std::optional<int16_t> ToInt16(double v);
// Rounded conversion to 16 bits for values known to fit; an out-of-range value is clamped
// and counted as an error in Int16Overflows() so tests can see it happen.
int16_t ToInt16Checked(double v);
int Int16Overflows();

// A 16-bit value read back as unsigned (colours are kept that way).
inline int AsUnsigned16(int16_t v) { return static_cast<uint16_t>(v); }
// An int in 0..65535 stored as a signed 16-bit value (values above 32767 become value - 65536).
inline int16_t FromUnsigned16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Numbers as text: a leading blank when not negative, shortest decimal form, no zero before
// the decimal point below 1 (3 -> " 3", -3 -> "-3", 0.5 -> " .5").
QString NumText(double v);      // double precision: up to 15 significant digits
QString NumTextSingle(float v); // single precision: up to 7 significant digits
QString NumText(long long v);
inline QString NumText(int v) { return NumText(static_cast<long long>(v)); }

// Full-width letters, digits, signs and the full-width blank as their half-width forms; other
// characters stay as they are.
QString ToHalfWidth(const QString &text);
// The number a text starts with, as the program's BASIC reads it: blanks, tabs and line feeds
// are skipped wherever they stand (" 3 0" is 30); reading stops at the first character that
// cannot belong to the number ("12ab" is 12); a fraction and an exponent ("1e3", "2D2"); "&H"
// starts a hexadecimal and "&O" an octal number ("&H50" is 80); a text without a number gives 0.
double Val(const QString &text);

// Single-precision sine and cosine of whole degrees, as the program holds them.
float SinDeg(double degrees);
float CosDeg(double degrees);

} // namespace platform
