/*
 * Writes prisms into a column of SolidTable and flattens and unfolds the solid that stands in
 * column 0. BuildPrism ends by copying its column to 0, the one FlattenForRoot works on, so the
 * prism built last is the one unfolded. UnfoldFromRoot runs the flattening itself and then sets
 * the scale and origin before it unfolds; the faces pass between the steps in global lists.
 */
#include "nets/net_fixtures.h"

#include <cmath>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/point_lists.h"
#include "nets/flatten.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "nets/unfold.h"

namespace netfix {

void BuildPrism(int slot, const Outline &outline, int depth) {
  for (int r = 0; r <= kLastSolidRow; ++r)
    SolidTable(slot, r) = 0;
  const int n = static_cast<int>(outline.size());
  for (int k = 0; k < n; ++k) {
    const int r = kRowFirstVertex + 3 * k;
    SolidTable(slot, r) = static_cast<int16_t>(outline[k].first);
    SolidTable(slot, r + 1) = static_cast<int16_t>(outline[k].second);
    SolidTable(slot, r + 2) = static_cast<int16_t>(-depth);
    // Vertex k + 1 lies at -depth and its twin n + k + 1 at +depth, so the two ends of an edge
    // along the depth are n numbers apart.
    const int t = kRowFirstVertex + 3 * (n + k);
    SolidTable(slot, t) = static_cast<int16_t>(outline[k].first);
    SolidTable(slot, t + 1) = static_cast<int16_t>(outline[k].second);
    SolidTable(slot, t + 2) = static_cast<int16_t>(depth);
  }
  SolidTable(slot, kRowFirstVertex + 6 * n) = kListEnd;
  SolidTable(slot, kRowVertexCapacity) = static_cast<int16_t>(2 * n + 2);
  int row = FaceRecordStart(2 * n + 2);
  auto face = [&](const std::vector<int> &corners) {
    SolidTable(slot, row) = static_cast<int16_t>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
      SolidTable(slot, row + 1 + static_cast<int>(i)) = static_cast<int16_t>(corners[i]);
    row += FaceRecordLength(static_cast<int>(corners.size()));
  };
  std::vector<int> front;
  for (int k = 1; k <= n; ++k)
    front.push_back(k);
  face(front);
  for (int k = 0; k < n; ++k) {
    // The last side wraps round to the first vertex: n = 4 and k = 3 give the corners 4, 8, 5, 1.
    const int next = k + 1 < n ? k + 1 : 0;
    face({k + 1, n + k + 1, n + next + 1, next + 1});
  }
  std::vector<int> back;
  int j = n + 1;
  for (int i = 0; i < n; ++i) {
    // Counts down round the ring at +depth and jumps to its top after vertex n + 1; n = 4 gives 6,
    // 5, 8, 7.
    if (j <= n - 1)
      j = 2 * n - 1;
    back.push_back(j + 1);
    --j;
  }
  face(back);
  SolidTable(slot, row) = kFaceListEnd;
  SolidTable(slot, kRowFaceCount) = static_cast<int16_t>(n + 2);
  CopySolidColumn(slot, 0);
}

Outline RegularOutline(int n, int r) {
  Outline o;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * 3.14159265358979 * k / n;
    o.emplace_back(static_cast<int>(std::lround(r * std::cos(a))),
                   static_cast<int>(std::lround(r * std::sin(a))));
  }
  return o;
}

int FlattenForRoot(int root) {
  const int faces = SolidTable(0, kRowFaceCount);
  // The root must be a side, 1 to faces - 2, since a cap would be listed twice. A cube with root 3
  // gives 3, 1, 2, 4, 0, 5.
  std::vector<int> order{root};
  for (int f = 1; f <= faces - 2; ++f)
    if (f != root)
      order.push_back(f);
  order.push_back(0);
  order.push_back(faces - 1);
  FlatFacesPos = 0;
  FlatFaces.Clear();
  FlatFaceSource.Clear();
  CurrentSolid = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    PointListPos = 0;
    GetFaceVertexList(order[k]);
    // The back cap is flattened mirrored in y.
    if (order[k] == faces - 1)
      for (int i = 0; VertexList[i] != kListEnd; i += 4)
        VertexList[i + 1] = static_cast<int16_t>(-VertexList[i + 1]);
    PointListPos = 0;
    FlattenFace();
    FlatFaceSource[static_cast<int>(k) + 1] = static_cast<int16_t>(order[k]);
  }
  FlatFaces[FlatFacesPos] = kListEnd;
  return faces;
}

void UnfoldFromRoot(int root, int mode) {
  const int faces = FlattenForRoot(root);
  NetScale = 1.0f;
  NetOrigin = {};
  UnfoldSolidNet(static_cast<int16_t>(faces - 1), static_cast<int16_t>(mode), 0, 99);
}

} // namespace netfix
