#include "platform/basic.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {
int g_int16Overflows = 0;

QString Shorten(double v, int digits) {
  if (v == 0.0) return QStringLiteral(" 0");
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
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  bool negative = s.startsWith(QLatin1Char('-'));
  if (negative) s.remove(0, 1);
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + s + exponent;
}
}  // namespace

long long RoundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which the program never changes from
  // round-to-nearest-even.
  return static_cast<long long>(std::nearbyint(v));
}

long long Int(double v) { return static_cast<long long>(std::floor(v)); }

std::optional<int16_t> ToInt16(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
    return std::nullopt;
  return static_cast<int16_t>(r);
}

int16_t ToInt16Checked(double v) {
  if (auto r = ToInt16(v)) return *r;
  ++g_int16Overflows;
  if (!std::isfinite(v)) return 0;
  return v < 0 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
}

int Int16Overflows() { return g_int16Overflows; }

QString NumText(double v) { return Shorten(v, 15); }
QString NumTextSingle(float v) { return Shorten(static_cast<double>(v), 7); }
QString NumText(long long v) {
  return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

double Val(const QString& text) {
  QString t;
  for (QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) t += c;
  if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
      t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
    const bool hex = t[1].toUpper() == QLatin1Char('H');
    double v = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
      const int d = QStringLiteral("0123456789ABCDEF").indexOf(t[i].toUpper());
      if (d < 0 || d >= (hex ? 16 : 8)) break;
      v = v * (hex ? 16 : 8) + d;
    }
    return v;
  }
  // The longest prefix of the form [sign] digits [. digits] [E [sign] digits].
  qsizetype i = 0;
  auto digits = [&] {
    const qsizetype from = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
    return i - from;
  };
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  qsizetype mantissa = digits();
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return 0;
  qsizetype end = i;
  if (i < t.size() && (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
    ++i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    if (digits() > 0) end = i;
  }
  QString number = t.left(end);
  number.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
  bool ok = false;
  const double v = number.toDouble(&ok);
  if (ok) return v;
  // Beyond the double range: too small is 0, too large as large as it gets, with its sign.
  if (number.contains(QLatin1String("e-"), Qt::CaseInsensitive)) return 0;
  return number.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                             : std::numeric_limits<double>::infinity();
}

QString ToHalfWidth(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
      c = QChar(static_cast<char16_t>(c.unicode() - 0xFEE0));
    else if (c.unicode() == 0x3000)
      c = QLatin1Char(' ');
  }
  return out;
}

float SinDeg(double degrees) {
  return static_cast<float>(std::sin(degrees * kDegreeFactor));
}
float CosDeg(double degrees) {
  return static_cast<float>(std::cos(degrees * kDegreeFactor));
}

}  // namespace platform
