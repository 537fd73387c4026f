// Timing of the paper-saving print job over a full model of 127 parts. Not a test: run it with
//   test_nets --gtest_also_run_disabled_tests --gtest_filter='*PrintBenchmark*'
// on an optimised build.
#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <cstdio>

#include "app/settings.h"
#include "app/shared_state.h"
#include "nets/batch_nets.h"
#include "nets/net_page.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/print_nets.h"
#include "nets/ten1.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "print_fixture.h"
#include "support/grab.h"

namespace {

double MillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

TEST(DISABLED_PrintBenchmark, PaperSavingJobOver127Parts) {
  printfix::Reset();
  const QString folder = testsupport::ScratchDir(QStringLiteral("print_benchmark"));
  QDir(folder).removeRecursively();
  printfix::UsePrinter(platform::PrinterKind::PngPages, folder);
  PaperSavingOff = 0;
  ContinuousPrint = 1;
  SmoothNets = 1;
  // Prisms of 3 to 12 corners in sizes from small to large.
  for (int p = 0; p < 127; ++p)
    partfix::AddPart(p, p + 1, netfix::RegularOutline(3 + p % 10, 20 + (p * 7) % 50),
                     10 + (p * 3) % 30, QStringLiteral("p%1").arg(p));

  // As the print menu prepares the job: the net window at the print width, every net measured,
  // the largest scale at which all fit.
  JobRunning = 1;
  Ten1().SetWidth(PrintQualityWidth);
  auto start = std::chrono::steady_clock::now();
  PrepareAllNets();
  const double measure = MillisSince(start);
  PresetPrintSize();
  CommonNetScale = ThePr_Size().Pbar.Value() / 100.0;
  platform::DialogSeam::ScriptReply(platform::kYes);
  start = std::chrono::steady_clock::now();
  PrintNets();
  const double job = MillisSince(start);

  const platform::Surface &page = NetPage();
  const auto planStart = std::chrono::steady_clock::now();
  const auto sheets = PlanSheetsBySize(page.ScaleWidth(), page.ScaleHeight(), CommonNetScale);
  const double plan = MillisSince(planStart);
  const int pages = static_cast<int>(QDir(folder).entryList({"*.png"}).size());
  EXPECT_GT(pages, 0);
  std::printf("127 parts at %.0f %%: measuring the nets %.0f ms; laying out and rendering %d "
              "sheets (the dry pass counted %zu) to PNG %.0f ms; the dry pass alone %.3f ms\n",
              CommonNetScale * 100, measure, pages, sheets.size(), job, plan);
  printfix::TearDown();
}

} // namespace
