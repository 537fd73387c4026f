// The LHA writer's building blocks: the -lh5- compressor and the level-2 entry
// encoder. The archive layer uses them; tests use them to build archives of any
// shape.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::lha {

// Huffman code lengths of at most 16 bits for the symbols with a count (0 for the others, and
// for all when fewer than two symbols are used: such a table is written as its one symbol).
std::vector<uint8_t> CodeLengths(const std::vector<uint32_t> &freq);

// -lh5-: LZSS over an 8 KiB window (matches of 3..256) with static Huffman
// blocks.
QByteArray CompressLh5(const QByteArray &data);

// One archive entry, header and data, as it is written.
struct RawEntry {
  QByteArray name;      // file name bytes (Shift JIS)
  QByteArray dirName;   // folder part bytes, 0xFF-separated; empty writes no
                        // folder header
  QByteArray data;      // original data
  uint32_t mtime = 0;   // Unix time
  char os = 'w';        // system the archive claims to come from
  bool compress = true; // try -lh5-; -lh0- is kept when it is not smaller
  std::vector<std::pair<uint8_t, QByteArray>> extraHeaders; // further extended headers
  int dataCrcOverride = -1; // >= 0 writes this CRC instead of the real one
};
QByteArray EncodeEntry(const RawEntry &entry);
// The byte that ends an archive.
inline constexpr char kEndOfArchive = '\0';

} // namespace platform::lha
