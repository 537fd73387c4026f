/*
 * Tests outlines for running direction, crossing edges and edges that are too short. The direction
 * test reads DrawnOutline directly; the other two have GetFaceVertexList put face 0 of a solid
 * into VertexList, four numbers a corner, and walk its edges. Results come back as -1 or 0, in
 * ProcResult for crossings, or in SizeCheckFlag for lengths.
 */
#include "editor/outline_tests.h"

#include <algorithm>
#include <cmath>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "geometry/point_lists.h"
#include "platform/basic.h"
#include "platform/forms.h"

namespace {

constexpr int kMaxOutlineCorners = 19;
constexpr int kMaxCrossTestEdges = 17;
constexpr int kMaxEdgeTests = 19;
constexpr int kShortestEdge = 12;

inline bool ValidSlot(int slot) { return slot >= 0 && slot < kSolidSlots; }

} // namespace

int16_t CheckOutlineClockwise() {
  double sum = 0;
  int n = 0;
  for (int k = 1; k <= kMaxOutlineCorners; ++k) {
    // Indices of three points in a row. For a square A, B, C, D, A the corners are ABC, BCD, CDA
    // and, wrapped, DAB; the fifth round finds the end mark at b and stops with n = 4.
    const int a = 2 * (k - 1), b = 2 * k, c = 2 * (k + 1);
    if (b + 1 >= kDrawnOutlineSize)
      break;
    if (DrawnOutline[a] == kListEnd || DrawnOutline[b] == kListEnd)
      break;
    // After the closing copy the corner wraps round to the point after the first.
    int cx = DrawnOutline[2], cy = DrawnOutline[3];
    if (c + 1 < kDrawnOutlineSize && DrawnOutline[c] != kListEnd)
      cx = DrawnOutline[c], cy = DrawnOutline[c + 1];
    sum += CornerValue(DrawnOutline[a], DrawnOutline[a + 1], DrawnOutline[b], DrawnOutline[b + 1],
                       cx, cy);
    ++n;
  }
  return CornerSumIsCounterClockwise(sum, n) ? 0 : -1;
}

int16_t OutlineSelfCrosses() {
  platform::ListEntries &list = SolidList();
  const int entry = list.ListIndex();
  const int slot = entry >= 0 && entry < list.ListCount() ? list.ItemData(entry) : -1;
  if (slot < 0) {
    ProcResult = 0;
    return 0;
  }
  return FrontCapSelfCrosses(slot);
}

// Leaves CurrentSolid set to a valid slot and PointListPos after the list, unlike
// CheckOutlineEdges, which restores both.
int16_t FrontCapSelfCrosses(int slot) {
  // A solid whose front cap cannot be read is refused rather than tested on stale data.
  if (!ValidSlot(slot)) {
    ProcResult = -1;
    return -1;
  }
  CurrentSolid = static_cast<int16_t>(slot);
  PointListPos = 0;
  if (!GetFaceVertexList(0)) {
    ProcResult = -1;
    return -1;
  }
  const int corners = PointListPos / 4;
  // Edges after the 17th are not compared. The last corner joins back to corner 0, as the list has
  // no closing copy.
  const int edges = std::min(corners, kMaxCrossTestEdges);
  auto cornerX = [](int c) { return VertexList[4 * c]; };
  auto cornerY = [](int c) { return VertexList[4 * c + 1]; };
  for (int i = 0; i < edges; ++i) {
    const int i2 = i + 1 < corners ? i + 1 : 0;
    for (int j = 0; j < edges; ++j) {
      if (j == i)
        continue;
      const int j2 = j + 1 < corners ? j + 1 : 0;
      const int r = SegmentsCross(cornerX(i), cornerY(i), cornerX(i2), cornerY(i2), cornerX(j),
                                  cornerY(j), cornerX(j2), cornerY(j2));
      // Neighbouring edges share a corner, so a mere touch has to pass.
      if (r == kSegmentsCross || r == kSegmentsSame) {
        ProcResult = -1;
        return -1;
      }
    }
  }
  ProcResult = 0;
  return 0;
}

// Only ever sets SizeCheckFlag to -1, so a caller that wants a fresh answer has to reset it first.
void CheckOutlineEdges(int slot) {
  const int32_t savedPos = PointListPos;
  const int16_t savedSolid = CurrentSolid;
  bool listed = true;
  if (slot != kPreparedOutline) {
    listed = false;
    if (ValidSlot(slot)) {
      CurrentSolid = static_cast<int16_t>(slot);
      PointListPos = 0;
      if (GetFaceVertexList(0) && PointListPos + 4 < kVertexListSize) {
        // A closing copy of the first corner, then the end mark.
        const int32_t e = PointListPos;
        for (int k = 0; k < 4; ++k)
          VertexList[e + k] = VertexList[k];
        VertexList[e + 4] = kListEnd;
        listed = true;
      }
    }
  }
  if (!listed) {
    // A solid without a readable front cap does not pass.
    SizeCheckFlag = -1;
  } else {
    // The size factor as a whole number (0 at 50 %, 1 from 51 to 149 %, 2 at 150 %).
    int f = 1;
    // A prepared outline takes the factor of the solid that the caller left in CurrentSolid, or 1
    // when that is no valid slot. An edge of 7 fails at factor 1 but passes at factor 2 with 14.
    if (ValidSlot(CurrentSolid))
      f = static_cast<int>(
          platform::RoundHalfEven((SolidTable(CurrentSolid, kRowSize) + 100) / 100.0));
    for (int e = 0, i = 0; e < kMaxEdgeTests && i + 5 < kVertexListSize; ++e, i += 4) {
      if (VertexList[i] == kListEnd || VertexList[i + 4] == kListEnd)
        break;
      const double dx =
          static_cast<double>(f) * VertexList[i + 4] - static_cast<double>(f) * VertexList[i];
      const double dy =
          static_cast<double>(f) * VertexList[i + 5] - static_cast<double>(f) * VertexList[i + 1];
      const long long length = platform::RoundHalfEven(std::sqrt(dx * dx + dy * dy));
      if (length == 0)
        break;
      if (length < kShortestEdge) {
        SizeCheckFlag = -1;
        break;
      }
    }
  }
  PointListPos = savedPos;
  CurrentSolid = savedSolid;
}
