#include "nets/unfold.h"

#include <cmath>
#include <vector>

#include "core/model_store.h"
#include "geometry/plane_geometry.h"
#include "nets/flatten.h"
#include "nets/glue_tabs.h"
#include "nets/joint_marks.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/placement.h"
#include "platform/basic.h"

namespace {

// Vertex indices of a face list stay below the list marks (1234, 7777, 9999).
constexpr int kMaxNetVertex = 999;
constexpr int kJointParentColumn = 200;

// Directed edges (from, to) with a value each, kept in the order they were added, found by
// hashing instead of a walk over the whole list.
class EdgeIndex {
public:
  void Clear() {
    head_.assign(kBuckets, -1);
    tail_.assign(kBuckets, -1);
    entries_.clear();
  }
  void Add(int from, int to, int value) {
    if (head_.empty())
      Clear();
    const int b = Bucket(from, to);
    entries_.push_back({from, to, value, -1});
    const int i = static_cast<int>(entries_.size()) - 1;
    if (tail_[b] < 0)
      head_[b] = i;
    else
      entries_[static_cast<size_t>(tail_[b])].next = i;
    tail_[b] = i;
  }
  // Calls f(value) for the entries of (from, to) in the order they were added, until f
  // returns true.
  template <typename F> void Find(int from, int to, F &&f) const {
    for (int i = head_.empty() ? -1 : head_[Bucket(from, to)]; i >= 0;
         i = entries_[static_cast<size_t>(i)].next) {
      const Entry &e = entries_[static_cast<size_t>(i)];
      if (e.from == from && e.to == to && f(e.value))
        return;
    }
  }

private:
  static constexpr int kBuckets = 1024;
  static int Bucket(int from, int to) { return (from * 31 + to) & (kBuckets - 1); }
  struct Entry {
    int from, to, value, next;
  };
  std::vector<int> head_, tail_;
  std::vector<Entry> entries_;
};

EdgeIndex g_faceEdges;      // edges of the flattened faces: value = face * 1024 + edge index
EdgeIndex g_queuedEdges;    // edge pairs in the queue: value = element of the pair
int g_pendingEnd = 0;       // element of PendingEdges holding the end mark
std::vector<char> g_placed; // by flattened index: 1 = in the net
int g_placedCount = 0;
int g_faceCount = 0; // faces in FlatFaces

// Checks the face list and builds FaceStart. False when the list is not a run of faces of at
// least three corners, each closed by its first corner, with usable vertex indices, ended by
// 30583.
bool BuildFaceStart() {
  FaceStart.Clear();
  int pos = 0;
  int face = 0;
  const int size = FlatFaces.Size();
  while (true) {
    if (pos >= size)
      return false;
    if (FlatFaces.Get(pos) == kListEnd)
      break;
    ++face;
    FaceStart[face] = static_cast<int16_t>(pos);
    if (pos > 32767)
      return false;
    int triples = 0;
    while (true) {
      if (pos >= size)
        return false;
      const int v = FlatFaces.Get(pos);
      if (v == kCornerListEnd)
        break;
      if (pos + 2 >= size || v < 0 || v > kMaxNetVertex)
        return false;
      ++triples;
      pos += 3;
    }
    const int start = FaceStart.Get(face);
    if (triples < 4 || triples > kMaxFlatCorners + 1 ||
        FlatFaces.Get(pos - 3) != FlatFaces.Get(start))
      return false;
    pos += 1;
  }
  if (face == 0 || face + 1 > 32767)
    return false;
  FaceStart[0] = static_cast<int16_t>(face + 1);
  g_faceCount = face;
  return true;
}

int SourceFace(int flatIndex) { return FlatFaceSource.Get(flatIndex); }

bool PartJoinedToParentBy(int part, int face) {
  return PartsTable(part, kPartParent) > 0 && PartsTable(part, kPartOwnFace) == face;
}
bool ChildJoinedOn(int child, int solidSlot, int face) {
  return solidSlot > 0 && PartsTable(child, kPartParent) == solidSlot &&
         PartsTable(child, kPartParentFace) == face;
}

// The joint marks of the parts meeting this solid on `face`.
void DrawJointMarks(int mode, int solidSlot, int part, int face) {
  const auto m = static_cast<int16_t>(mode);
  if (PartJoinedToParentBy(part, face)) {
    JointMarkHook(kJointParentColumn, m);
    DrawJointMark(kJointParentColumn, m, static_cast<int16_t>(part), static_cast<int16_t>(face));
  }
  for (int i = 0; i < kModelParts; ++i) {
    if (!ChildJoinedOn(i, solidSlot, face))
      continue;
    JointMarkHook(static_cast<int16_t>(i), m);
    DrawJointMark(static_cast<int16_t>(i), m, static_cast<int16_t>(i), PartsTable(i, kPartOwnFace));
  }
}

// The joint outlines on `face` follow the face's turn or move.
template <typename F> void ForJointOutlines(int solidSlot, int part, int face, F &&f) {
  if (PartJoinedToParentBy(part, face))
    f(kJointParentColumn);
  for (int i = 0; i < kModelParts; ++i)
    if (ChildJoinedOn(i, solidSlot, face))
      f(i);
}

void RasterFace(int mode, int start) { RasterNetFace(static_cast<int16_t>(mode), start); }

// Places the root, then works the queue. Returns when the net is complete or a face overlaps.
void LayOut(int faceLimit, int mode, int solidSlot, int part) {
  const bool jointMarks = mode == 2 && part >= 0 && part < kPartSlots;

  QueueFaceEdges(1);
  EdgeAngle = 0;
  RotateFace(FaceStart.Get(1));
  NeighbourFace = 1;
  {
    const int face = SourceFace(1);
    const bool pattern = SetNetFaceStyle(face, mode);
    PlaceFace(mode, pattern, FaceStart.Get(1));
    RasterFace(mode, FaceStart.Get(1));
    if (jointMarks)
      DrawJointMarks(mode, solidSlot, part, face);
  }

  // Entries before the scan position are handled or belong to faces that hand on nothing,
  // and new faces only ever go to the end, so each scan resumes where the last one stopped.
  int scan = 0;
  int scanFace = 0;
  int scanEdge = 0;
  while (true) {
    int pairPos = -1;
    while (scan < g_pendingEnd) {
      const int a = PendingEdges.Get(scan);
      if (a == kPendingFaceHead) {
        scanFace = PendingEdges.Get(scan + 1);
        scanEdge = 0;
        scan += 2;
        continue;
      }
      if (a != kCornerListEnd && scanFace < faceLimit) {
        pairPos = scan;
        break;
      }
      ++scanEdge;
      scan += 2;
    }
    if (pairPos < 0)
      return;
    CurrentNetFace = static_cast<int16_t>(scanFace);
    CurrentEdgeIndex = static_cast<int16_t>(scanEdge);
    const int a = PendingEdges.Get(pairPos);
    const int b = PendingEdges.Get(pairPos + 1);
    FindNeighbourFace(a, b);
    PendingEdges[pairPos] = kCornerListEnd;
    PendingEdges[pairPos + 1] = kCornerListEnd;
    if (ProcResult == -1) {
      DrawGlueTab(mode);
      CancelEdgePair(a, b);
      continue;
    }
    const int n = NeighbourFace;
    QueueFaceEdges(n);
    CancelEdgePair(a, b);

    // Turn the neighbour so that its copy of the shared edge runs along the net's.
    const int fStart = FaceStart.Get(CurrentNetFace);
    const int xa = NetCoords.Get(fStart + 3 * CurrentEdgeIndex + 1);
    const int ya = NetCoords.Get(fStart + 3 * CurrentEdgeIndex + 2);
    const int xb = NetCoords.Get(fStart + 3 * (CurrentEdgeIndex + 1) + 1);
    const int yb = NetCoords.Get(fStart + 3 * (CurrentEdgeIndex + 1) + 2);
    float netAngle = DirectionAngle(xa, ya, xb, yb);
    const int nStart = FaceStart.Get(n);
    const int kb = nStart + 3 * NeighbourEdgeIndex; // corner of vertex b
    const int ka = kb + 3;                          // corner of vertex a
    NeighbourEdgeAngle = DirectionAngle(FlatFaces.Get(ka + 1), FlatFaces.Get(ka + 2),
                                        FlatFaces.Get(kb + 1), FlatFaces.Get(kb + 2));
    if (netAngle > 180)
      netAngle -= 360;
    if (NeighbourEdgeAngle > 180)
      NeighbourEdgeAngle -= 360;
    EdgeAngle = NeighbourEdgeAngle - netAngle;
    RotateFace(nStart);
    const int face = SourceFace(n);
    const auto m = static_cast<int16_t>(mode);
    if (jointMarks)
      ForJointOutlines(solidSlot, part, face,
                       [&](int col) { RotateJointOutline(static_cast<int16_t>(col), m); });

    const int dx = xa - NetCoords.Get(ka + 1);
    const int dy = ya - NetCoords.Get(ka + 2);
    ShiftFace(nStart, dx, dy);
    if (jointMarks)
      ForJointOutlines(solidSlot, part, face, [&](int col) {
        ShiftJointOutline(static_cast<int16_t>(col), static_cast<int16_t>(dx),
                          static_cast<int16_t>(dy), m);
      });

    const bool pattern = SetNetFaceStyle(face, mode);
    ProcResult = PlaceFace(mode, pattern, nStart);
    const int placed = ProcResult;
    RasterFace(mode, nStart);
    if (mode == 1 || mode == 2)
      NetPicture().Refresh();
    if (placed == -1) {
      NetOverlap = 255;
      return;
    }
    if (jointMarks)
      DrawJointMarks(mode, solidSlot, part, face);
  }
}

} // namespace

int16_t NetInt16(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -32768 && r <= 32767))
    throw NetRangeError("net coordinate out of range");
  return static_cast<int16_t>(r);
}

void QueueFaceEdges(int face) {
  if (face >= 0 && face < static_cast<int>(g_placed.size()) && g_placed[face]) {
    ProcResult = -1;
    return;
  }
  ProcResult = 0;
  if (face >= 0 && face < static_cast<int>(g_placed.size()))
    g_placed[face] = 1;
  PlacedFaces[g_placedCount++] = static_cast<int16_t>(face);
  int q = g_pendingEnd;
  PendingEdges[q] = kPendingFaceHead;
  PendingEdges[q + 1] = static_cast<int16_t>(face);
  q += 2;
  int pos = FaceStart.Get(face);
  while (FlatFaces.Get(pos + 3) != kCornerListEnd) {
    PendingEdges[q] = FlatFaces.Get(pos);
    PendingEdges[q + 1] = FlatFaces.Get(pos + 3);
    g_queuedEdges.Add(PendingEdges.Get(q), PendingEdges.Get(q + 1), q);
    q += 2;
    pos += 3;
  }
  PendingEdges[q] = kPendingEnd;
  g_pendingEnd = q;
}

void CancelEdgePair(int a, int b) {
  // The first pair of the queue, in queue order, that still reads (b, a).
  ProcResult = -1;
  g_queuedEdges.Find(b, a, [&](int q) {
    if (PendingEdges.Get(q) != b || PendingEdges.Get(q + 1) != a)
      return false;
    PendingEdges[q] = kCornerListEnd;
    PendingEdges[q + 1] = kCornerListEnd;
    ProcResult = 0;
    return true;
  });
}

void IsFacePlaced(int face) {
  const bool placed = face >= 0 && face < static_cast<int>(g_placed.size()) && g_placed[face];
  ProcResult = placed ? -1 : 0;
}

void FindNeighbourFace(int a, int b) {
  // The index holds the edges face by face in ascending order, each face's in corner order,
  // so the first unplaced owner found is the one a walk over the faces would find.
  ProcResult = -1;
  g_faceEdges.Find(b, a, [&](int value) {
    const int f = value / 1024;
    if (g_placed[static_cast<size_t>(f)])
      return false;
    NeighbourFace = static_cast<int16_t>(f);
    NeighbourEdgeIndex = static_cast<int16_t>(value % 1024);
    ProcResult = 0;
    return true;
  });
}

void RotateFace(int start) {
  RotCos = platform::CosDeg(EdgeAngle);
  RotSin = platform::SinDeg(EdgeAngle);
  int pos = start;
  while (FlatFaces.Get(pos) != kCornerListEnd) {
    // 32-fold fixed point, as 16-bit values.
    const int16_t x32 = NetInt16(32 * FlatFaces.Get(pos + 1));
    const int16_t y32 = NetInt16(32 * FlatFaces.Get(pos + 2));
    const float xr = RotCos * static_cast<float>(x32) - RotSin * static_cast<float>(y32);
    const float yr = RotSin * static_cast<float>(x32) + RotCos * static_cast<float>(y32);
    const int16_t bigX = NetInt16(xr);
    const int16_t bigY = NetInt16(yr);
    NetCoords[pos] = FlatFaces.Get(pos);
    NetCoords[pos + 1] = NetInt16(bigX / 32.0);
    NetCoords[pos + 2] = NetInt16(bigY / 32.0);
    pos += 3;
  }
  NetCoords[pos] = kCornerListEnd;
}

void ShiftFace(int start, int dx, int dy) {
  for (int pos = start; NetCoords.Get(pos) != kCornerListEnd; pos += 3) {
    NetCoords[pos + 1] = NetInt16(NetCoords.Get(pos + 1) + dx);
    NetCoords[pos + 2] = NetInt16(NetCoords.Get(pos + 2) + dy);
  }
}

void UnfoldSolidNet(int16_t faceLimit, int16_t mode, int16_t solidSlot, int16_t part) {
  OverlapSegmentCount = 0;
  NetOverlap = 0;
  ResetPlacementLists();
  PatternTarget = 0;
  if (mode == 1 || CaptionSpotPass == 1)
    NetPicture().Refresh();
  // A trial layout (mode 0) rasters nothing, so it leaves the scratch picture as it is.
  if (mode != 0)
    ClearJointScratch();
  else
    SetJointScratchPens();
  PlacedFaces.Clear();
  PendingEdges.Clear();
  g_pendingEnd = 0;
  g_placedCount = 0;
  NetBounds = {NetOrigin.X, NetOrigin.Y, NetOrigin.X, NetOrigin.Y};
  NetCoords.Clear();

  if (!BuildFaceStart()) {
    NetOverlap = 255;
    CurrentSolid = 0;
    return;
  }
  g_placed.assign(static_cast<size_t>(g_faceCount) + 1, 0);
  g_queuedEdges.Clear();
  g_faceEdges.Clear();
  for (int f = 1; f <= g_faceCount; ++f) {
    int pos = FaceStart.Get(f);
    for (int k = 0; FlatFaces.Get(pos + 3) != kCornerListEnd; ++k, pos += 3)
      g_faceEdges.Add(FlatFaces.Get(pos), FlatFaces.Get(pos + 3), f * 1024 + k);
  }
  try {
    LayOut(faceLimit, mode, solidSlot, part);
    if (NetOverlap == 0)
      TestNetContainment();
  } catch (const NetRangeError &) {
    NetOverlap = 255;
  }
  // The page's drawing: the faces, then the patterns with their outlines, then the marks.
  NetPicture().RecordHeldSteps();
  RecordJointMarks();
  CurrentSolid = 0;
}

bool SolidCanUnfold(int slot) {
  if (slot < 0 || slot >= kSolidSlots)
    return false;
  const int capacity = SolidTable(slot, kRowVertexCapacity);
  const int faceStart = FaceRecordStart(capacity);
  if (capacity < 3 || faceStart > kLastSolidRow)
    return false;
  int vertices = -1;
  for (int k = 0; kRowFirstVertex + 3 * k < faceStart; ++k) {
    if (SolidTable(slot, kRowFirstVertex + 3 * k) == kListEnd) {
      vertices = k;
      break;
    }
  }
  if (vertices < 3 || vertices > kMaxNetVertex + 1)
    return false;
  int row = faceStart;
  int faces = 0;
  while (true) {
    if (row > kLastSolidRow)
      return false;
    const int count = SolidTable(slot, row);
    if (count == kFaceListEnd)
      break;
    if (count < 3 || count > kMaxFlatCorners)
      return false;
    if (row + FaceRecordLength(count) > kLastSolidRow)
      return false;
    for (int c = 1; c <= count; ++c) {
      const int v = SolidTable(slot, row + c);
      if (v < 1 || v > vertices)
        return false;
    }
    row += FaceRecordLength(count);
    ++faces;
  }
  return faces >= 3 && faces == SolidTable(slot, kRowFaceCount);
}
