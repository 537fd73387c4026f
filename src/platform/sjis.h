// Shift JIS (code page 932) to and from QString, as all of the program's files hold text.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Converts to code page 932; characters CP932 cannot hold become '?'.
QByteArray ToSjis(const QString &text);
// Converts from code page 932; undecodable bytes become U+FFFD.
QString FromSjis(const QByteArray &bytes);
// True for a byte that starts a two-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool IsSjisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace platform
