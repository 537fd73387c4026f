#include "geometry/solid_build.h"

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "platform/basic.h"

namespace {

constexpr int kMaxOutlineTriples = 17; // 16 points and the closing copy
constexpr int kMaxScaledVertices = 33;
constexpr int kMaxTwistedCorners = 199;

inline bool ValidSlot(int slot) { return slot >= 0 && slot < kSolidSlots; }
inline bool VertexInSlot(int v) { return v >= 0 && kRowFirstVertex + 3 * v + 2 <= kLastSolidRow; }
inline int VertexRow(int v) { return kRowFirstVertex + 3 * v; }

void PutVertex(int slot, int v, int x, int y, int z) {
  const int r = VertexRow(v);
  SolidTable(slot, r) = platform::ToInt16Checked(x);
  SolidTable(slot, r + 1) = platform::ToInt16Checked(y);
  SolidTable(slot, r + 2) = platform::ToInt16Checked(z);
}

// The index of the back twin (x, y, +depth) of the vertex at index v, appended behind the last
// vertex when the slot does not hold it yet.
int BackTwin(int slot, int v, int depth, int &vertexCount) {
  const int r = VertexRow(v);
  SearchVertex = {SolidTable(slot, r), SolidTable(slot, r + 1), depth};
  FindVertex();
  if (ProcResult >= 0)
    return ProcResult;
  const int twin = vertexCount++;
  PutVertex(slot, twin, SearchVertex.X, SearchVertex.Y, depth);
  SolidTable(slot, VertexRow(vertexCount)) = kListEnd;
  return twin;
}

} // namespace

void BuildPrismFromOutline() {
  const int slot = CurrentSolid;
  if (!ValidSlot(slot)) {
    ProcResult = -1;
    return;
  }
  const int depth = SolidDepth;

  // 1. and 2. The front vertices; the closing copy becomes the vertex end mark.
  int read = 0;
  for (int i = 0; i < 3 * kMaxOutlineTriples; i += 3) {
    if (WorkList[i] == kListEnd)
      break;
    PutVertex(slot, i / 3, WorkList[i], WorkList[i + 1], WorkList[i + 2] - depth);
    ++read;
  }
  const int endVertex = read > 0 ? read - 1 : 0;
  const int endRow = VertexRow(endVertex);
  SolidTable(slot, endRow) = kListEnd;
  SolidTable(slot, endRow + 1) = 0;
  SolidTable(slot, endRow + 2) = 0;
  const int n = read - 1;
  if (n < 3)
    return;

  // 3. The front cap, the points in outline order.
  SolidTable(slot, kRowVertexCapacity) = static_cast<int16_t>(2 * n + 2);
  int pos = FaceRecordStart(2 * n + 2);
  SolidTable(slot, pos) = static_cast<int16_t>(n);
  for (int k = 0; k < n; ++k)
    SolidTable(slot, pos + 1 + k) = static_cast<int16_t>(k + 1);
  pos += FaceRecordLength(n);

  // 4. The side quads: point k, its twin, the twin of the next point, the next point. For the last
  // point the rows of vertex n already hold the twin of point 0, closing the ring.
  int vertexCount = n;
  for (int k = 0; k < n; ++k) {
    const int twinK = BackTwin(slot, k, depth, vertexCount);
    const int twinNext = BackTwin(slot, k + 1, depth, vertexCount);
    const int next = k + 1 < n ? k + 1 : 0;
    SolidTable(slot, pos) = 4;
    SolidTable(slot, pos + 1) = static_cast<int16_t>(k + 1);
    SolidTable(slot, pos + 2) = static_cast<int16_t>(twinK + 1);
    SolidTable(slot, pos + 3) = static_cast<int16_t>(twinNext + 1);
    SolidTable(slot, pos + 4) = static_cast<int16_t>(next + 1);
    pos += FaceRecordLength(4);
  }

  // 5. The back cap: the twins in reverse order, starting with the twin of point 1.
  const int lastVertex = 2 * n - 1;
  SolidTable(slot, pos) = static_cast<int16_t>(n);
  int j = n + 1;
  for (int c = 1; c <= n; ++c) {
    if (j <= n - 1)
      j = lastVertex;
    SolidTable(slot, pos + c) = static_cast<int16_t>(j + 1);
    --j;
  }
  pos += FaceRecordLength(n);
  SolidTable(slot, pos) = kFaceListEnd;
  PointListPos = pos + 1;

  // 6. Front cap, n sides, back cap.
  SolidTable(slot, kRowFaceCount) = static_cast<int16_t>(n + 2);
}

void BuildDrawnPrism() {
  int i = 0;
  for (; i < kOutline3DSize; ++i) {
    if (Outline3D[i] == kListEnd)
      break;
    VertexList[i] = Outline3D[i];
  }
  VertexList[i] = kListEnd;
  for (int t = 0; t + 2 < kWorkListSize && t <= 9999; t += 3) {
    if (VertexList[t] == kListEnd) {
      WorkList[t] = kListEnd;
      break;
    }
    WorkList[t] = VertexList[t];
    WorkList[t + 1] = VertexList[t + 1];
    WorkList[t + 2] = VertexList[t + 2];
  }
  BuildPrismFromOutline();
  PointListPos = 0;
  CurrentSolid = 0;
  BuildFaceOutlineList();
  VertexList[PointListPos] = kListEnd;
}

void TwistFaceVertices(int face, int yAngle, int xAngle) {
  PointListPos = 0;
  const bool listed = GetFaceVertexList(face);
  RotAngleY = static_cast<int16_t>(yAngle);
  RotAngleX = static_cast<int16_t>(xAngle);
  if (!listed)
    return;
  CarryVertexIndex = 1;
  PointListPos = 0;
  RotatePointList();
  CarryVertexIndex = 0;
  for (int e = 0; e < kMaxTwistedCorners; ++e) {
    const int at = kTurnedListOffset + 4 * e;
    if (VertexList[at] == kListEnd)
      break;
    const int v = VertexList[at + 3];
    if (!VertexInSlot(v))
      continue;
    const int r = VertexRow(v);
    SolidTable(0, r) = VertexList[at];
    SolidTable(0, r + 1) = VertexList[at + 1];
    SolidTable(0, r + 2) = VertexList[at + 2];
  }
}

void PrepareSolidGeometry() {
  const int slot = CurrentSolid;
  if (!ValidSlot(slot)) {
    ProcResult = -1;
    return;
  }
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(0, r) = SolidTable(slot, r);
  const int angleX = RotAngleX, angleY = RotAngleY;
  TwistFaceVertices(0, angleY, angleX);
  TwistFaceVertices(SolidTable(0, kRowFaceCount) - 1, -angleY, -angleX);
  // The size scales the twisted shape about the origin.
  const double f = (SolidTable(0, kRowSize) + 100) / 100.0;
  for (int v = 0; v < kMaxScaledVertices; ++v) {
    const int r = VertexRow(v);
    if (SolidTable(0, r) == kListEnd)
      break;
    for (int c = 0; c < 3; ++c)
      SolidTable(0, r + c) = platform::ToInt16Checked(f * SolidTable(0, r + c));
  }
}
