#include "core/model_file_image.h"

#include <cstring>
#include <map>
#include <set>

#include "core/model_file_io.h"
#include "platform/list_entries.h"
#include "platform/sjis.h"

QString ModelText1;
QString ModelText2;
int16_t ModelGenre = 0;

namespace {

constexpr uint8_t kPartsEnd = 0xFF;
constexpr uint8_t kSolidMark = 0x99;
constexpr uint8_t kEndMark = 0x77;
constexpr uint8_t kTextMark = 0x88;
constexpr int kNameBytesUsable = kNameFieldBytes - 1; // the last byte stays 0
constexpr int kNameMaxChars = 30;

bool IsRun(const uint8_t *p, uint8_t b) { return p[0] == b && p[1] == b && p[2] == b && p[3] == b; }
bool IsMarkByte(uint8_t b) { return b == kSolidMark || b == kEndMark; }
bool IsMarker(const uint8_t *p) {
  return IsMarkByte(p[0]) && IsMarkByte(p[1]) && IsMarkByte(p[2]) && IsMarkByte(p[3]);
}
void PutRun(QByteArray &out, uint8_t b) {
  for (int i = 0; i < kMarkBytes; ++i)
    out.append(static_cast<char>(b));
}

// The bytes of a trailer text from `pos` up to the "www" that ends it, character by character
// (a lead byte and the byte after it are one character). Only the first `maxChars` characters
// are kept; the rest of an overlong text is passed over so the next text still starts at its
// own marker. Leaves `pos` after the four marker bytes. A "w" at the end of what is kept is
// left off: written again before the "wwww" that follows every text, it would end the text
// one character early.
QByteArray TrailerTextBytes(const uint8_t *d, int n, int &pos, int maxChars) {
  QByteArray bytes;
  qsizetype keep = 0;
  int chars = 0;
  while (pos < n) {
    if (pos + 3 <= n && d[pos] == kEndMark && d[pos + 1] == kEndMark && d[pos + 2] == kEndMark)
      break;
    const int len = platform::IsSjisLeadByte(d[pos]) && pos + 1 < n ? 2 : 1;
    if (chars < maxChars) {
      bytes.append(reinterpret_cast<const char *>(d + pos), len);
      if (len == 2 || d[pos] != kEndMark)
        keep = bytes.size();
    }
    ++chars;
    pos += len;
  }
  pos = std::min(n, pos + 4);
  bytes.truncate(keep);
  return bytes;
}

// A trailer text as read, cut so that the writer's bytes for it read back to the same text:
// bytes that are no Shift JIS convert to other characters than they were counted as, and
// those may count or end differently when read again. Each pass reads the text's own written
// form; a text that still differs after a few passes is dropped.
QString ReadTrailerText(const uint8_t *d, int n, int &pos, int maxChars) {
  QString text = platform::FromSjis(TrailerTextBytes(d, n, pos, maxChars));
  for (int pass = 0; pass < 4; ++pass) {
    const QByteArray written = platform::ToSjis(text) + QByteArray(4, static_cast<char>(kEndMark));
    int again = 0;
    const QString back =
        platform::FromSjis(TrailerTextBytes(reinterpret_cast<const uint8_t *>(written.constData()),
                                            static_cast<int>(written.size()), again, maxChars));
    if (back == text)
      return text;
    text = back;
  }
  return {};
}

// Mends the joins of a parsed model: parts whose solid is not in the image are dropped; a
// part joined to its own solid, to a solid that no part uses, by a face that its own solid or
// its parent's does not have (-1 stands for a face never picked), or around a ring of parents
// becomes a free part where it stands. Such a join cannot be laid, so the part would be drawn
// nowhere. Returns the number of joins mended.
int MendJoins(ParsedModel &model, int &partsFreed) {
  std::map<int, int> facesOfSlot;
  for (const auto &s : model.solids)
    facesOfSlot.emplace(s.slot, s.faces);
  const auto hasFace = [&](int slot, int face) {
    const auto it = facesOfSlot.find(slot);
    return it != facesOfSlot.end() && face >= 0 && face < it->second;
  };
  std::vector<ParsedPart> kept;
  partsFreed = 0;
  for (const auto &p : model.parts) {
    const int slot = p.rows[kPartSolid];
    if (slot == 0)
      continue; // a record of a free part number describes nothing
    if (!facesOfSlot.count(slot)) {
      ++partsFreed;
      continue;
    }
    kept.push_back(p);
  }
  model.parts = std::move(kept);

  std::map<int, int> partOfSlot; // solid slot -> index into model.parts (first user)
  for (int i = 0; i < static_cast<int>(model.parts.size()); ++i)
    partOfSlot.emplace(model.parts[i].rows[kPartSolid], i);

  int repairs = 0;
  for (auto &p : model.parts) {
    int16_t &parent = p.rows[kPartParent];
    if (parent == 0)
      continue;
    if (parent == p.rows[kPartSolid] || !partOfSlot.count(parent) ||
        !hasFace(p.rows[kPartSolid], p.rows[kPartOwnFace]) ||
        !hasFace(parent, p.rows[kPartParentFace])) {
      parent = 0;
      ++repairs;
    }
  }
  // A longer ring of parents: walk up from each part; coming back to it breaks its own link.
  const int count = static_cast<int>(model.parts.size());
  for (int start = 0; start < count; ++start) {
    int cur = start;
    for (int step = 0; step < count; ++step) {
      const int parent = model.parts[cur].rows[kPartParent];
      if (parent == 0)
        break;
      cur = partOfSlot.at(parent);
      if (cur == start) {
        model.parts[start].rows[kPartParent] = 0;
        ++repairs;
        break;
      }
    }
  }
  return repairs;
}

// A solid the model image holds: its entry in the solid list, its slot and its last row.
struct ImageSolid {
  int listIndex;
  int slot;
  int lastRow;
};

// The solids of the solid list that the model image holds, in list order: only what the
// reader takes back (slots 1..127, each once, rows that make a solid). `skipped` counts the
// solids left out because their rows make none.
std::vector<ImageSolid> ImageSolids(int &skipped) {
  std::vector<ImageSolid> solids;
  std::set<int> written;
  skipped = 0;
  platform::ListEntries &list = SolidList();
  for (int i = 0; i < list.ListCount(); ++i) {
    const int slot = list.ItemData(i);
    if (slot < 1 || slot > std::min<int>(MaxSolids, kSolidSlots - 1) || written.count(slot))
      continue;
    if (SolidTable(slot, kRowVertexCapacity) == 0)
      continue;
    const SolidCheck check = CheckSolidRows(SolidColumn(slot));
    if (check.code != FileCode::kOk) {
      ++skipped;
      continue;
    }
    written.insert(slot);
    solids.push_back({i, slot, check.lastRow});
  }
  return solids;
}

} // namespace

void PutValue(QByteArray &out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.append(static_cast<char>(u >> 8));
  out.append(static_cast<char>(u & 0xFF));
}

std::array<uint8_t, kNameFieldBytes> EncodeNameField(const QString &name) {
  std::array<uint8_t, kNameFieldBytes> field{};
  int used = 0;
  int chars = 0;
  const QList<uint> codes = name.toUcs4();
  for (uint code : codes) {
    if (chars == kNameMaxChars || code == 0 || code == u' ')
      break;
    const QByteArray sj =
        platform::ToSjis(QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1));
    if (sj.size() == 1) {
      if (used + 1 > kNameBytesUsable)
        break;
      field[used++] = static_cast<uint8_t>(sj[0]);
    } else if (sj.size() == 2) {
      // A two-byte character is stored as its lead byte, 0, its trail byte.
      if (used + 3 > kNameBytesUsable)
        break;
      field[used++] = static_cast<uint8_t>(sj[0]);
      field[used++] = 0;
      field[used++] = static_cast<uint8_t>(sj[1]);
    } else {
      break;
    }
    ++chars;
  }
  return field;
}

QString DecodeNameField(const uint8_t *field) {
  QByteArray bytes;
  int i = 0;
  while (i < kNameBytesUsable) {
    const uint8_t b = field[i];
    if (b == 0 || b == u' ')
      break;
    if (platform::IsSjisLeadByte(b)) {
      if (i + 2 >= kNameFieldBytes)
        break;
      bytes.append(static_cast<char>(b));
      bytes.append(static_cast<char>(field[i + 2]));
      i += 3;
    } else {
      bytes.append(static_cast<char>(b));
      ++i;
    }
  }
  return platform::FromSjis(bytes);
}

SolidCheck CheckSolidRows(const SolidColumnRows &rows, int rowsRead) {
  SolidCheck result;
  const int v = rows[kRowVertexCapacity];
  if (v < 1 || FaceRecordStart(v) > kLastSolidRow) {
    result.code = FileCode::kBadVertexList;
    return result;
  }
  // The vertex list ends with 30583 in the x row of triple v at the latest.
  int vertices = -1;
  for (int k = 0; k <= v; ++k) {
    if (rows[kRowFirstVertex + 3 * k] == kListEnd) {
      vertices = k;
      break;
    }
  }
  if (vertices < 0) {
    result.code = FileCode::kBadVertexList;
    return result;
  }
  int p = FaceRecordStart(v);
  for (;;) {
    if (p > kLastSolidRow) {
      result.code = FileCode::kFaceListUnended;
      return result;
    }
    const int c = rows[p];
    if (c == kFaceListEnd)
      break;
    if (c < 3) {
      result.code = FileCode::kBadFace;
      return result;
    }
    // The record and the count row after it must lie within row 799.
    if (p + FaceRecordLength(c) > kLastSolidRow) {
      result.code = FileCode::kFaceListUnended;
      return result;
    }
    for (int i = 1; i <= c; ++i) {
      const int corner = rows[p + i];
      if (corner < 1 || corner > vertices) {
        result.code = FileCode::kBadFace;
        return result;
      }
    }
    p += FaceRecordLength(c);
    ++result.faces;
  }
  if (p >= rowsRead) {
    result.code = FileCode::kFaceListUnended;
    return result;
  }
  result.endRow = p;
  result.lastRow = std::min(p + 2, kLastSlotRow);
  return result;
}

SolidColumnRows SolidColumn(int slot) {
  SolidColumnRows rows{};
  for (int r = 0; r < kSlotValueRows; ++r)
    rows[r] = SolidTable(slot, r);
  return rows;
}

namespace {
// The last row stored, followed by the marker the writer puts after it: two marker bytes there
// end the record one row early when it is read again.
bool LastRowIsMarkerBytes(const SolidColumnRows &rows, int lastRow) {
  const auto last = static_cast<uint16_t>(rows[lastRow]);
  return IsMarkByte(static_cast<uint8_t>(last >> 8)) && IsMarkByte(static_cast<uint8_t>(last));
}
} // namespace

bool SolidHoldsMarkerBytes(const SolidColumnRows &rows, int lastRow) {
  int run = 0;
  for (int r = 0; r <= lastRow; ++r) {
    const auto u = static_cast<uint16_t>(rows[r]);
    for (const uint8_t b : {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u & 0xFF)}) {
      run = IsMarkByte(b) ? run + 1 : 0;
      if (run == 4)
        return true;
    }
  }
  return LastRowIsMarkerBytes(rows, lastRow);
}

FileStatus ParseModelImage(const uint8_t *d, int n, ParsedModel &out) {
  out = {};
  if (n < 4 || std::memcmp(d, "TMOD", 4) != 0)
    return RefusedFile(FileCode::kNotModel);
  int pos = 4;

  // Part records up to the 0xFF.
  std::set<int> partNumbers;
  for (;;) {
    if (pos >= n)
      return RefusedFile(FileCode::kTruncated);
    if (d[pos] == kPartsEnd) {
      ++pos;
      break;
    }
    if (pos + kPartRecordBytes > n)
      return RefusedFile(FileCode::kTruncated);
    const int number = d[pos];
    if (number >= kModelParts)
      return RefusedFile(FileCode::kBadPart);
    if (!partNumbers.insert(number).second)
      return RefusedFile(FileCode::kDuplicatePart);
    ParsedPart part;
    part.number = number;
    for (int r = 0; r < kPartStoredRows; ++r)
      part.rows[r] = GetValue(d + pos + 2 + 2 * r);
    out.parts.push_back(part);
    pos += kPartRecordBytes;
  }
  std::sort(out.parts.begin(), out.parts.end(),
            [](const ParsedPart &a, const ParsedPart &b) { return a.number < b.number; });

  // Solid entries up to the end mark. The marker may stand a few bytes further on.
  std::set<int> usedSlots;
  for (;;) {
    int mark = -1;
    bool end = false;
    for (int k = 0; k <= 10; ++k) {
      if (pos + k + 4 > n)
        return RefusedFile(FileCode::kTruncated);
      if (IsRun(d + pos + k, kEndMark)) {
        mark = pos + k;
        end = true;
        break;
      }
      if (IsRun(d + pos + k, kSolidMark)) {
        mark = pos + k;
        break;
      }
    }
    if (mark < 0)
      return RefusedFile(FileCode::kMissingEndMark);
    if (end) {
      pos = mark + 4;
      break;
    }
    const int rec = mark + 4;
    if (rec + kSolidHeadBytes > n)
      return RefusedFile(FileCode::kTruncated);
    const int slot = d[rec];
    if (slot < 1 || slot > std::min<int>(MaxSolids, kSolidSlots - 1))
      return RefusedFile(FileCode::kBadSlot);
    if (!usedSlots.insert(slot).second)
      return RefusedFile(FileCode::kDuplicateSlot);
    // The values run up to the next marker, which stands on a value boundary.
    int next = rec + kSolidHeadBytes + 4;
    for (;; next += 2) {
      if (next + 4 > n)
        return RefusedFile(FileCode::kMissingEndMark);
      if (IsMarker(d + next))
        break;
    }
    const int values = (next - rec - kSolidHeadBytes) / 2;
    if (values > kSlotValueRows)
      return RefusedFile(FileCode::kOverlongRecord);
    ParsedSolid solid;
    solid.slot = slot;
    solid.name = DecodeNameField(d + rec + 2);
    SolidColumnRows column{};
    for (int i = 0; i < values; ++i)
      column[i] = GetValue(d + rec + kSolidHeadBytes + 2 * i);
    const SolidCheck check = CheckSolidRows(column, values);
    if (check.code != FileCode::kOk)
      return RefusedFile(check.code);
    // The record's scan already ended at any two rows of marker bytes; the rows it holds past
    // the last one stored are not written again, and a last row of marker bytes would be cut.
    if (LastRowIsMarkerBytes(column, check.lastRow))
      return RefusedFile(FileCode::kMarkerBytesInSolid);
    solid.rows.assign(column.begin(), column.begin() + values);
    solid.faces = check.faces;
    out.solids.push_back(std::move(solid));
    pos = next;
  }
  out.imageEnd = pos;

  FileStatus status;
  status.repairs = MendJoins(out, status.partsFreed);
  return status;
}

void ReadTextTrailer(const uint8_t *d, int n, int from, QString &text1, QString &text2) {
  text1.clear();
  text2.clear();
  for (int i = std::max(from, 0); i <= n - 5; ++i) {
    if (!IsRun(d + i, kTextMark))
      continue;
    int pos = i + 4;
    text1 = ReadTrailerText(d, n, pos, kTitleMaxChars);
    text2 = ReadTrailerText(d, n, pos, kDescriptionMaxChars);
    return;
  }
}

int BuildModelImage(bool withTrailer, QByteArray &out) {
  out.clear();
  out.append("TMOD", 4);
  for (int p = 0; p < kModelParts; ++p) {
    if (PartsTable(p, kPartSolid) == 0)
      continue;
    out.append(static_cast<char>(p));
    out.append('\0');
    for (int r = 0; r < kPartStoredRows; ++r)
      PutValue(out, PartsTable(p, r));
  }
  out.append(static_cast<char>(kPartsEnd));

  int skipped = 0;
  platform::ListEntries &list = SolidList();
  for (const ImageSolid &s : ImageSolids(skipped)) {
    PutRun(out, kSolidMark);
    out.append(static_cast<char>(s.slot));
    out.append('\0');
    const auto field = EncodeNameField(list.List(s.listIndex));
    out.append(reinterpret_cast<const char *>(field.data()), kNameFieldBytes);
    const SolidColumnRows rows = SolidColumn(s.slot);
    for (int r = 0; r <= s.lastRow; ++r)
      PutValue(out, rows[r]);
  }
  PutRun(out, kEndMark);

  if (withTrailer) {
    PutRun(out, kTextMark);
    out.append(platform::ToSjis(ModelText1));
    PutRun(out, kEndMark);
    out.append(platform::ToSjis(ModelText2));
    PutRun(out, kEndMark);
    const auto genre = static_cast<uint16_t>(ModelGenre);
    out.append(static_cast<char>(genre & 0xFF)); // the genre alone is low byte first
    out.append(static_cast<char>(genre >> 8));
    PutRun(out, kEndMark);
  }
  return skipped;
}

bool ModelImageReadsBack(const QByteArray &image) {
  ParsedModel parsed;
  const auto *d = reinterpret_cast<const uint8_t *>(image.constData());
  if (!ParseModelImage(d, static_cast<int>(image.size()), parsed).ok())
    return false;
  int skipped = 0;
  const std::vector<ImageSolid> solids = ImageSolids(skipped);
  if (parsed.solids.size() != solids.size())
    return false;
  std::set<int> imageSlots;
  for (size_t i = 0; i < solids.size(); ++i) {
    const ParsedSolid &p = parsed.solids[i];
    if (p.slot != solids[i].slot || static_cast<int>(p.rows.size()) != solids[i].lastRow + 1)
      return false;
    for (int r = 0; r <= solids[i].lastRow; ++r)
      if (p.rows[r] != SolidTable(p.slot, r))
        return false;
    imageSlots.insert(p.slot);
  }
  // Parts whose solid is not in the image are dropped by the reader, and a join it finds
  // broken it makes free: neither is a difference.
  int kept = 0;
  for (const ParsedPart &p : parsed.parts) {
    for (int r = 0; r < kPartStoredRows; ++r) {
      const int16_t table = PartsTable(p.number, r);
      if (p.rows[r] != table && !(r == kPartParent && p.rows[r] == 0))
        return false;
    }
    ++kept;
  }
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) != 0 && imageSlots.count(PartsTable(p, kPartSolid)))
      --kept;
  return kept == 0;
}

FileStatus ReadModelImageFile(const QString &path, int maxBytes, ParsedModel &out, QString &text1,
                              QString &text2) {
  QByteArray bytes;
  FileStatus status = ReadWholeFile(path, maxBytes, bytes);
  if (!status.ok())
    return status;
  const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
  status = ParseModelImage(data, static_cast<int>(bytes.size()), out);
  if (!status.ok())
    return status;
  ReadTextTrailer(data, static_cast<int>(bytes.size()), out.imageEnd, text1, text2);
  return status;
}
