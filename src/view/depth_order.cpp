/*
 * Works on the flat point list ViewFaces, in which marks separate faces and parts, and uses
 * PartSolidOrder to turn a part's place in the list into its solid slot. MarkGroundParts needs the
 * part marks, which SortFacesByDepth overwrites, so it has to run first on a given list.
 */
#include "view/depth_order.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "view/view_state.h"

void SortFacesByDepth() {
  struct Face {
    size_t start, end;
    int key;
    int32_t id;
  };
  std::vector<Face> faces;
  const size_t n = ViewFaces.size();
  size_t part = 0;
  int counter = 0;
  // A face runs up to the next marked point. The mark of the very first point is not looked at,
  // since a face starts there anyway.
  for (size_t s = 0; s < n;) {
    size_t e = s + 1;
    long long sumZ = ViewFaces[s].z;
    while (e < n && ViewFaces[e].mark == kNoMark)
      sumZ += ViewFaces[e++].z;
    // The key is minus the mean depth, every listed point counted (the closing repetition of the
    // first corner too).
    const int key = static_cast<int>(
        platform::RoundHalfEven(-(static_cast<double>(sumZ) / static_cast<double>(e - s))));
    // The id joins slot and face number: face 2 of slot 3 is 3 * 256 + 2 = 770. Depths 10, 20, 30,
    // 10 have the mean 17.5 and give the key -18, so a smaller key lies farther away.
    const int slot = part < PartSolidOrder.size() ? PartSolidOrder[part] : 0;
    faces.push_back({s, e, key, slot * 256 + counter});
    ++counter;
    if (e < n && ViewFaces[e].mark == kPartStart) {
      ViewFaces[e].mark = kFaceStart;
      ++part;
      counter = 0;
    }
    s = e;
  }

  // Farthest first; nearest first when the depth buffer decides what is seen. Faces of equal depth
  // keep their list order either way.
  const bool nearestFirst = FullMemoryMode == 1 && DisplayMode == 2;
  std::vector<size_t> order(faces.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return nearestFirst ? faces[a].key > faces[b].key : faces[a].key < faces[b].key;
  });

  ModelFaceIds.clear();
  ModelFaceIds.reserve(order.size());
  ViewFacesCopy.clear();
  ViewFacesCopy.reserve(n);
  for (size_t k : order) {
    const Face &f = faces[k];
    ModelFaceIds.push_back(f.id);
    for (size_t i = f.start; i < f.end; ++i) {
      ViewPoint p = ViewFaces[i];
      p.mark = i == f.start ? kFaceStart : kNoMark;
      ViewFacesCopy.push_back(p);
    }
  }
  // The first point starts a polygon by itself; with a mark, CalcModelPolygonWindings would count
  // an empty polygon before it.
  if (!ViewFacesCopy.empty())
    ViewFacesCopy.front().mark = kNoMark;
}

// Takes the lowest y of each part, then compares them: lows of -120, -118 and -100 give the ground
// -120 and the marks 3, 2 and 0. On a tie the earlier part gets the 3.
void MarkGroundParts() {
  std::vector<int> lowest;
  int low = 999;
  for (size_t i = 0; i < ViewFaces.size(); ++i) {
    if (ViewFaces[i].mark == kPartStart) {
      lowest.push_back(low);
      low = 999;
    }
    low = std::min(low, ViewFaces[i].y);
  }
  lowest.push_back(low);

  int ground = lowest.front();
  size_t lowestPart = 0;
  for (size_t k = 1; k < lowest.size(); ++k)
    if (lowest[k] < ground) {
      ground = lowest[k];
      lowestPart = k;
    }
  // A level beyond 770 in either direction is replaced by -770, which is also the result for an
  // empty list, whose low stays 999.
  if (std::abs(ground) > 770)
    ground = -770;
  GroundLevel = static_cast<int16_t>(ground);
  for (size_t k = 0; k < lowest.size() && k < PartSolidOrder.size(); ++k) {
    const int s = PartSolidOrder[k];
    if (s < 0 || s >= kSolidSlots)
      continue;
    PartGroundMarks[s] = std::abs(lowest[k] - ground) <= 3 ? 2 : 0;
  }
  // Set after the loop, which has just given this part a 2 or a 0.
  if (lowestPart < PartSolidOrder.size()) {
    const int s = PartSolidOrder[lowestPart];
    if (s >= 0 && s < kSolidSlots)
      PartGroundMarks[s] = 3;
  }
}
