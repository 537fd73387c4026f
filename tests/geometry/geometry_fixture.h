// Small helpers shared by the solid geometry tests: a clean store and a prism built from a list of
// outline points.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "geometry/solid_build.h"

struct Pt {
  int x, y;
};

struct V3 {
  int x, y, z;
  bool operator==(const V3 &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const V3 &v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

class GeometryTest : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    ResetGeometryState();
  }

  // Builds the prism of `points` (closing copy added) with half thickness `depth` in `slot`.
  static void BuildPrism(int slot, const std::vector<Pt> &points, int depth = 30) {
    int i = 0;
    for (const Pt &p : points) {
      WorkList[i++] = static_cast<int16_t>(p.x);
      WorkList[i++] = static_cast<int16_t>(p.y);
      WorkList[i++] = 0;
    }
    WorkList[i++] = static_cast<int16_t>(points.front().x);
    WorkList[i++] = static_cast<int16_t>(points.front().y);
    WorkList[i++] = 0;
    WorkList[i] = kListEnd;
    SolidDepth = static_cast<int16_t>(depth);
    CurrentSolid = static_cast<int16_t>(slot);
    BuildPrismFromOutline();
  }

  // The corner lists (1-based vertex numbers) of every face of `slot`, in face order.
  static std::vector<std::vector<int>> Faces(int slot) {
    std::vector<std::vector<int>> faces;
    for (int f = 0;; ++f) {
      const int p = FindFaceRecord(slot, f);
      if (p < 0)
        break;
      std::vector<int> corners;
      for (int c = 1; c <= SolidTable(slot, p); ++c)
        corners.push_back(SolidTable(slot, p + c));
      faces.push_back(corners);
    }
    return faces;
  }

  // The vertices of `slot` up to the end mark.
  static std::vector<V3> Vertices(int slot) {
    std::vector<V3> v;
    for (int r = kRowFirstVertex; r + 2 <= kLastSolidRow && SolidTable(slot, r) != kListEnd; r += 3)
      v.push_back({SolidTable(slot, r), SolidTable(slot, r + 1), SolidTable(slot, r + 2)});
    return v;
  }
};
