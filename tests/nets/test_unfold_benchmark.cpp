// Timing of the root search's trial layouts. Not a test: run it with
//   test_nets --gtest_also_run_disabled_tests --gtest_filter='*UnfoldBenchmark*'
// on an optimised build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/model_store.h"
#include "nets/batch_nets.h"
#include "nets/net_fixtures.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/unfold.h"
#include "part_net_fixture.h"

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

namespace {

// A whole model of 127 parts (prisms of 8 to 16 corners), unfolded for printing as the print menu
// does, set against the same parts' root trials alone: flattening and laying out each part from
// every side face, as the root search does in its two passes.
TEST(DISABLED_UnfoldBenchmark, WholeModelAgainstItsTrials) {
  partfix::ResetAll();
  for (int p = 0; p < 127; ++p) {
    const int corners = 8 + p % 9;
    partfix::AddPart(p, p + 1, netfix::RegularOutline(corners, 40 + p % 30), 15 + p % 20,
                     QStringLiteral("p%1").arg(p));
  }
  using Clock = std::chrono::steady_clock;
  auto best = [](auto &&work) {
    double ms = 1e9;
    for (int r = 0; r < 5; ++r) {
      const auto t0 = Clock::now();
      work();
      ms = std::min(ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return ms;
  };
  const double wholeMs = best([] { PrepareAllNets(); });
  const double trialsMs = best([] {
    for (int p = 0; p < 127; ++p) {
      const int slot = PartsTable(p, kPartSolid);
      const int faces = SolidTable(slot, kRowFaceCount);
      std::vector<RootTrial> trials;
      for (int i = 1; i <= faces - 2; ++i) {
        PrepareNetWorkSlot(slot);
        const bool listed = TryRootFace(i, faces, static_cast<int16_t>(slot));
        trials.push_back({i, listed && NetOverlap == 0, NetBounds.MaxX});
      }
      const int chosen = ChooseRootFace(trials.data(), static_cast<int>(trials.size()));
      for (int i = 1; i <= chosen; ++i) {
        PrepareNetWorkSlot(slot);
        TryRootFace(i, faces, static_cast<int16_t>(slot));
      }
    }
  });
  std::printf("127 parts: PrepareAllNets %.2f ms, their root trials %.2f ms, ratio %.2f\n", wholeMs,
              trialsMs, wholeMs / trialsMs);
  partfix::ResetAll();
  SetNetPage(nullptr);
}

} // namespace
