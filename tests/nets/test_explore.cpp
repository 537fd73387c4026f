/*
 * Prints how several prisms unfold from different root faces, for reading by eye: it holds no
 * expectations. Each shape is built as solid 1, then unfolded once per root, and the globals the
 * unfolding leaves behind are printed before the next root replaces them.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "app/model_store.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "nets/unfold.h"

TEST(Explore, Dump) {
  ResetNetState();
  struct Shape { const char* name; netfix::Outline o; int depth; };
  std::vector<Shape> shapes = {
    {"cube", {{-20,-20},{20,-20},{20,20},{-20,20}}, 20},
    {"hex", netfix::RegularOutline(6, 30), 30},
    {"L", {{-40,-40},{40,-40},{40,-20},{-20,-20},{-20,40},{-40,40}}, 30},
    {"star", {{0,60},{-14,20},{-57,19},{-23,-6},{-35,-49},{0,-24},{35,-49},{23,-6},{57,19},{14,20}}, 30},
    {"thin", {{-100,-10},{100,-10},{100,10},{-100,10}}, 60},
  };
  for (auto& s : shapes) {
    netfix::BuildPrism(1, s.o, s.depth);
    int F = SolidTable(0, kRowFaceCount);
    // Face 0 and face F - 1 are the caps, so only side faces serve as root: 1 to 4 for the cube's
    // six faces.
    for (int root = 1; root <= F - 2; ++root) {
      netfix::UnfoldFromRoot(root, 0);
      printf("%s root %d overlap %d bounds %d %d %d %d placed:", s.name, root, NetOverlap, NetBounds.MinX, NetBounds.MinY, NetBounds.MaxX, NetBounds.MaxY);
      // A zero ends the list; entries are net face numbers, which FlatFaceSource turns into the
      // solid's own.
      for (int i = 0; PlacedFaces.Get(i) != 0; ++i) printf(" %d", FlatFaceSource.Get(PlacedFaces.Get(i)));
      printf("\n");
      if (std::string(s.name) == "cube" && root == 1) {
        // FaceStart's entry 0 holds one more than the last net face.
        for (int k = 1; k < FaceStart.Get(0); ++k) {
          printf("  face %d:", FlatFaceSource.Get(k));
          for (int p = FaceStart.Get(k); NetCoords.Get(p) != 9999; p += 3) printf(" (%d:%d,%d)", NetCoords.Get(p), NetCoords.Get(p+1), NetCoords.Get(p+2));
          printf("\n  flat %d:", FlatFaceSource.Get(k));
          // The same start offset serves both lists, so each placed corner can be compared with
          // its flat one.
          for (int p = FaceStart.Get(k); FlatFaces.Get(p) != 9999; p += 3) printf(" (%d:%d,%d)", FlatFaces.Get(p), FlatFaces.Get(p+1), FlatFaces.Get(p+2));
          printf("\n");
        }
      }
    }
  }
}
