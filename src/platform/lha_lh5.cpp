// The -lh5- compressor: LZSS with an 8 KiB window and matches of 3 to 256
// bytes, coded in blocks with three canonical Huffman tables (literals and
// lengths, offset bit counts, and the table that codes the first table's code
// lengths), codes at most 16 bits, MSB first.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <numeric>

#include "platform/lha_format.h"

namespace platform::lha {

namespace {

constexpr int kWindow = 8192;
constexpr int kMaxDistance = kWindow - 1;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kNC = 256 + kMaxMatch - kMinMatch + 1; // 510 literal/length codes
constexpr int kNP = 14;                              // offset bit counts 0..13
constexpr int kNT = 19;                              // code-length codes
constexpr int kCBit = 9, kPBit = 4, kTBit = 5;
constexpr int kMaxCodeLength = 16;
constexpr int kBlockTokens = 32768;
constexpr int kHashBits = 14;  // heads of the long key's chains
constexpr int kShortBits = 14; // slots of the three bytes' table
constexpr int kMaxChain = 256; // candidates tried on the long key's chain
constexpr int kLongKey = 7;    // bytes of the long key
constexpr int kLongLoad = 8;   // bytes read to take the long key
// The look one byte further for a longer match is left out for a match of kLazyLimit bytes or
// more, and walks only an eighth of the chain (kLazyChain) after one of kGoodMatch bytes or
// more: longer matches there are rare, and pictures with long runs spend most of their time
// there. (Every shipped picture packs a few bytes smaller with these than with a longer look.)
constexpr int kLazyLimit = 64;
constexpr int kGoodMatch = 8;
constexpr int kLazyChain = kMaxChain / 8;

// Bits are gathered in a 64-bit word and written out four bytes at a time once 32 or more are
// waiting (a call puts at most 28).
class BitWriter {
public:
  explicit BitWriter(size_t expected) : out_(std::max<size_t>(expected, 16)) {}
  void Put(int n, uint32_t v) {
    acc_ = (acc_ << n) | (v & ((uint64_t(1) << n) - 1));
    bits_ += n;
    if (bits_ < 32)
      return;
    bits_ -= 32;
    if (out_.size() - used_ < 4)
      out_.resize(out_.size() * 2);
    const uint32_t word = static_cast<uint32_t>(acc_ >> bits_);
    out_[used_] = static_cast<char>(word >> 24);
    out_[used_ + 1] = static_cast<char>(word >> 16);
    out_[used_ + 2] = static_cast<char>(word >> 8);
    out_[used_ + 3] = static_cast<char>(word);
    used_ += 4;
  }
  QByteArray Finish() {
    if (bits_ % 8)
      Put(8 - bits_ % 8, 0);
    QByteArray bytes(out_.data(), static_cast<qsizetype>(used_));
    while (bits_ > 0) {
      bits_ -= 8;
      bytes.append(static_cast<char>(acc_ >> bits_));
    }
    return bytes;
  }

private:
  std::vector<char> out_;
  size_t used_ = 0;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

struct Token {
  uint16_t code;   // literal byte, or 256 + length - 3
  uint16_t offset; // distance - 1 for a match
};

} // namespace

std::vector<uint8_t> CodeLengths(const std::vector<uint32_t> &freq) {
  const int n = static_cast<int>(freq.size());
  std::vector<uint8_t> len(n, 0);
  std::vector<int> used;
  for (int i = 0; i < n; ++i)
    if (freq[i])
      used.push_back(i);
  if (used.size() < 2)
    return len; // a single symbol is written as a table of its own

  // Plain Huffman tree to get the depth of every symbol, joining the two lightest nodes (of
  // equal weights the lower numbered) each time. The symbols are taken in order of weight, and
  // the joined nodes come out in order of weight too, so the lightest is always at the front of
  // one of the two queues; a symbol's number is below every joined node's.
  std::vector<int> leaves = used;
  std::sort(leaves.begin(), leaves.end(),
            [&](int a, int b) { return freq[a] != freq[b] ? freq[a] < freq[b] : a < b; });
  std::vector<uint64_t> weight(2 * n, 0);
  for (int s : used)
    weight[s] = freq[s];
  std::vector<int> parent(2 * n, -1);
  size_t leaf = 0;
  int joined = n, next = n;
  auto lightest = [&] {
    if (leaf < leaves.size() && (joined == next || weight[leaves[leaf]] <= weight[joined]))
      return leaves[leaf++];
    return joined++;
  };
  for (size_t left = used.size(); left > 1; --left) {
    const int a = lightest();
    const int b = lightest();
    parent[a] = parent[b] = next;
    weight[next++] = weight[a] + weight[b];
  }
  // A node is made after both its children, so its number is larger than theirs: going down
  // from the root, every parent's depth is known before its children's.
  std::vector<int> depth(next, 0);
  for (int id = next - 2; id >= 0; --id)
    if (parent[id] != -1)
      depth[id] = depth[parent[id]] + 1;
  std::array<int, 64> count{};
  for (int s : used)
    ++count[std::min(depth[s], 63)];
  // Fold deeper codes into the longest allowed length and restore the Kraft
  // sum.
  for (int d = kMaxCodeLength + 1; d < 64; ++d)
    count[kMaxCodeLength] += count[d], count[d] = 0;
  uint32_t kraft = 0;
  for (int d = 1; d <= kMaxCodeLength; ++d)
    kraft += uint32_t(count[d]) << (kMaxCodeLength - d);
  while (kraft > (1u << kMaxCodeLength)) {
    --count[kMaxCodeLength];
    for (int d = kMaxCodeLength - 1; d > 0; --d) {
      if (count[d]) {
        --count[d];
        count[d + 1] += 2;
        break;
      }
    }
    --kraft;
  }
  // The most frequent symbols get the shortest codes.
  std::sort(used.begin(), used.end(),
            [&](int a, int b) { return freq[a] != freq[b] ? freq[a] > freq[b] : a < b; });
  size_t k = 0;
  for (int d = 1; d <= kMaxCodeLength; ++d)
    for (int c = 0; c < count[d]; ++c)
      len[used[k++]] = static_cast<uint8_t>(d);
  return len;
}

namespace {

// Canonical codes: shorter codes first, equal lengths in symbol order.
std::vector<uint16_t> CanonicalCodes(const std::vector<uint8_t> &len) {
  std::array<int, kMaxCodeLength + 2> count{};
  for (uint8_t l : len)
    ++count[l];
  count[0] = 0;
  std::array<uint32_t, kMaxCodeLength + 2> next{};
  uint32_t code = 0;
  for (int bits = 1; bits <= kMaxCodeLength; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<uint16_t> codes(len.size(), 0);
  for (size_t s = 0; s < len.size(); ++s)
    if (len[s])
      codes[s] = static_cast<uint16_t>(next[len[s]]++);
  return codes;
}

int SingleSymbol(const std::vector<uint32_t> &freq) {
  int found = -1;
  for (int i = 0; i < static_cast<int>(freq.size()); ++i) {
    if (!freq[i])
      continue;
    if (found >= 0)
      return -2;
    found = i;
  }
  return found;
}

int BitLength(uint32_t v) { return static_cast<int>(std::bit_width(v)); }

// Writes the lengths of a small table (the code-length table or the offset
// table).
void WriteSmallTable(BitWriter &bw, const std::vector<uint8_t> &len, int nbit, int special) {
  int n = static_cast<int>(len.size());
  while (n > 0 && len[n - 1] == 0)
    --n;
  bw.Put(nbit, n);
  int i = 0;
  while (i < n) {
    const int k = len[i++];
    if (k <= 6)
      bw.Put(3, k);
    else
      bw.Put(k - 3, (1u << (k - 3)) - 2); // 111, then k-7 ones, then a zero
    if (i == special) {
      int zeros = 0;
      while (i < n && zeros < 3 && len[i] == 0)
        ++i, ++zeros;
      bw.Put(2, zeros);
    }
  }
}

void WriteBlock(BitWriter &bw, const Token *tok, int count) {
  std::vector<uint32_t> cFreq(kNC, 0), pFreq(kNP, 0);
  for (int i = 0; i < count; ++i) {
    ++cFreq[tok[i].code];
    if (tok[i].code >= 256)
      ++pFreq[BitLength(tok[i].offset)];
  }
  bw.Put(16, count);

  std::vector<uint8_t> cLen = CodeLengths(cFreq);
  std::vector<uint16_t> cCode = CanonicalCodes(cLen);
  const int cSingle = SingleSymbol(cFreq);
  if (cSingle >= 0) {
    bw.Put(kTBit, 0);
    bw.Put(kTBit, 0);
    bw.Put(kCBit, 0);
    bw.Put(kCBit, cSingle);
  } else {
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0)
      --n;
    // Code lengths are coded as k + 2, runs of zeros as the codes 0, 1 and 2.
    struct Item {
      int sym;
      int extraBits;
      int extra;
    };
    std::vector<Item> items;
    for (int i = 0; i < n;) {
      const int k = cLen[i++];
      if (k != 0) {
        items.push_back({k + 2, 0, 0});
        continue;
      }
      int run = 1;
      while (i < n && cLen[i] == 0)
        ++i, ++run;
      if (run <= 2) {
        for (int r = 0; r < run; ++r)
          items.push_back({0, 0, 0});
      } else if (run <= 18) {
        items.push_back({1, 4, run - 3});
      } else if (run == 19) {
        items.push_back({0, 0, 0});
        items.push_back({1, 4, 15});
      } else {
        items.push_back({2, kCBit, run - 20});
      }
    }
    std::vector<uint32_t> tFreq(kNT, 0);
    for (const Item &it : items)
      ++tFreq[it.sym];
    std::vector<uint8_t> tLen = CodeLengths(tFreq);
    std::vector<uint16_t> tCode = CanonicalCodes(tLen);
    const int tSingle = SingleSymbol(tFreq);
    if (tSingle >= 0) {
      bw.Put(kTBit, 0);
      bw.Put(kTBit, tSingle);
    } else {
      WriteSmallTable(bw, tLen, kTBit, 3);
    }
    bw.Put(kCBit, n);
    for (const Item &it : items) {
      bw.Put(tLen[it.sym], tCode[it.sym]);
      if (it.extraBits)
        bw.Put(it.extraBits, it.extra);
    }
  }

  std::vector<uint8_t> pLen = CodeLengths(pFreq);
  std::vector<uint16_t> pCode = CanonicalCodes(pLen);
  const int pSingle = SingleSymbol(pFreq);
  if (pSingle != -2) {
    bw.Put(kPBit, 0);
    bw.Put(kPBit, pSingle < 0 ? 0 : pSingle);
  } else {
    WriteSmallTable(bw, pLen, kPBit, -1);
  }

  for (int i = 0; i < count; ++i) {
    const Token &t = tok[i];
    bw.Put(cLen[t.code], cCode[t.code]);
    if (t.code < 256)
      continue;
    const int p = BitLength(t.offset);
    const int extra = std::max(p - 1, 0); // the offset's bits below its top one
    bw.Put(pLen[p] + extra, uint32_t(pCode[p]) << extra | (t.offset & ((1u << extra) - 1)));
  }
}

// Greedy matching with one step of lazy evaluation.
//
// Candidates come from chains by the first kLongKey bytes of each position, walked first, and
// from a table holding the last position of every three bytes, tried only when the chain found
// nothing as long as kLongKey. A picture repeats a few pixels a great many times, and a chain by
// three bytes would hold every position where one of them begins, most of which lead nowhere:
// the longer key leaves those out, so the same walk reaches further back and finds longer
// matches, and a shorter match is nearly always found at the last place its bytes were seen.
//
// A place is kept as a Slot, all ones for none: 16 bits for a file shorter than that (most files
// of a package), which halves the tables to clear and to hold in the cache.
template <typename Slot> class MatchFinder {
public:
  explicit MatchFinder(const QByteArray &data)
      : d_(reinterpret_cast<const uint8_t *>(data.constData())), n_(static_cast<int>(data.size())),
        longHead_(1 << kHashBits, Slot(-1)), longPrev_(kWindow, Slot(-1)),
        shortLast_(1 << kShortBits, Slot(-1)) {}

  // One position, as InsertRange(pos, pos + 1) puts it, taking the keys from the search at pos
  // where that came just before.
  void Insert(int pos) {
    if (pos != hashedAt_) {
      InsertRange(pos, pos + 1);
      return;
    }
    if (pos + kLongLoad <= n_) {
      longPrev_[pos & (kWindow - 1)] = longHead_[longHash_];
      longHead_[longHash_] = static_cast<Slot>(pos);
    }
    shortLast_[shortHash_] = static_cast<Slot>(pos);
  }
  // Puts the positions from `first` up to `last` (excluded) at the heads of their chains and in
  // the three bytes' table; a position too near the end for a match is left out, and one too
  // near it for the long key goes in the table only. With `dist`, the range ends a match at that
  // distance: every three bytes there but the last dist + 2 come again dist bytes further on,
  // inside the match, so only those last ones can be the last place of their bytes.
  void InsertRange(int first, int last, int dist = 0) {
    const int matchEnd = last;
    last = std::min(last, n_ - kMinMatch + 1);
    if (first >= last)
      return;
    const int longLast = std::min(last, n_ - kLongLoad + 1);
    for (int pos = first; pos < longLast; ++pos) {
      const uint32_t h = LongHash(pos);
      longPrev_[pos & (kWindow - 1)] = longHead_[h];
      longHead_[h] = static_cast<Slot>(pos);
    }
    for (int pos = dist > 0 ? std::max(first, matchEnd - 2 - dist) : first; pos < last; ++pos)
      shortLast_[ShortHash(pos)] = static_cast<Slot>(pos);
  }

  // The longest match at pos (length 0 when none of at least kMinMatch): of equally long ones
  // the nearest. The keys of pos are kept for its insertion.
  int Longest(int pos, int &distance, int chain = kMaxChain) {
    distance = 0;
    if (pos + kMinMatch > n_)
      return 0;
    const int limit = std::min(kMaxMatch, n_ - pos);
    int best = 0;
    const bool ahead = pos == aheadAt_;
    hashedAt_ = pos;
    shortHash_ = ahead ? aheadShort_ : ShortHash(pos);
    if (pos + kLongLoad <= n_)
      longHash_ = ahead ? aheadLong_ : LongHash(pos);
    // The tables are larger than the first cache: their entries for the next position are
    // fetched while this one is searched, the next search coming there after most literals
    // (and its keys kept for it).
    if (pos + 1 + kLongLoad <= n_) {
      aheadAt_ = pos + 1;
      aheadLong_ = LongHash(pos + 1);
      aheadShort_ = ShortHash(pos + 1);
      __builtin_prefetch(&longHead_[aheadLong_]);
      __builtin_prefetch(&shortLast_[aheadShort_]);
    }
    const int shortCand = shortLast_[shortHash_];
    if (pos + kLongLoad <= n_)
      Walk(longHead_[longHash_], longPrev_.data(), pos, limit, chain, best, distance);
    if (best < kLongKey) {
      // The last place of the three bytes: tried only where it agrees on the first byte (a
      // place out of the window reads pos itself and is made to fail).
      const int dist = pos - shortCand;
      const bool inWindow = unsigned(dist - 1) < unsigned(std::min(kMaxDistance, pos));
      const int at = inWindow ? shortCand : pos;
      if (inWindow & (d_[at] == d_[pos])) {
        const int len = MatchLength(at, pos, limit);
        if (len > best)
          best = len, distance = dist;
      }
    }
    return best >= kMinMatch ? best : 0;
  }

private:
  // Walks one chain (links in prev) from cand for at most `chain` candidates, raising best (and
  // its distance) whenever a candidate matches further.
  void Walk(int cand, const Slot *prev, int pos, int limit, int chain, int &best,
            int &distance) const {
    uint32_t tail = 0; // once best >= 3: the four bytes up to one past the best match here
    for (; cand >= 0 && chain-- > 0; cand = chain ? prev[cand & (kWindow - 1)] : -1) {
      const int dist = pos - cand;
      if (dist <= 0 || dist > kMaxDistance)
        break;
      // A candidate can only win when it also agrees on the four bytes up to and including
      // the one just past the best match so far.
      if (best >= 3 ? Load32(cand + best - 3) != tail : d_[cand + best] != d_[pos + best])
        continue;
      const int len = MatchLength(cand, pos, limit);
      if (len > best) {
        best = len;
        distance = dist;
        if (len == limit)
          return;
        if (best >= 3)
          tail = Load32(pos + best - 3);
      }
    }
  }
  // How many bytes from a and b agree, up to limit (b + limit never passes the end), compared
  // eight at a time.
  int MatchLength(int a, int b, int limit) const {
    int len = 0;
    while (len + 8 <= limit) {
      uint64_t x, y;
      std::memcpy(&x, d_ + a + len, 8);
      std::memcpy(&y, d_ + b + len, 8);
      if (const uint64_t diff = x ^ y) {
        if constexpr (std::endian::native == std::endian::little)
          return len + std::countr_zero(diff) / 8;
        else
          return len + std::countl_zero(diff) / 8;
      }
      len += 8;
    }
    while (len < limit && d_[a + len] == d_[b + len])
      ++len;
    return len;
  }
  uint32_t Load32(int at) const {
    uint32_t v;
    std::memcpy(&v, d_ + at, 4);
    return v;
  }
  // The three bytes at pos, mixed by a multiplication.
  uint32_t ShortHash(int pos) const {
    const uint32_t v = uint32_t(d_[pos]) | uint32_t(d_[pos + 1]) << 8 | uint32_t(d_[pos + 2]) << 16;
    return (v * 0x9E3779B1u) >> (32 - kShortBits);
  }
  // The first kLongKey bytes at pos, mixed by a multiplication (read as one word of kLongLoad
  // bytes, so pos + kLongLoad must not pass the end).
  uint32_t LongHash(int pos) const {
    uint64_t v;
    std::memcpy(&v, d_ + pos, kLongLoad);
    if constexpr (std::endian::native == std::endian::little)
      v &= (uint64_t(1) << (8 * kLongKey)) - 1;
    else
      v >>= 8 * (kLongLoad - kLongKey);
    return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
  }
  const uint8_t *d_;
  int n_;
  std::vector<Slot> longHead_, longPrev_, shortLast_;
  int hashedAt_ = -1; // the position of the keys below
  uint32_t longHash_ = 0, shortHash_ = 0;
  int aheadAt_ = -1; // the next position, whose keys are below
  uint32_t aheadLong_ = 0, aheadShort_ = 0;
};

// Turns data into tokens (room for one a byte), returning their count.
template <typename Slot> int Tokens(const QByteArray &data, Token *tokens) {
  const int n = static_cast<int>(data.size());
  const auto *d = reinterpret_cast<const uint8_t *>(data.constData());
  int count = 0;
  MatchFinder<Slot> mf(data);
  int pos = 0;
  while (pos < n) {
    int dist = 0;
    int len = mf.Longest(pos, dist);
    if (len > 0 && len < kLazyLimit && pos + 1 < n) {
      mf.Insert(pos);
      int dist2 = 0;
      const int len2 = mf.Longest(pos + 1, dist2, len >= kGoodMatch ? kLazyChain : kMaxChain);
      if (len2 > len) {
        tokens[count++] = {d[pos], 0};
        ++pos;
        len = len2;
        dist = dist2;
      } else {
        // pos is already in the chains.
        tokens[count++] = {static_cast<uint16_t>(256 + len - kMinMatch),
                           static_cast<uint16_t>(dist - 1)};
        mf.InsertRange(pos + 1, pos + len, dist);
        pos += len;
        continue;
      }
    }
    if (len > 0) {
      tokens[count++] = {static_cast<uint16_t>(256 + len - kMinMatch),
                         static_cast<uint16_t>(dist - 1)};
      mf.InsertRange(pos, pos + len, dist);
      pos += len;
    } else {
      tokens[count++] = {d[pos], 0};
      mf.Insert(pos);
      ++pos;
    }
  }
  return count;
}

} // namespace

QByteArray CompressLh5(const QByteArray &data) {
  const int n = static_cast<int>(data.size());
  // Every token covers at least one byte: room for n of them, filled in place.
  std::unique_ptr<Token[]> tokenStore(new Token[std::max(n, 1)]);
  Token *const tokens = tokenStore.get();
  const int count = n < 0xFFFF ? Tokens<uint16_t>(data, tokens) : Tokens<int>(data, tokens);
  BitWriter bw(n / 8 + 64);
  for (int i = 0; i < count; i += kBlockTokens)
    WriteBlock(bw, tokens + i, std::min(kBlockTokens, count - i));
  return bw.Finish();
}

} // namespace platform::lha
