// The name dialog's trial net runs on the net maker's unfolder when it is part of the build.
#include "editor/editor_hooks.h"

#if __has_include("nets/unfold.h") && __has_include("nets/flatten.h")
#include "app/model_store.h"
#include "geometry/geometry_state.h"
#include "nets/flatten.h"
#include "nets/net_state.h"
#include "nets/unfold.h"

void LinkNetTrial() {
  EditorHooks& h = Hooks();
  h.BeginNetTrial = [] {
    NetOverlap = 0;
    FlatFacesPos = 0;
  };
  h.FlattenTrialFace = [](int piece, int face) {
    FlatFaceSource[piece + 1] = static_cast<int16_t>(face);
    PointListPos = 0;
    FlattenFace();
  };
  h.UnfoldTrial = [](int16_t lastFace) {
    FlatFaces[FlatFacesPos] = kListEnd;
    PointListPos = 0;
    NetScale = 1.0f;
    NetOrigin = {};
    NetBounds = {};
    UnfoldSolidNet(lastFace, 0, 0, 99);
    return NetOverlap == 0;
  };
}
#else
// Without the unfolder no trial is made.
void LinkNetTrial() {}
#endif
