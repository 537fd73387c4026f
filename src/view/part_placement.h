// The placed faces of the model's parts, kept from one drawing to the next. Placing a part
// (its solid's effective shape listed, turned by the part's angles and moved to its place) is most
// of what a drawing costs besides the painting, and a drawing mostly shows the model as the last
// one did: a turned view, a new colour or another display mode place nothing anew. A part is placed
// again when its solid's rows (any of them) or its own slot, position or angle rows differ from
// those it was placed with; a solid's effective shape is listed again when its rows differ. A
// joined part is aligned again when its joint rows, its own or its parent's solid, its parent
// part's place, angles and joined state, or (for a joined parent) the parent's aligned vertices
// differ. The lists' storage is kept too, so a drawing does not hand memory back that the next
// one needs.
#pragma once

#include <vector>

#include "view/view_state.h"

// One placement of the model's parts, from its start to its end; its start notes the solids whose
// rows changed since the last one. A placement begun inside another (a message shown during a
// placement lets a drawing in) places everything anew, into lists of its own, and leaves the kept
// ones alone.
class PartPlacement {
public:
  PartPlacement();
  ~PartPlacement();
  PartPlacement(const PartPlacement &) = delete;
  PartPlacement &operator=(const PartPlacement &) = delete;

  // The faces of free part `part` of solid `slot` as PlaceFreePartFaces places them, with its frame
  // test in `outside`. The list stays valid until the next call for the same part or the end of
  // this placement.
  const FaceList &FreePart(int part, int slot, bool &outside);
  // Joined part `part` placed as PlaceJoinedPartFaces places it (its rows 1 to 3 and its solid's
  // column of PartVertexTable set as the alignment sets them), with its frame test in `outside`;
  // null when it cannot be aligned. A part with a pending screen drag is always aligned anew.
  const FaceList *JoinedPart(int part, bool &outside);
  // The faces the last JoinedPart call for `part` gave.
  const FaceList &AlignedPart(int part);

private:
  bool kept_;
  std::vector<FaceList> own_; // the lists of a placement that does not use the kept ones
};

// Forgets every kept placement, so the next drawing places every part anew.
void ForgetPlacedParts();
