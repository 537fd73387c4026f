// Timing of the root search's trial layouts. Not a test: run it with
//   test_nets --gtest_also_run_disabled_tests --gtest_filter='*UnfoldBenchmark*'
// on an optimised build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "app/model_store.h"
#include "nets/net_fixtures.h"
#include "nets/net_state.h"
#include "nets/unfold.h"

namespace {

// Microseconds for flattening and laying out the solid in slot 0 from every side face.
double EveryRootMicros(int corners, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  int clean = 0;
  for (int r = 0; r < repeats; ++r)
    for (int root = 1; root <= corners; ++root) {
      netfix::UnfoldFromRoot(root, 0);
      clean += NetOverlap == 0;
    }
  const auto end = std::chrono::steady_clock::now();
  EXPECT_GT(clean, 0);
  return std::chrono::duration<double, std::micro>(end - start).count() / repeats;
}

TEST(DISABLED_UnfoldBenchmark, EveryRootOfLargePrisms) {
  ResetModelStore();
  ResetNetState();
  const int repeats = 200;
  double per12 = 0;
  for (int corners : {12, 16}) {
    netfix::BuildPrism(1, netfix::RegularOutline(corners, 100), 40);
    const double us = EveryRootMicros(corners, repeats);
    if (corners == 12)
      per12 = us;
    std::printf("%d-corner prism, all %d roots: %.1f us per solid (%.1f us per root)\n", corners,
                corners, us, us / corners);
  }
  std::printf("127 solids of 12 corners from every root: %.2f ms\n", 127 * per12 / 1000.0);
}

} // namespace
