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

QString ToHalfWidth(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
      c = QChar(static_cast<char16_t>(u - 0xFF01 + 0x21));
    else if (u == 0x3000)
      c = QLatin1Char(' ');
  }
  return out;
}

double LeadingNumber(const QString& text) {
  QString t;
  for (const QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
        c != QLatin1Char('\r'))
      t.append(c);
  int i = 0;
  const int n = static_cast<int>(t.size());
  if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  const int digitsFrom = i;
  while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) ++i;
  if (i < n && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) ++i;
  }
  if (i == digitsFrom || (i == digitsFrom + 1 && t[digitsFrom] == QLatin1Char('.'))) return 0;
  // An exponent: "1e3" is 1000, "2D2" 200.
  int end = i;
  if (i < n && QStringLiteral("eEdD").contains(t[i])) {
    int j = i + 1;
    if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) ++j;
    const int expFrom = j;
    while (j < n && t[j] >= QLatin1Char('0') && t[j] <= QLatin1Char('9')) ++j;
    if (j > expFrom) end = j;
  }
  QString number = t.left(end);
  if (end > i) number[i] = QLatin1Char('e');
  bool ok = false;
  const double v = number.toDouble(&ok);
  return ok ? v : 0;
}

float SinDeg(double degrees) {
  return static_cast<float>(std::sin(degrees * kDegreeFactor));
}
float CosDeg(double degrees) {
  return static_cast<float>(std::cos(degrees * kDegreeFactor));
}

}  // namespace platform
