// Timing of the archiver's list, test and extract commands over archives of many tiny entries.
// Not a test: run it with
//   taskset -c 0 test_platform --gtest_also_run_disabled_tests --gtest_filter='*LhaBenchmark*'
// on an optimised build. It prints the microseconds per entry of each command at each size; a
// cost that grows with the square of the entries shows as a figure per entry that grows with
// the size.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/lha.h"
#include "platform/lha_format.h"
#include "support/file_bytes.h"
#include "support/grab.h"

using namespace platform;

namespace {

// An archive of `count` entries of a few bytes each, as a package of many pattern pictures
// would be, only smaller.
QByteArray TinyEntries(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) {
    lha::RawEntry e;
    e.name = "p" + QByteArray::number(i).rightJustified(5, '0') + ".bmp";
    e.data = "BM" + QByteArray::number(i);
    e.mtime = 1700000000;
    bytes += lha::EncodeEntry(e);
  }
  return bytes + lha::kEndOfArchive;
}

// The median of `runs` timings of `command` in microseconds; `before` runs untimed before each.
template <typename F, typename G> double MedianMicros(int runs, F before, G command) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    before();
    const auto start = std::chrono::steady_clock::now();
    command();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

TEST(DISABLED_LhaBenchmark, ListTestAndExtractTinyEntries) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_benchmark"));
  const QString out = dir + QStringLiteral("/out");
  std::printf("%8s %12s %12s %12s   (microseconds per entry, median of 5)\n", "entries", "list",
              "test", "extract");
  for (const int count : {256, 1024, 4096}) {
    const QString archive = dir + QStringLiteral("/tiny.lzh");
    testsupport::WriteBytes(archive, TinyEntries(count));
    char output[6400];
    const auto run = [&](const QString &command) {
      const int code = Unlha(nullptr, command, output, sizeof output);
      EXPECT_EQ(code, kLhaOk) << command.toStdString() << ' ' << output;
    };
    const auto nothing = [] {};
    // Each extraction goes into an empty folder, as a package's does.
    const auto emptyOut = [&] {
      QDir(out).removeRecursively();
      QDir().mkpath(out);
    };
    const double list = MedianMicros(5, nothing, [&] { run(QStringLiteral("l ") + archive); });
    const double test = MedianMicros(5, nothing, [&] { run(QStringLiteral("t ") + archive); });
    const double extract =
        MedianMicros(5, emptyOut, [&] { run(QStringLiteral("e ") + archive + ' ' + out); });
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), count);
    std::printf("%8d %12.1f %12.1f %12.1f\n", count, list / count, test / count, extract / count);
  }
}
