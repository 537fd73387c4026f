// The LHA archiver: model packages are LHA archives. Reading goes through
// liblhasa (every method real archives use); writing is our own: level-2
// headers, -lh5- compression (-lh0- when compressing does not help), names in
// Shift JIS without folder parts.
//
// Extraction is guarded: entries go into a fresh staging folder and are moved
// into the target only when the whole archive extracted with good CRCs. Folder
// parts of entry names are dropped. Refused outright: absolute names, "..",
// control characters, links and devices, more than kLhaMaxEntries entries or
// more than kLhaMaxTotalBytes in all.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int kLhaMaxEntries = 4096;
inline constexpr qint64 kLhaMaxTotalBytes = 256LL * 1024 * 1024;

// Status codes: 0 is success.
enum LhaCode : int {
  kLhaOk = 0,
  kLhaBadCommand = 0x8001,  // a command string the layer does not accept
  kLhaBadPath = 0x8002,     // a path with '"' or a control character, or a missing file
  kLhaCannotRead = 0x8003,  // the archive or a file to pack cannot be read
  kLhaCannotWrite = 0x8004, // the archive or an extracted file cannot be written
  kLhaNotArchive = 0x8005,  // no LHA entries, or a broken header or data stream
  kLhaCrcError = 0x8006,    // an entry's data does not match its CRC
  kLhaUnsafeEntry = 0x8007, // an entry name or type that is refused
  kLhaTooLarge = 0x8008,    // too many entries or too many bytes
  kLhaBadName = 0x8009,     // a file name that cannot be stored
};

struct LhaStatus {
  int code = kLhaOk;
  QString message;
  bool ok() const { return code == kLhaOk; }
};

struct LhaEntry {
  QString name;      // as stored (folder parts included), converted from Shift JIS
  QString method;    // "-lh5-", "-lh0-", "-lhd-", ...
  qint64 size = 0;   // original size
  qint64 packed = 0; // compressed size
  uint16_t crc = 0;
  int level = 0; // header level
  QDateTime time;
};

// Packs the files (stored under their names only, in the order given) into a
// new archive that replaces the old one only after it was written whole. `modeOf` as for
// WholeFile.
LhaStatus LhaPack(const QString &archive, const QStringList &files,
                  const QString &modeOf = QString());
// Packs every ordinary file of a folder (sorted by name), leaving out the archive itself and
// the names in leaveOut (case ignored).
LhaStatus LhaPackFolder(const QString &archive, const QString &folder,
                        const QStringList &leaveOut = {});
// Extracts every file of the archive into destFolder (see above). An entry
// whose name (its last part, case ignored) is one of refusedNames refuses the
// whole archive.
LhaStatus LhaExtract(const QString &archive, const QString &destFolder,
                     const QStringList &refusedNames = {});
// Lists the archive's entries.
LhaStatus LhaList(const QString &archive, std::vector<LhaEntry> &entries);
// Decodes every entry and checks its CRC.
LhaStatus LhaTest(const QString &archive);

// The archiver call of the program: commands "a" (pack), "e"/"x" (extract),
// "l"/"v" (list) and "t" (test) with the switches the program uses; paths as
// separate (quoted or bare) arguments, relative ones resolved against the
// working folder. Returns 0 on success; the output buffer receives a
// NUL-terminated message (a listing for "l") in Shift JIS.
int Unlha(const void *window, const QString &command, char *output, int size);

// CRC-16/ARC (reflected polynomial 0xA001, initial 0), as LHA uses for data and
// headers.
uint16_t LhaCrc16(const void *data, size_t size, uint16_t crc = 0);

} // namespace platform
