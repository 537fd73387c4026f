/*
 * Lays out a trial net at scale 1: begin once, flatten the pieces in order, then unfold, all
 * sharing FlatFacesPos.
 */
#include "nets/net_trial.h"

#include "core/model_store.h"
#include "geometry/geometry_state.h"
#include "nets/flatten.h"
#include "nets/joint_marks.h"
#include "nets/net_state.h"
#include "nets/unfold.h"

namespace {
constexpr int16_t kOutlineEnd = 9999; // the x row after an outline's last vertex
} // namespace

void BeginNetTrial() {
  NetOverlap = 0;
  FlatFacesPos = 0;
}

void FlattenTrialFace(int piece, int face) {
  JointOutlines(piece, 0) = kOutlineEnd;
  // Entries count from 1, so the root, piece 0, goes to entry 1.
  FlatFaceSource[piece + 1] = static_cast<int16_t>(face);
  PointListPos = 0;
  FlattenFace();
}

bool UnfoldTrial(int16_t lastFace) {
  FlatFaces[FlatFacesPos] = kListEnd;
  PointListPos = 0;
  NetScale = 1.0f;
  NetOrigin = {};
  NetBounds = {};
  UnfoldSolidNet(lastFace, 0, 0, 99);
  return NetOverlap == 0;
}
