#include "platform/basic.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {
int g_int16Overflows = 0;

QString Shorten(double v, int digits) {
  if (v == 0.0)
    return QStringLiteral(" 0");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, v);
  QString s = QString::fromLatin1(buf);
  // Split off an exponent, if any, and tidy the mantissa.
  QString exponent;
  const qsizetype e = s.indexOf(QLatin1Char('E'));
  if (e >= 0) {
    exponent = s.mid(e);
    s = s.left(e);
    // E+05 -> E+05 is what the program shows for large values; keep two digits at least.
  }
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0')))
      s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
      s.chop(1);
  }
  bool negative = s.startsWith(QLatin1Char('-'));
  if (negative)
    s.remove(0, 1);
  if (s.startsWith(QLatin1String("0.")))
    s.remove(0, 1);
  return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + s + exponent;
}
} // namespace

long long RoundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which the program never changes from
  // round-to-nearest-even.
  return static_cast<long long>(std::nearbyint(v));
}

long long Int(double v) { return static_cast<long long>(std::floor(v)); }

std::optional<int16_t> ToInt16(double v) {
  if (!std::isfinite(v))
    return std::nullopt;
  const double r = std::nearbyint(v);
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
    return std::nullopt;
  return static_cast<int16_t>(r);
}

int16_t ToInt16Checked(double v) {
  if (auto r = ToInt16(v))
    return *r;
  ++g_int16Overflows;
  if (!std::isfinite(v))
    return 0;
  return v < 0 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
}

int Int16Overflows() { return g_int16Overflows; }

QString NumText(double v) { return Shorten(v, 15); }
QString NumTextSingle(float v) { return Shorten(static_cast<double>(v), 7); }
QString NumText(long long v) {
  return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

QString ToHalfWidth(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
      c = QChar(static_cast<char16_t>(u - 0xFF01 + 0x21));
    else if (u == 0x3000)
      c = QLatin1Char(' ');
  }
  return out;
}

namespace {

// Digits of a number in the given base; stops at the first other character.
double ReadDigits(const QString &s, qsizetype &i, int base) {
  double v = 0;
  for (; i < s.size(); ++i) {
    const char16_t u = s[i].toUpper().unicode();
    const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
    if (d < 0 || d >= base)
      break;
    v = v * base + d;
  }
  return v;
}

// A hexadecimal or octal number takes the sign of a 16-bit value when it fits 16 bits and of a
// 32-bit one when it fits 32: "&HFFFF" is -1, "&H10000" 65536.
double SignedLiteral(double v) {
  if (v <= 0xFFFF)
    return v >= 0x8000 ? v - 65536 : v;
  if (v <= 4294967295.0)
    return v >= 2147483648.0 ? v - 4294967296.0 : v;
  return v;
}

} // namespace

double Val(const QString &text) {
  QString t;
  for (const QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
      t.append(c);
  qsizetype i = 0;
  if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
    const QChar kind = t[1].toUpper();
    if (kind == QLatin1Char('H') || kind == QLatin1Char('O')) {
      i = 2;
      return SignedLiteral(ReadDigits(t, i, kind == QLatin1Char('H') ? 16 : 8));
    }
  }
  // A decimal number: sign, digits, a fraction, an exponent ("1e3" is 1000, "2D2" 200).
  QString number;
  bool digits = false, point = false, exponent = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    const QChar upper = c.toUpper();
    if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
        (number.isEmpty() || number.endsWith(QLatin1Char('E')))) {
      number += c;
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      number += c;
      digits = true;
    } else if (c == QLatin1Char('.') && !point && !exponent) {
      number += c;
      point = true;
    } else if ((upper == QLatin1Char('E') || upper == QLatin1Char('D')) && digits && !exponent) {
      number += QLatin1Char('E');
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits)
    return 0;
  // An exponent without its digits counts for nothing: "5e" is 5, "1e+" 1.
  while (!number.back().isDigit() && number.back() != QLatin1Char('.'))
    number.chop(1);
  bool ok = false;
  const double v = number.toDouble(&ok);
  return ok ? v : 0;
}

float SinDeg(double degrees) { return static_cast<float>(std::sin(degrees * kDegreeFactor)); }
float CosDeg(double degrees) { return static_cast<float>(std::cos(degrees * kDegreeFactor)); }

} // namespace platform
