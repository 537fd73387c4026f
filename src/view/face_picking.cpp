#include "view/face_picking.h"

#include "geometry/geometry_state.h"
#include "geometry/plane_geometry.h"
#include "view/view_state.h"

namespace {
constexpr int kPickClose = 5000;
// The last element a pair may start at.
constexpr size_t kLastPairStart = 28511;
} // namespace

int PickModelFace(const int16_t &x, const int16_t &y) {
  const std::vector<int16_t> &list = ModelPickPolys;
  int found = -1;
  int corners = 0; // pairs of the polygon under test, in WorkList
  WorkList[0] = kListEnd;
  for (size_t i = 0; i + 1 < list.size() && i <= kLastPairStart; i += 2) {
    const int a = list[i], b = list[i + 1];
    if (a == kListEnd)
      break;
    if (a == kPickClose) {
      const int w = WindingAngle(x, y);
      if (w == 360 || w == -360)
        found = b;
      corners = 0;
      WorkList[0] = kListEnd;
      if (i + 2 < list.size() && list[i + 2] == kListEnd)
        break;
      continue;
    }
    if (a > kPickClose)
      continue;
    // The polygon keeps room for its end mark inside the work list.
    if (2 * corners + 2 >= kWorkListSize)
      continue;
    WorkList[2 * corners] = static_cast<int16_t>(a);
    WorkList[2 * corners + 1] = static_cast<int16_t>(b);
    ++corners;
    WorkList[2 * corners] = kListEnd;
  }
  return found;
}
