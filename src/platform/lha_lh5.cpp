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

// A block's symbol counts, gathered while its tokens are made.
struct BlockCounts {
  std::array<uint32_t, kNC> c{};
  std::array<uint32_t, kNP> p{};
};

int BitLength(uint32_t v) { return static_cast<int>(std::bit_width(v)); }

// Room for the code lengths of up to n symbols: the block writer's on the stack, others'
// (only tests build longer tables) on the heap.
struct LengthWork {
  uint64_t *leaves; // n
  uint64_t *weight; // n
  int *parent;      // 2n
  uint8_t *depth;   // 2n
  int *count;       // kMaxCodeLength + 1: how many codes of each length
};
template <int N> struct LengthRoom {
  std::array<uint64_t, N> leaves, weight;
  std::array<int, 2 * N> parent;
  std::array<uint8_t, 2 * N> depth;
  std::array<int, kMaxCodeLength + 1> count;
  LengthWork Work() {
    return {leaves.data(), weight.data(), parent.data(), depth.data(), count.data()};
  }
};

// Huffman code lengths of at most kMaxCodeLength bits into len (n entries, n below 65536), from
// the counts of n symbols, and how many codes have each length into work.count. Returns how many
// symbols have a count; with fewer than two every length is 0 (a single symbol is written as a
// table of its own).
int LengthsOf(const uint32_t *freq, int n, uint8_t *len, const LengthWork &work) {
  // Each used symbol as its count above its number: sorted, that is the order of weight, of
  // equal weights the lower numbered first.
  uint64_t *const leaves = work.leaves;
  std::fill_n(work.count, kMaxCodeLength + 1, 0);
  int used = 0;
  for (int i = 0; i < n; ++i) {
    len[i] = 0;
    if (freq[i])
      leaves[used++] = uint64_t(freq[i]) << 16 | uint32_t(i);
  }
  if (used < 2)
    return used;
  std::sort(leaves, leaves + used);

  // Plain Huffman tree to get the depth of every symbol, joining the two lightest nodes (of
  // equal weights the leaf, and of leaves the lower numbered) each time. The joined nodes come
  // out in order of weight, as the leaves are taken, so the lightest is always at the front of
  // one of the two queues. Nodes 0 to used - 1 are the leaves in sorted order, the joined ones
  // follow.
  uint64_t *const weight = work.weight; // of the joined nodes
  int *const parent = work.parent;
  int leaf = 0, joined = 0, made = 0;
  auto lightest = [&] {
    if (leaf < used && (joined == made || (leaves[leaf] >> 16) <= weight[joined]))
      return leaf++;
    return used + joined++;
  };
  auto weightOf = [&](int node) { return node < used ? leaves[node] >> 16 : weight[node - used]; };
  for (int left = used; left > 1; --left) {
    const int a = lightest();
    const int b = lightest();
    parent[a] = parent[b] = used + made;
    weight[made++] = weightOf(a) + weightOf(b);
  }
  // A node is made after both its children, so its number is larger than theirs: going down
  // from the root, every parent's depth is known before its children's.
  const int nodes = used + made;
  uint8_t *const depth = work.depth;
  depth[nodes - 1] = 0;
  std::array<int, 64> count{};
  for (int id = nodes - 2; id >= 0; --id) {
    depth[id] = static_cast<uint8_t>(std::min(depth[parent[id]] + 1, 63));
    if (id < used)
      ++count[depth[id]];
  }
  // Fold deeper codes into the longest allowed length and restore the Kraft sum.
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
  // The most frequent symbols get the shortest codes, of equal counts the lower numbered: the
  // sorted leaves from the heaviest weight down, each weight's symbols in rising order.
  int d = 1, left = count[1];
  for (int hi = used; hi > 0;) {
    int lo = hi - 1;
    while (lo > 0 && (leaves[lo - 1] >> 16) == (leaves[hi - 1] >> 16))
      --lo;
    for (int k = lo; k < hi; ++k) {
      while (left == 0)
        left = count[++d];
      --left;
      len[leaves[k] & 0xFFFF] = static_cast<uint8_t>(d);
    }
    hi = lo;
  }
  std::copy_n(count.begin(), kMaxCodeLength + 1, work.count);
  work.count[0] = 0;
  return used;
}

} // namespace

std::vector<uint8_t> CodeLengths(const std::vector<uint32_t> &freq) {
  const int n = static_cast<int>(freq.size());
  std::vector<uint8_t> len(n, 0);
  std::vector<uint64_t> leaves(n), weight(n);
  std::vector<int> parent(2 * n);
  std::vector<uint8_t> depth(2 * n);
  std::array<int, kMaxCodeLength + 1> count;
  LengthsOf(freq.data(), n, len.data(),
            {leaves.data(), weight.data(), parent.data(), depth.data(), count.data()});
  return len;
}

namespace {

// Canonical codes: shorter codes first, equal lengths in symbol order (count: how many codes
// have each length, as LengthsOf gives it).
void CanonicalCodes(const uint8_t *len, const int *count, int n, uint16_t *codes) {
  std::array<uint32_t, kMaxCodeLength + 2> next{};
  uint32_t code = 0;
  for (int bits = 1; bits <= kMaxCodeLength; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int s = 0; s < n; ++s)
    codes[s] = len[s] ? static_cast<uint16_t>(next[len[s]]++) : 0;
}

// The one symbol with a count: -1 when none has one, -2 when more than one has.
int SingleSymbol(const uint32_t *freq, int n) {
  int found = -1;
  for (int i = 0; i < n; ++i) {
    if (!freq[i])
      continue;
    if (found >= 0)
      return -2;
    found = i;
  }
  return found;
}

// Writes the lengths of a small table (the code-length table or the offset
// table).
void WriteSmallTable(BitWriter &bw, const uint8_t *len, int n, int nbit, int special) {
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

void WriteBlock(BitWriter &bw, const Token *tok, int count, const BlockCounts &freq) {
  bw.Put(16, count);
  LengthRoom<kNC> room;

  std::array<uint8_t, kNC> cLen;
  std::array<uint16_t, kNC> cCode;
  const int cUsed = LengthsOf(freq.c.data(), kNC, cLen.data(), room.Work());
  CanonicalCodes(cLen.data(), room.count.data(), kNC, cCode.data());
  if (cUsed == 1) {
    bw.Put(kTBit, 0);
    bw.Put(kTBit, 0);
    bw.Put(kCBit, 0);
    bw.Put(kCBit, SingleSymbol(freq.c.data(), kNC));
  } else {
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0)
      --n;
    // Code lengths are coded as k + 2, runs of zeros as the codes 0, 1 and 2.
    struct Item {
      uint8_t sym;
      uint8_t extraBits;
      uint16_t extra;
    };
    std::array<Item, 2 * kNC> items;
    int itemCount = 0;
    std::array<uint32_t, kNT> tFreq{};
    auto add = [&](int sym, int extraBits, int extra) {
      items[itemCount++] = {uint8_t(sym), uint8_t(extraBits), uint16_t(extra)};
      ++tFreq[sym];
    };
    for (int i = 0; i < n;) {
      const int k = cLen[i++];
      if (k != 0) {
        add(k + 2, 0, 0);
        continue;
      }
      int run = 1;
      while (i < n && cLen[i] == 0)
        ++i, ++run;
      if (run <= 2) {
        for (int r = 0; r < run; ++r)
          add(0, 0, 0);
      } else if (run <= 18) {
        add(1, 4, run - 3);
      } else if (run == 19) {
        add(0, 0, 0);
        add(1, 4, 15);
      } else {
        add(2, kCBit, run - 20);
      }
    }
    std::array<uint8_t, kNT> tLen;
    std::array<uint16_t, kNT> tCode;
    const int tUsed = LengthsOf(tFreq.data(), kNT, tLen.data(), room.Work());
    CanonicalCodes(tLen.data(), room.count.data(), kNT, tCode.data());
    if (tUsed == 1) {
      bw.Put(kTBit, 0);
      bw.Put(kTBit, SingleSymbol(tFreq.data(), kNT));
    } else {
      WriteSmallTable(bw, tLen.data(), kNT, kTBit, 3);
    }
    bw.Put(kCBit, n);
    for (int i = 0; i < itemCount; ++i) {
      const Item &it = items[i];
      bw.Put(tLen[it.sym], tCode[it.sym]);
      if (it.extraBits)
        bw.Put(it.extraBits, it.extra);
    }
  }

  std::array<uint8_t, kNP> pLen;
  std::array<uint16_t, kNP> pCode;
  LengthsOf(freq.p.data(), kNP, pLen.data(), room.Work());
  CanonicalCodes(pLen.data(), room.count.data(), kNP, pCode.data());
  const int pSingle = SingleSymbol(freq.p.data(), kNP);
  if (pSingle != -2) {
    bw.Put(kPBit, 0);
    bw.Put(kPBit, pSingle < 0 ? 0 : pSingle);
  } else {
    WriteSmallTable(bw, pLen.data(), kNP, kPBit, -1);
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
  // (Out of line: its loops run faster so than inlined in the token loop, on long runs most.)
  __attribute__((noinline)) void InsertRange(int first, int last, int dist = 0) {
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
  // the nearest. The keys of pos are kept for its insertion. (Always inlined: called once a
  // byte in data that does not repeat, where the call costs more than the search.)
  __attribute__((always_inline)) int Longest(int pos, int &distance, int chain = kMaxChain) {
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
    // The last place of the three bytes' key: where it lies out of the window, so does every
    // place of the same three bytes, and no match can be found.
    const int shortCand = shortLast_[shortHash_];
    if (!InWindow(pos, shortCand))
      return 0;
    if (pos + kLongLoad <= n_)
      Walk(longHead_[longHash_], longPrev_.data(), pos, limit, chain, best, distance);
    if (best < kLongKey) {
      // The last place of the three bytes: tried only where it agrees on the first byte.
      if (d_[shortCand] == d_[pos]) {
        const int dist = pos - shortCand;
        const int len = MatchLength(shortCand, pos, limit);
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
    // The key is one byte value throughout where each of its bytes but the last is the next.
    constexpr uint64_t kAllButLast = (uint64_t(1) << (8 * (kLongKey - 1))) - 1;
    if (const uint64_t key = Key(pos); ((key ^ (key >> 8)) & kAllButLast) == 0) {
      WalkRuns(key, cand, prev, pos, limit, chain, best, distance);
      return;
    }
    uint32_t tail = 0; // once best >= 3: the four bytes up to one past the best match here
    for (; cand >= 0 && chain-- > 0; cand = chain ? prev[cand & (kWindow - 1)] : -1) {
      const int dist = pos - cand;
      if (dist <= 0 || dist > kMaxDistance)
        break;
      if (Try(cand, pos, limit, best, distance, tail))
        return;
    }
  }
  // Walk for a pos whose key is one byte value throughout (key). All of the chain's own
  // candidates begin so too, and one inside a run of that byte is followed on the chain by the
  // place just before it, down to the run's first byte. Those are taken in one step: the match
  // at a place r bytes before the run's end is r bytes long while r is shorter than the run at
  // pos, at least as long as that run from the place where r equals it, and as long as the run
  // at pos from every place further back; of equal lengths the chain keeps the first, so the
  // step gives what the walk through the run would.
  __attribute__((noinline)) void WalkRuns(uint64_t key, int cand, const Slot *prev, int pos,
                                          int limit, int chain, int &best, int &distance) const {
    int run = -1;      // the run at pos up to limit, once needed
    uint32_t tail = 0; // once best >= 3: the four bytes up to one past the best match here
    for (; cand >= 0 && chain-- > 0; cand = chain ? prev[cand & (kWindow - 1)] : -1) {
      const int dist = pos - cand;
      if (dist <= 0 || dist > kMaxDistance)
        break;
      if (Key(cand) != key) {
        if (Try(cand, pos, limit, best, distance, tail))
          return;
        continue;
      }
      // The match here is as long as the shorter run, or longer where both runs are as long:
      // where it is no shorter than the run at pos, no place further back in the run does
      // better.
      const int here = MatchLength(cand, pos, limit);
      int found = cand, len = here; // the run's best place and its length
      // The lowest place the walk reaches, by the window and by the candidates left.
      const int floor = std::max({pos - kMaxDistance, cand - chain, 0});
      int first = -1; // the run's first place the walk reaches
      if (here < limit) {
        if (run < 0)
          run = RunLength(pos, limit);
        if (here < run) {
          first = RunStart(cand, floor);
          const int even = cand - (run - here); // where the run is as long as at pos
          found = std::max(even, first);
          len = found == even ? MatchLength(found, pos, limit) : here + cand - first;
        }
      }
      if (len > best) {
        best = len;
        distance = pos - found;
        if (len == limit)
          return;
        tail = Load32(pos + best - 3);
      }
      if (first < 0)
        first = RunStart(cand, floor);
      if (first == floor)
        return; // out of the window or of candidates below the run
      chain -= cand - first;
      cand = first;
    }
  }
  // One candidate of a walk: true when its match reaches limit, which ends the walk.
  bool Try(int cand, int pos, int limit, int &best, int &distance, uint32_t &tail) const {
    // A candidate can only win when it also agrees on the four bytes up to and including the
    // one just past the best match so far.
    if (best >= 3 ? Load32(cand + best - 3) != tail : d_[cand + best] != d_[pos + best])
      return false;
    const int len = MatchLength(cand, pos, limit);
    if (len > best) {
      best = len;
      distance = pos - cand;
      if (len == limit)
        return true;
      if (best >= 3)
        tail = Load32(pos + best - 3);
    }
    return false;
  }
  // Whether a place is a match's source for pos: before it, from 0 on, and at most
  // kMaxDistance back.
  static bool InWindow(int pos, int place) {
    return unsigned(pos - place - 1) < unsigned(std::min(kMaxDistance, pos));
  }
  // How many bytes from at are the one there, up to limit (at + limit never passes the end).
  int RunLength(int at, int limit) const {
    const uint8_t value = d_[at];
    const uint64_t all = EightOf(value);
    return Agreeing(
        at, limit, [all](int) { return all; }, [value](int) { return value; });
  }
  // The first place of the run of bytes that ends at `last`, or floor when it began before.
  int RunStart(int last, int floor) const {
    const uint64_t all = EightOf(d_[last]);
    int at = last;
    while (at - 8 >= floor) {
      uint64_t x;
      std::memcpy(&x, d_ + at - 8, 8);
      if (x != all)
        break;
      at -= 8;
    }
    while (at > floor && d_[at - 1] == d_[last])
      --at;
    return at;
  }
  static uint64_t EightOf(uint8_t value) { return value * 0x0101010101010101ull; }
  // How many bytes from a and b agree, up to limit (b + limit never passes the end).
  int MatchLength(int a, int b, int limit) const {
    return Agreeing(
        a, limit,
        [&](int len) {
          uint64_t y;
          std::memcpy(&y, d_ + b + len, 8);
          return y;
        },
        [&](int len) { return d_[b + len]; });
  }
  // How many bytes from a agree with another row of bytes, up to limit, compared eight at a
  // time: eight(len) gives that row's eight bytes from len on, one(len) its byte at len.
  template <typename Eight, typename One>
  int Agreeing(int a, int limit, const Eight &eight, const One &one) const {
    int len = 0;
    while (len + 8 <= limit) {
      uint64_t x;
      std::memcpy(&x, d_ + a + len, 8);
      if (const uint64_t diff = x ^ eight(len)) {
        if constexpr (std::endian::native == std::endian::little)
          return len + std::countr_zero(diff) / 8;
        else
          return len + std::countl_zero(diff) / 8;
      }
      len += 8;
    }
    while (len < limit && d_[a + len] == one(len))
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
  // The first kLongKey bytes at pos as a number (read as one word of kLongLoad bytes, so pos +
  // kLongLoad must not pass the end).
  uint64_t Key(int pos) const {
    uint64_t v;
    std::memcpy(&v, d_ + pos, kLongLoad);
    if constexpr (std::endian::native == std::endian::little)
      return v & ((uint64_t(1) << (8 * kLongKey)) - 1);
    else
      return v >> (8 * (kLongLoad - kLongKey));
  }
  // The first kLongKey bytes at pos, mixed by a multiplication (read as one word of kLongLoad
  // bytes, so pos + kLongLoad must not pass the end).
  uint32_t LongHash(int pos) const {
    return static_cast<uint32_t>((Key(pos) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
  }
  const uint8_t *d_;
  int n_;
  std::vector<Slot> longHead_, longPrev_, shortLast_;
  int hashedAt_ = -1; // the position of the keys below
  uint32_t longHash_ = 0, shortHash_ = 0;
  int aheadAt_ = -1; // the next position, whose keys are below
  uint32_t aheadLong_ = 0, aheadShort_ = 0;
};

// The tokens as they are made, with each block's symbol counts.
class TokenSink {
public:
  explicit TokenSink(Token *tokens) : tokens_(tokens) {}
  void Literal(uint8_t byte) {
    Next().c[byte]++;
    tokens_[count_++] = {byte, 0};
  }
  void Match(int len, int dist) {
    const auto code = static_cast<uint16_t>(256 + len - kMinMatch);
    const auto offset = static_cast<uint16_t>(dist - 1);
    BlockCounts &counts = Next();
    counts.c[code]++;
    counts.p[BitLength(offset)]++;
    tokens_[count_++] = {code, offset};
  }
  int count() const { return count_; }
  const std::vector<BlockCounts> &blocks() const { return blocks_; }

private:
  // The counts of the block the next token falls in.
  BlockCounts &Next() {
    if (count_ == blockEnd_) {
      blocks_.emplace_back();
      blockEnd_ += kBlockTokens;
    }
    return blocks_.back();
  }
  Token *tokens_;
  int count_ = 0, blockEnd_ = 0;
  std::vector<BlockCounts> blocks_;
};

// Turns data into tokens.
template <typename Slot> void Tokens(const QByteArray &data, TokenSink &out) {
  const int n = static_cast<int>(data.size());
  const auto *d = reinterpret_cast<const uint8_t *>(data.constData());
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
        out.Literal(d[pos]);
        ++pos;
        len = len2;
        dist = dist2;
      } else {
        // pos is already in the chains.
        out.Match(len, dist);
        mf.InsertRange(pos + 1, pos + len, dist);
        pos += len;
        continue;
      }
    }
    if (len > 0) {
      out.Match(len, dist);
      mf.InsertRange(pos, pos + len, dist);
      pos += len;
    } else {
      out.Literal(d[pos]);
      mf.Insert(pos);
      ++pos;
    }
  }
}

} // namespace

QByteArray CompressLh5(const QByteArray &data) {
  const int n = static_cast<int>(data.size());
  // Every token covers at least one byte: room for n of them, filled in place.
  std::unique_ptr<Token[]> tokenStore(new Token[std::max(n, 1)]);
  TokenSink tokens(tokenStore.get());
  if (n < 0xFFFF)
    Tokens<uint16_t>(data, tokens);
  else
    Tokens<int>(data, tokens);
  BitWriter bw(n / 8 + 64);
  for (size_t b = 0; b < tokens.blocks().size(); ++b) {
    const int first = static_cast<int>(b) * kBlockTokens;
    WriteBlock(bw, tokenStore.get() + first, std::min(kBlockTokens, tokens.count() - first),
               tokens.blocks()[b]);
  }
  return bw.Finish();
}

} // namespace platform::lha
