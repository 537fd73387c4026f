// Timing of the paper-saving print job. Not a test: run it with
//   test_nets --gtest_also_run_disabled_tests --gtest_filter='*PrintBenchmark*'
// on an optimised build, on one core (taskset -c 0).
//
// PaperSavingJobOver127Parts: a model of 127 mixed prisms laid out and rendered to PNG pages.
// PaperSavingJobToPdf: the tests' prism of 12 corners, 1, 16 and 127 of them as parts of their
// own, printed to a PDF file at the print-size dialog's preset on A4 with the nets smoothed (as
// the settings start), from the measuring of the nets to the file in place, in time on the clock
// and in the CPU time of the thread; set against
//  - the same page pictures written to a PDF by a plain QPdfWriter loop in the same run;
//  - the "Export Paper Model" add-on of Blender on the same prisms at the matching scale, when
//    `blender` and the add-on are installed (scripts/bench_paper_model.py, run headless; its
//    time is taken inside its process, from the export's start to its return, on the clock and
//    in the CPU time of its thread).
// Each figure is the median of several runs. KIREVO_BENCH_PRISMS, KIREVO_BENCH_RUNS and
// KIREVO_BENCH_JOB_ONLY (below) choose the counts, the runs and the job alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/batch_nets.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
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

// The CPU time this thread has used: on a shared machine the wall clock also counts the time the
// core spent on other programs, which moves from run to run.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty()      ? 0
         : v.size() % 2 ? v[v.size() / 2]
                        : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
  Theten1().SetWidth(PrintQualityWidth);
  auto start = std::chrono::steady_clock::now();
  PrepareAllNets();
  const double measure = MillisSince(start);
  PresetPrintSize();
  CommonNetScale = ThePr_Size().Pbar.Value() / 100.0;
  platform::DialogSeam::ScriptReply(platform::kYes);
  start = std::chrono::steady_clock::now();
  PrintNets();
  platform::EndPrintOutput();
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

// The tests' prism of 12 corners, `count` of them as parts of their own.
constexpr int kCorners = 12, kRadius = 100, kDepth = 40;
void Prisms(int count) {
  for (int p = 0; p < count; ++p)
    partfix::AddPart(p, p + 1, netfix::RegularOutline(kCorners, kRadius), kDepth,
                     QStringLiteral("p%1").arg(p));
}

struct Job {
  double ms = 0, cpuMs = 0;
  double scale = 0;                // the preset scale
  double mmPerUnit = 0;            // an outline unit on the paper
  int netWidth = 0, netHeight = 0; // the first part's measured net, in net units
};

// One paper-saving job as the print menu and the print-size dialog's OK run it, from the
// measuring of the nets to the end of the print output.
// With `asPictures` the page's drawing is not kept, and the pages are printed as their pictures,
// as they were before the pages were drawn as lines and text.
Job RunJob(int count, platform::PrinterKind kind, const QString &location,
           bool asPictures = false) {
  printfix::Reset();
  printfix::UsePrinter(kind, location);
  PaperSavingOff = 0;
  ContinuousPrint = 1;
  SmoothNets = 1; // as the settings start: the printed nets are smoothed
  Prisms(count);
  JobRunning = 1;
  Theten1().SetWidth(PrintQualityWidth);
  if (asPictures)
    NetPage().KeepDrawing(false);
  platform::DialogSeam::ScriptReply(platform::kYes);
  Job job;
  // A net unit is a page pixel at scale 1; the page is fitted to the paper as the page printing
  // fits it.
  const platform::Surface &page = NetPage();
  const platform::PrinterObject &printer = platform::Printer();
  const double pw = page.ScaleWidth() * 15.0, ph = page.ScaleHeight() * 15.0;
  const double fit = std::min(printer.ScaleWidth() / pw, printer.ScaleHeight() / ph) *
                     (PrintQualityWidth >= 12500 ? 0.95 : 0.93);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuMs();
  PrepareAllNets();
  PresetPrintSize();
  CommonNetScale = ThePr_Size().Pbar.Value() / 100.0;
  platform::StartPrintOutput();
  PrintNets();
  EXPECT_TRUE(platform::EndPrintOutput());
  job.ms = MillisSince(start);
  job.cpuMs = ThreadCpuMs() - cpuStart;
  job.scale = CommonNetScale;
  job.netWidth = PartNetExtents.MaxX[0];
  job.netHeight = PartNetExtents.MaxY[0];
  job.mmPerUnit = CommonNetScale * 15 * fit * 25.4 / 1440;
  return job;
}

// The pages of one job as the recording printer keeps them.
std::vector<platform::PrintPage> RecordedJob(int count) {
  RunJob(count, platform::PrinterKind::Recording, QString());
  return printfix::RecordedPages();
}

// The same pages written by a plain QPdfWriter loop: A4, the 5 mm margin, each picture drawn
// into its place.
void QPdfWriterLoop(const std::vector<platform::PrintPage> &pages, const QString &path) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  writer.setResolution(1200);
  QPainter p(&writer);
  p.scale(1200 / 1440.0, 1200 / 1440.0);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0)
      writer.newPage();
    for (const platform::PrintStep &step : pages[i])
      if (step.kind == platform::PrintStep::Picture)
        p.drawImage(step.dest, step.picture,
                    QRectF(step.source.x() / 15, step.source.y() / 15, step.source.width() / 15,
                           step.source.height() / 15));
  }
}

struct Peer {
  bool ran = false;
  QString why; // when it did not run
  double ms = 0, cpuMs = 0;
  qint64 bytes = 0;
  int pages = 0;
};

// The add-on's export of `count` prisms of the same shape at the paper size they have in our
// job, the median of `runs` exports in one Blender process.
Peer RunPeer(int count, double mmPerUnit, int runs, const QString &pdf) {
  Peer peer;
  const QString blender = QStandardPaths::findExecutable(QStringLiteral("blender"));
  if (blender.isEmpty()) {
    peer.why = QStringLiteral("blender is not installed");
    return peer;
  }
  const QString script = QStringLiteral(KIREVO_SOURCE_DIR "/scripts/bench_paper_model.py");
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(blender, {"-b", "--factory-startup", "--python", script, "--", QString::number(count),
                    QString::number(kCorners), QString::number(kRadius), QString::number(kDepth),
                    QString::number(mmPerUnit, 'g', 10), QString::number(runs), pdf});
  p.waitForFinished(30 * 60 * 1000);
  const QString out = QString::fromUtf8(p.readAll());
  for (const QString &line : out.split('\n')) {
    if (line.startsWith(QLatin1String("PEER-MISSING "))) {
      peer.why = line.mid(13);
      return peer;
    }
    if (line.startsWith(QLatin1String("PEER-MS "))) {
      std::vector<double> ms;
      for (const QString &v : line.mid(8).split(' ', Qt::SkipEmptyParts))
        ms.push_back(v.toDouble());
      peer.ms = Median(ms);
      peer.ran = !ms.empty();
    }
    if (line.startsWith(QLatin1String("PEER-CPU-MS "))) {
      std::vector<double> ms;
      for (const QString &v : line.mid(12).split(' ', Qt::SkipEmptyParts))
        ms.push_back(v.toDouble());
      peer.cpuMs = Median(ms);
    }
    if (line.startsWith(QLatin1String("PEER-PAGES ")))
      peer.pages = line.mid(11).toInt();
  }
  if (!peer.ran)
    peer.why = QStringLiteral("the add-on gave no result: ") + out.right(300).simplified();
  peer.bytes = QFileInfo(pdf).size();
  return peer;
}

TEST(DISABLED_PrintBenchmark, PaperSavingJobToPdf) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("print_benchmark_pdf"));
  struct Size {
    int count, runs;
  };
  std::vector<Size> sizes = {{1, 15}, {16, 7}, {127, 5}};
  // KIREVO_BENCH_PRISMS=16 (or "16 127") runs those counts alone, KIREVO_BENCH_RUNS that many
  // times each: for a profiler, which runs the job once.
  if (const QString only = qEnvironmentVariable("KIREVO_BENCH_PRISMS"); !only.isEmpty()) {
    const int runs = std::max(1, qEnvironmentVariableIntValue("KIREVO_BENCH_RUNS"));
    sizes.clear();
    for (const QString &n : only.split(' ', Qt::SkipEmptyParts))
      sizes.push_back({n.toInt(), runs});
  }
  for (const Size &size : sizes) {
    const QString ours = dir + QStringLiteral("/ours-%1.pdf").arg(size.count);
    std::vector<double> jobMs, jobCpuMs, baseMs, pictureMs;
    Job job;
    for (int r = 0; r < size.runs; ++r) {
      job = RunJob(size.count, platform::PrinterKind::Pdf, ours);
      jobMs.push_back(job.ms);
      jobCpuMs.push_back(job.cpuMs);
    }
    // KIREVO_BENCH_JOB_ONLY=1: the job alone, for a profiler.
    if (qEnvironmentVariableIntValue("KIREVO_BENCH_JOB_ONLY") == 1) {
      std::printf("%3d prisms: pages as drawings %.1f ms, %lld bytes\n", size.count, Median(jobMs),
                  static_cast<long long>(QFileInfo(ours).size()));
      continue;
    }
    // The same job with the pages printed as their pictures.
    const QString asPictures = dir + QStringLiteral("/pictures-%1.pdf").arg(size.count);
    // And on the recording printer, which writes nothing: the layout and the page pictures.
    std::vector<double> recordingMs;
    for (int r = 0; r < size.runs; ++r) {
      pictureMs.push_back(RunJob(size.count, platform::PrinterKind::Pdf, asPictures, true).ms);
      recordingMs.push_back(RunJob(size.count, platform::PrinterKind::Recording, QString()).ms);
    }
    std::printf("%3d prisms: pages as drawings %.1f ms, %lld bytes; as pictures %.1f ms, "
                "%lld bytes; the same job without a PDF %.1f ms\n",
                size.count, Median(jobMs), static_cast<long long>(QFileInfo(ours).size()),
                Median(pictureMs), static_cast<long long>(QFileInfo(asPictures).size()),
                Median(recordingMs));
    // The baseline writes the pictures of the same pages.
    const std::vector<platform::PrintPage> pages = RecordedJob(size.count);
    const QString base = dir + QStringLiteral("/qpdfwriter-%1.pdf").arg(size.count);
    for (int r = 0; r < size.runs; ++r) {
      const auto start = std::chrono::steady_clock::now();
      QPdfWriterLoop(pages, base);
      baseMs.push_back(MillisSince(start));
    }
    const qint64 ourBytes = QFileInfo(ours).size(), baseBytes = QFileInfo(base).size();
    std::printf("(a net %d x %d units, %.4f mm a unit)\n", job.netWidth, job.netHeight,
                job.mmPerUnit);
    std::printf("%3d prisms, %zu pages at %.0f %%: the job to PDF %.1f ms (its first run %.1f ms), "
                "%lld bytes; a QPdfWriter loop over its page pictures %.1f ms, %lld bytes; ratio "
                "%.2f in time, %.2f in bytes\n",
                size.count, pages.size(), job.scale * 100, Median(jobMs), jobMs.front(),
                static_cast<long long>(ourBytes), Median(baseMs), static_cast<long long>(baseBytes),
                Median(jobMs) / Median(baseMs), static_cast<double>(ourBytes) / baseBytes);
    const Peer peer = RunPeer(size.count, job.mmPerUnit, size.runs,
                              dir + QStringLiteral("/peer-%1.pdf").arg(size.count));
    if (!peer.ran) {
      std::printf("    the peer did not run: %s\n", qPrintable(peer.why));
      continue;
    }
    std::printf("    the peer (Export Paper Model): %.1f ms, %lld bytes, %d pages; ours over the "
                "peer's: %.2f in time, %.2f in bytes\n",
                peer.ms, static_cast<long long>(peer.bytes), peer.pages, Median(jobMs) / peer.ms,
                static_cast<double>(ourBytes) / peer.bytes);
    std::printf("    in CPU time: ours %.1f ms, the peer's %.1f ms; ours over the peer's %.2f\n",
                Median(jobCpuMs), peer.cpuMs, Median(jobCpuMs) / peer.cpuMs);
  }
  printfix::TearDown();
}

} // namespace
