// Writing LHA archives: level-2 headers and the packing of files into a new
// archive.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

#include "platform/files.h"
#include "platform/lha.h"
#include "platform/lha_format.h"
#include "platform/sjis.h"
#include "platform/whole_file.h"

namespace platform {

// Table-driven CRC-16, low bit first, with no final inversion. Passing one call's result as crc to
// the next continues the sum over data that comes in pieces, and a size of 0 returns crc
// unchanged.
uint16_t LhaCrc16(const void *data, size_t size, uint16_t crc) {
  // Built once, on the first call: entry i is the CRC of the single byte i, so the loop below
  // takes a byte per step instead of a bit.
  static const auto table = [] {
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i);
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  const auto *p = static_cast<const uint8_t *>(data);
  for (size_t i = 0; i < size; ++i)
    crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ p[i]) & 0xFF]);
  return crc;
}

namespace lha {

namespace {
// Low byte first, as every number in the header is stored; bits above the low 16 are dropped.
void Put16(QByteArray &b, uint32_t v) {
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(QByteArray &b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// The size counts itself (2 bytes) and the type (1 byte) as well as the data, so a 5-byte name is
// written with size 8. Data must stay below 65533 bytes to fit the field.
void PutExtended(QByteArray &b, uint8_t type, const QByteArray &data) {
  Put16(b, static_cast<uint32_t>(data.size() + 3));
  b.append(static_cast<char>(type));
  b.append(data);
}
} // namespace

QByteArray EncodeEntry(const RawEntry &e) {
  QByteArray packed;
  const char *method = "-lh0-";
  if (e.compress && !e.data.isEmpty()) {
    // The packed form is kept only when strictly smaller: 100 bytes that pack to 100 or more are
    // stored as they are, under -lh0-.
    packed = CompressLh5(e.data);
    if (packed.size() < e.data.size())
      method = "-lh5-";
    else
      packed.clear();
  }
  if (qstrcmp(method, "-lh0-") == 0)
    packed = e.data;
  // The checksum covers the unpacked data, whichever method was chosen. A negative override means
  // it is computed here.
  const uint16_t dataCrc = e.dataCrcOverride >= 0
                               ? static_cast<uint16_t>(e.dataCrcOverride)
                               : LhaCrc16(e.data.constData(), size_t(e.data.size()));

  QByteArray h;
  Put16(h, 0); // header size, filled in below
  h.append(method, 5);
  Put32(h, static_cast<uint32_t>(packed.size()));
  Put32(h, static_cast<uint32_t>(e.data.size()));
  Put32(h, e.mtime);
  h.append(static_cast<char>(0x20)); // attribute: archive
  h.append(static_cast<char>(2));    // header level
  Put16(h, dataCrc);
  h.append(e.os);
  // Extended headers, each with its size first; the header CRC comes first so
  // its place is known, and a size of 0 ends them.
  const int crcAt = h.size() + 3; // after the size and type of the first header
  // The two CRC bytes must stay zero until the header CRC has been taken, because the sum runs
  // over them too.
  PutExtended(h, 0x00, QByteArray(2, '\0'));
  PutExtended(h, 0x01, e.name);
  if (!e.dirName.isEmpty())
    PutExtended(h, 0x02, e.dirName);
  for (const auto &[type, data] : e.extraHeaders)
    PutExtended(h, type, data);
  Put16(h, 0);
  // A header whose size ends in a zero byte would read as the end of the
  // archive: pad it.
  if ((h.size() & 0xFF) == 0)
    h.append('\0');
  // The size covers the whole header, padding included, but not the packed data. A 256-byte header
  // would start with a zero byte; padded to 257 it starts 01 01.
  h[0] = static_cast<char>(h.size() & 0xFF);
  h[1] = static_cast<char>((h.size() >> 8) & 0xFF);
  // Taken last, once the size is in place, since any later change to the header would make the sum
  // wrong.
  const uint16_t headerCrc = LhaCrc16(h.constData(), size_t(h.size()));
  h[crcAt] = static_cast<char>(headerCrc & 0xFF);
  h[crcAt + 1] = static_cast<char>(headerCrc >> 8);
  return h + packed;
}

} // namespace lha

namespace {

bool HasControl(const QString &s) {
  for (const QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      return true;
  return false;
}

} // namespace

// Builds the whole archive in memory and writes it once at the end, so a file that is refused or
// unreadable leaves an existing archive untouched. Only the last part of each path is stored.
LhaStatus LhaPack(const QString &archive, const QStringList &files, const QString &modeOf) {
  const QString target = RealPath(archive);
  QByteArray out;
  QStringList storedNames;
  for (const QString &file : files) {
    const QString real = RealPath(file);
    const QFileInfo info(real);
    const QString name = info.fileName();
    if (name.isEmpty() || HasControl(name) || name.contains(QLatin1Char('\\')))
      return {kLhaBadName, QStringLiteral("このファイル名は書庫に入れられません: ") + name};
    const QByteArray sjisName = ToSjis(name);
    // A name that does not survive the trip to Shift-JIS and back has characters the archive could
    // not give back.
    if (FromSjis(sjisName) != name)
      return {kLhaBadName, QStringLiteral("このファイル名は書庫に入れられません: ") + name};
    // Folders are not stored, so a/x.txt and b/X.TXT would collide when unpacked.
    for (const QString &s : storedNames)
      if (s.compare(name, Qt::CaseInsensitive) == 0)
        return {kLhaBadName, QStringLiteral("同じ名前のファイルが二つあります: ") + name};
    QFile f(real);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
      return {kLhaCannotRead, QStringLiteral("ファイルを読めません: ") + name};
    // The limit is checked before reading, with the new file counted at its unpacked size. Testing
    // that size alone first keeps the sum in the second test from overflowing.
    if (info.size() > kLhaMaxTotalBytes || out.size() + info.size() > kLhaMaxTotalBytes)
      return {kLhaTooLarge, QStringLiteral("書庫が大きすぎます")};
    lha::RawEntry e;
    e.name = sjisName;
    e.data = f.readAll();
    // Catches a failed read and a file whose size changed after it was looked up.
    if (e.data.size() != info.size())
      return {kLhaCannotRead, QStringLiteral("ファイルを読めません: ") + name};
    // Times before 1970 are stored as 0, since the field is unsigned.
    e.mtime = static_cast<uint32_t>(std::max<qint64>(0, info.lastModified().toSecsSinceEpoch()));
    out += lha::EncodeEntry(e);
    storedNames << name;
  }
  out.append(lha::kEndOfArchive);
  if (!WriteFileWhole(target, out, WholeFile::Links::kFollow, modeOf))
    return {kLhaCannotWrite, QStringLiteral("書庫を書けません: ") + archive};
  return {kLhaOk,
          QString::number(storedNames.size()) + QStringLiteral(" 個のファイルを書庫に入れました")};
}

LhaStatus LhaPackFolder(const QString &archive, const QString &folder,
                        const QStringList &leaveOut) {
  const QString real = RealPath(folder);
  if (!QFileInfo(real).isDir())
    return {kLhaBadPath, QStringLiteral("フォルダがありません: ") + folder};
  // The archive may lie in the folder being packed; its resolved path is kept so that an earlier
  // copy does not go into the new one.
  const QString self = QFileInfo(RealPath(archive)).absoluteFilePath();
  QStringList files;
  for (const QString &name : ListFiles(real + QStringLiteral("/*"))) {
    const QString path = real + QLatin1Char('/') + name;
    if (QFileInfo(path).absoluteFilePath() != self && !leaveOut.contains(name, Qt::CaseInsensitive))
      files << path;
  }
  return LhaPack(archive, files);
}

} // namespace platform
