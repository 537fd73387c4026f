// The -lh5- packer on the files a model package carries (pictures, a JPEG, the model file and
// the pattern list): it must not pack them larger than it used to, every archive must still test
// clean with the lhasa tool and read back the same with the program's reader, and (benchmark) it
// must keep up with zlib at level 6 on the same bytes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/lha.h"
#include "platform/lha_format.h"
#include "support/file_bytes.h"
#include "support/lha_tool.h"

namespace {

const QString kInstall = QStringLiteral(KIREVO_SOURCE_DIR "/install");

QByteArray FileBytes(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

QByteArray AsBmp(const QImage &image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// A 300 x 300 pattern page: one of the shipped pattern pictures repeated, as the pattern tools
// store a tiled face.
QByteArray TiledPattern() {
  const QImage tile(kInstall + "/moyou/ishigaki.bmp");
  QImage page(300, 300, QImage::Format_RGB888);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      page.setPixel(x, y, tile.pixel(x % tile.width(), y % tile.height()));
  return AsBmp(page);
}

// A 300 x 300 hand-painted picture: bands and blocks of flat colour with a dithered corner.
QByteArray PaintedPicture() {
  QImage page(300, 300, QImage::Format_RGB888);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      QRgb c = qRgb(200, 230, 255);
      if (y > 200)
        c = qRgb(80, 160, 60);
      if ((x / 40 + y / 30) % 5 == 0)
        c = qRgb((x * 7) % 256, (y * 3) % 256, 90);
      if (x < 60 && y < 60 && ((x ^ y) & 1))
        c = qRgb(20, 20, 20);
      page.setPixel(x, y, c);
    }
  return AsBmp(page);
}

// A 300 x 300 piece of the model view with horizon and shadow: the kind of picture a package
// holds of the model itself.
QByteArray ModelViewPicture() {
  return AsBmp(QImage(QStringLiteral(KIREVO_SOURCE_DIR "/tests/platform/model_view_300.png"))
                   .convertToFormat(QImage::Format_RGB888));
}

// A file of one of the shipped model packages, as the program's reader extracts it.
QByteArray PackageFile(const char *package, const char *name) {
  QTemporaryDir dir;
  if (!platform::LhaExtract(kInstall + "/model/" + package, dir.path()).ok())
    return {};
  return FileBytes(dir.filePath(name));
}

struct Picture {
  const char *name;
  QByteArray (*bytes)();
  int packedAtMost; // the bytes the packer makes of it now: a change may pack it smaller, never
                    // larger
};

const Picture kPictures[] = {
    {"BlankSheet", [] { return FileBytes(kInstall + "/blank300.bmp"); }, 317},
    {"TiledPattern", TiledPattern, 5024},
    {"PaintedPicture", PaintedPicture, 42336},
    {"EyesSheet", [] { return FileBytes(kInstall + "/moyou/eyes.bmp"); }, 3185},
    {"ModelView", ModelViewPicture, 6705},
    // The other kinds of file a package holds: a JPEG picture (the thumbnail, and pictures
    // copied under a .bmp name), the model file and the pattern list.
    {"Jpeg", [] { return FileBytes(kInstall + "/model/house+8.jpg"); }, 31321},
    {"ModelFile", [] { return PackageFile("dog+3.lzh", "dog.tmo"); }, 532},
    {"PatternList", [] { return PackageFile("dog+3.lzh", "dog.ttx"); }, 935},
};

} // namespace

TEST(LhaPacking, PicturesPackNoLargerThanBeforeAndTestClean) {
  for (const Picture &p : kPictures) {
    SCOPED_TRACE(p.name);
    const QByteArray data = p.bytes();
    ASSERT_GT(data.size(), 1000);
    const QByteArray packed = platform::lha::CompressLh5(data);
    EXPECT_LE(packed.size(), p.packedAtMost);

    QTemporaryDir dir;
    platform::lha::RawEntry entry;
    entry.name = QByteArray(p.name) + ".bmp";
    entry.data = data;
    QByteArray archive = platform::lha::EncodeEntry(entry);
    archive.append(platform::lha::kEndOfArchive);
    testsupport::WriteBytes(dir.filePath("p.lzh"), archive);
    QByteArray out;
    EXPECT_EQ(testsupport::RunLha({"t", "p.lzh"}, dir.path(), &out), 0) << out.constData();
    // The program's own reader gives the same bytes back.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
    ASSERT_TRUE(platform::LhaExtract(dir.filePath("p.lzh"), dir.filePath("out")).ok());
    EXPECT_EQ(FileBytes(dir.filePath("out/") + entry.name), data);
  }
}

// Prints, for each picture, the packer's time over zlib's at level 6 on the same bytes: the
// median of many runs each, the two taking turns so that both meet the same load.
TEST(LhaPackingBenchmark, DISABLED_AgainstZlibLevel6) {
  using Clock = std::chrono::steady_clock;
  auto timed = [](auto &&work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (const Picture &p : kPictures) {
    const QByteArray data = p.bytes();
    QByteArray ours, zlib;
    std::vector<double> oursMs, zlibMs, ratios;
    for (int r = 0; r < 61; ++r) {
      oursMs.push_back(timed([&] { ours = platform::lha::CompressLh5(data); }));
      zlibMs.push_back(timed([&] { zlib = qCompress(data, 6); }));
      ratios.push_back(oursMs.back() / zlibMs.back());
    }
    std::printf("%-15s %7lld bytes: lh5 %6lld bytes %6.2f ms, zlib-6 %6lld bytes %6.2f ms, time "
                "ratio %.2f (median of the pairs' ratios %.2f)\n",
                p.name, static_cast<long long>(data.size()), static_cast<long long>(ours.size()),
                median(oursMs), static_cast<long long>(zlib.size()), median(zlibMs),
                median(oursMs) / median(zlibMs), median(ratios));
  }
}
