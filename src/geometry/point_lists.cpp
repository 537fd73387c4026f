#include "geometry/point_lists.h"

#include <cmath>
#include <cstdlib>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "platform/basic.h"

namespace {

constexpr int kMaxListPoints = 10000;
constexpr int kMaxOutlineFaces = 80;
constexpr int kFrameLimit = 760;
constexpr int kSortCompanionOffset = 2000;
constexpr int kSortKeyCopyOffset = 4000;

inline int Sign(int v) { return (v > 0) - (v < 0); }

// A coordinate computed in int stored as 16 bits; an out-of-range value is counted as an error by
// the platform helper instead of wrapping.
inline int16_t Store16(int v) {
  if (v >= INT16_MIN && v <= INT16_MAX)
    return static_cast<int16_t>(v);
  return platform::ToInt16Checked(static_cast<double>(v));
}

// A single-precision result rounded to the nearest integer, halves to even.
inline int RoundSingle(float v) {
  const float r = std::nearbyint(v);
  if (r >= -2147483648.0f && r < 2147483648.0f)
    return static_cast<int>(r);
  return platform::ToInt16Checked(static_cast<double>(v));
}

// x with the mark `mark` added away from zero (a 0 becomes the mark itself).
inline int AddMark(int x, int mark) {
  const int v = x + Sign(x) * mark;
  return v == 0 ? mark : v;
}

// Vertex index v of a slot has all three rows inside the slot.
inline bool VertexInSlot(int v) { return v >= 0 && kRowFirstVertex + 3 * v + 2 <= kLastSolidRow; }

inline bool ValidSlot(int slot) { return slot >= 0 && slot < kSolidSlots; }

} // namespace

bool GetFaceVertexList(int face) {
  const int slot = CurrentSolid;
  const int p = ValidSlot(slot) ? FindFaceRecord(slot, face) : -1;
  const int32_t pos = PointListPos;
  if (p < 0 || pos < 0) {
    ProcResult = -1;
    return false;
  }
  const int n = SolidTable(slot, p);
  // Everything is checked before the first value is written, so a damaged record leaves the list as
  // it was.
  if (pos + 4 * n >= kVertexListSize) {
    ProcResult = -1;
    return false;
  }
  for (int c = 1; c <= n; ++c) {
    if (!VertexInSlot(SolidTable(slot, p + c) - 1)) {
      ProcResult = -1;
      return false;
    }
  }
  int16_t *out = VertexList + pos;
  for (int c = 1; c <= n; ++c) {
    const int v = SolidTable(slot, p + c) - 1;
    const int r = kRowFirstVertex + 3 * v;
    *out++ = SolidTable(slot, r);
    *out++ = SolidTable(slot, r + 1);
    *out++ = SolidTable(slot, r + 2);
    *out++ = static_cast<int16_t>(v);
  }
  PointListPos = pos + 4 * n;
  VertexList[PointListPos] = kListEnd;
  return true;
}

void BuildFaceOutlineList() {
  const int slot = CurrentSolid;
  if (!ValidSlot(slot) || PointListPos < 0) {
    ProcResult = -1;
    return;
  }
  const int capacity = SolidTable(slot, kRowVertexCapacity);
  int p = FaceRecordStart(capacity);
  if (capacity < 0) {
    ProcResult = -1;
    return;
  }
  for (int f = 0; f < kMaxOutlineFaces; ++f) {
    if (p > kLastSolidRow) {
      ProcResult = -1;
      return;
    }
    const int n = SolidTable(slot, p);
    if (n == kFaceListEnd || n == 0)
      return;
    // A record must lie inside the slot, name vertices of the slot, and fit into the list with room
    // for the caller's end mark.
    bool sound = n > 0 && p + FaceRecordLength(n) - 1 <= kLastSolidRow &&
                 PointListPos + 3 * (n + 1) < kVertexListSize;
    for (int c = 1; sound && c <= n; ++c)
      sound = VertexInSlot(SolidTable(slot, p + c) - 1);
    if (!sound) {
      ProcResult = -1;
      return;
    }
    int16_t *out = VertexList + PointListPos;
    const bool markFirst = PointListPos != 0;
    int16_t first[3] = {};
    for (int c = 1; c <= n; ++c) {
      const int r = kRowFirstVertex + 3 * (SolidTable(slot, p + c) - 1);
      const int16_t x = SolidTable(slot, r);
      const int16_t y = SolidTable(slot, r + 1);
      const int16_t z = SolidTable(slot, r + 2);
      if (c == 1) {
        first[0] = x, first[1] = y, first[2] = z;
        *out++ = markFirst ? Store16(AddMark(x, kPenUpMark)) : x;
      } else {
        *out++ = x;
      }
      *out++ = y;
      *out++ = z;
    }
    // The closing point: the first corner again, unmarked.
    *out++ = first[0];
    *out++ = first[1];
    *out++ = first[2];
    PointListPos += 3 * (n + 1);
    p += FaceRecordLength(n);
  }
}

void RotatePointList() {
  const int a = RotAngleX;
  const int b = RotAngleY;
  // Sines and cosines once per call, only for the angles that turn.
  if (a != 0) {
    RotSinX = platform::SinDeg(a);
    RotCosX = platform::CosDeg(a);
  }
  if (b != 0) {
    RotSinY = platform::SinDeg(b);
    RotCosY = platform::CosDeg(b);
  }
  const float sa = RotSinX, ca = RotCosX, sb = RotSinY, cb = RotCosY;
  const int stride = CarryVertexIndex == 1 ? 4 : 3;
  const bool keepRaw = KeepRawCoords == 1;
  const bool shift = PartShiftMode == 1;
  const int shiftX = PartShiftX, shiftY = PartShiftY, shiftZ = PartShiftZ;

  int32_t i = PointListPos;
  if (i < 0 || i + kTurnedListOffset >= kVertexListSize)
    return;
  for (int points = 0; points < kMaxListPoints; ++points) {
    int x = VertexList[i];
    if (x == kListEnd)
      break;
    // The turned point and its end mark must fit behind it.
    if (i + stride + kTurnedListOffset >= kVertexListSize)
      break;
    const int y = VertexList[i + 1];
    const int z = VertexList[i + 2];
    bool marked = false;
    if (std::abs(x) >= kAlignFaceMark) {
      x -= Sign(x) * kAlignFaceMark;
      marked = true;
    }
    if (std::abs(x) >= kPenUpMark && !keepRaw) {
      x -= Sign(x) * kPenUpMark;
      marked = true;
    }
    int x1, y1, z1;
    if (a == 0 && b == 0) {
      x1 = x, y1 = y, z1 = z;
    } else if (a == 0) {
      const float fx = static_cast<float>(x), fz = static_cast<float>(z);
      x1 = RoundSingle(cb * fx - sb * fz);
      z1 = RoundSingle(sb * fx + cb * fz);
      y1 = y;
    } else if (b == 0) {
      const float fy = static_cast<float>(y), fz = static_cast<float>(z);
      y1 = RoundSingle(ca * fy - sa * fz);
      z1 = RoundSingle(sa * fy + ca * fz);
      x1 = x;
    } else {
      // About y first, then about x; the intermediate depth stays in single precision.
      const float fx = static_cast<float>(x), fy = static_cast<float>(y),
                  fz = static_cast<float>(z);
      x1 = RoundSingle(cb * fx - sb * fz);
      const float t = sb * fx + cb * fz;
      y1 = RoundSingle(ca * fy - sa * t);
      z1 = RoundSingle(sa * fy + ca * t);
    }
    if (shift) {
      x1 += shiftX;
      y1 += shiftY;
      z1 += shiftZ;
      if (InFrame == 1 &&
          (std::abs(x1) > kFrameLimit || std::abs(y1) > kFrameLimit || std::abs(z1) > kFrameLimit))
        InFrame = -1;
    }
    if (marked)
      x1 = AddMark(x1, kFirstCornerMark);
    int16_t *out = VertexList + i + kTurnedListOffset;
    out[0] = Store16(x1);
    out[1] = Store16(y1);
    out[2] = Store16(z1);
    if (stride == 4)
      out[3] = VertexList[i + 3];
    i += stride;
  }
  VertexList[i + kTurnedListOffset] = kListEnd;
  PointListPos = i;
}

void SortKeys(int16_t &keyStart, int16_t &companionStart, int16_t &count) {
  bool descending = false;
  if (count >= 20000) {
    descending = true;
    count = static_cast<int16_t>(count - 20000);
  }
  const int n = count;
  const int k0 = keyStart, c0 = companionStart;
  if (n < 1)
    return;
  if (k0 < 0 || c0 < 0 || k0 + n >= kWorkListSize || c0 + n >= kWorkListSize)
    return;
  int16_t *key = WorkList + k0;
  int16_t *comp = WorkList + c0;
  for (int p = n; p >= 1; --p) {
    bool swapped = false;
    for (int i = 0; i < p; ++i) {
      const bool outOfOrder = descending ? key[i + 1] > key[i] : key[i + 1] < key[i];
      if (!outOfOrder)
        continue;
      int16_t t = key[i];
      key[i] = key[i + 1];
      key[i + 1] = t;
      t = comp[i];
      comp[i] = comp[i + 1];
      comp[i + 1] = t;
      swapped = true;
    }
    // A pass without a swap leaves every later pass without one too.
    if (!swapped)
      break;
  }
}

void SortPointListByDepth() {
  const int32_t s = PointListPos;
  if (s < 0 || s >= kVertexListSize)
    return;
  static int32_t polyStart[kMaxSortedPolygons];
  static int32_t polyEnd[kMaxSortedPolygons];
  static int16_t scratch[kVertexListSize];

  // 1. Polygons and their keys: the negated mean depth.
  int m = 0;
  int points = 0;
  int32_t i = s;
  int32_t tail = -1; // first point of the polygons beyond the sortable number
  while (points < kMaxListPoints && i + 2 < kVertexListSize && VertexList[i] != kListEnd) {
    if (m == kMaxSortedPolygons) {
      tail = i;
      break;
    }
    const int32_t start = i;
    int sum = 0, count = 0;
    do {
      sum += VertexList[i + 2];
      ++count;
      i += 3;
      ++points;
    } while (points < kMaxListPoints && i + 2 < kVertexListSize && VertexList[i] != kListEnd &&
             std::abs(VertexList[i]) < kFirstCornerMark);
    const int16_t key =
        Store16(-static_cast<int>(platform::RoundHalfEven(static_cast<double>(sum) / count)));
    WorkList[m] = key;
    WorkList[kSortCompanionOffset + m] = start <= INT16_MAX ? static_cast<int16_t>(start) : kAbsent;
    WorkList[kSortKeyCopyOffset + m] = key;
    polyStart[m] = start;
    polyEnd[m] = i;
    ++m;
  }
  int32_t listEnd = i;
  if (tail >= 0) {
    while (points < kMaxListPoints && listEnd + 2 < kVertexListSize &&
           VertexList[listEnd] != kListEnd) {
      listEnd += 3;
      ++points;
    }
  }

  // 2. and 3. The start indexes and then the polygon numbers follow the keys.
  int16_t k0 = 0, c0 = kSortCompanionOffset, last = static_cast<int16_t>(m - 1);
  SortKeys(k0, c0, last);
  for (int k = 0; k < m; ++k)
    WorkList[k] = static_cast<int16_t>(k);
  k0 = kSortKeyCopyOffset, c0 = 0, last = static_cast<int16_t>(m - 1);
  SortKeys(k0, c0, last);
  ModelFaceIds.assign(WorkList, WorkList + m);

  // 4. The new list, every polygon's first point marked.
  int32_t out = 0;
  for (int k = 0; k < m; ++k) {
    const int q = WorkList[k];
    const int32_t from = polyStart[q];
    const int x = VertexList[from];
    scratch[out++] = std::abs(x) >= kFirstCornerMark ? static_cast<int16_t>(x)
                                                     : Store16(AddMark(x, kFirstCornerMark));
    for (int32_t j = from + 1; j < polyEnd[q]; ++j)
      scratch[out++] = VertexList[j];
  }
  if (tail >= 0)
    for (int32_t j = tail; j < listEnd; ++j)
      scratch[out++] = VertexList[j];
  scratch[out] = kListEnd;
  if (out > 0)
    scratch[0] = static_cast<int16_t>(scratch[0] - Sign(scratch[0]) * kFirstCornerMark);

  // 5. Back in place.
  for (int32_t j = 0; j <= out && s + j < kVertexListSize; ++j)
    VertexList[s + j] = scratch[j];
}
