#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

// Runs iconv over the whole input; on an unconvertible sequence, writes the replacement
// bytes and skips one input unit (unitSize bytes) so conversion always completes.
QByteArray Convert(const char *to, const char *from, const QByteArray &in, const QByteArray &repl,
                   size_t unitSize) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return {};
  QByteArray out;
  std::vector<char> buf(4096);
  char *inPtr = const_cast<char *>(in.constData());
  size_t inLeft = static_cast<size_t>(in.size());
  while (inLeft > 0) {
    char *outPtr = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG)
        continue;
      // EILSEQ or EINVAL: replace and skip.
      out.append(repl);
      const size_t skip = std::min(unitSize, inLeft);
      inPtr += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

} // namespace

QByteArray ToSjis(const QString &text) {
  // Feed UTF-32 so one unconvertible character skips exactly one unit.
  const QList<uint> ucs4 = text.toUcs4();
  QByteArray in(reinterpret_cast<const char *>(ucs4.constData()),
                static_cast<qsizetype>(ucs4.size() * sizeof(uint)));
  return Convert("CP932", "UTF-32LE", in, QByteArray("?"), 4);
}

QString FromSjis(const QByteArray &bytes) {
  const QByteArray utf8 = Convert("UTF-8", "CP932", bytes, QByteArray("\xEF\xBF\xBD"), 1);
  return QString::fromUtf8(utf8);
}

} // namespace platform
