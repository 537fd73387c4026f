// Writes the seed corpus of the fuzz targets with the program's own writers: run it once from
// the fuzz build (build-fuzz/make_seeds fuzz/corpus) when the formats change.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "app/model_file.h"
#include "app/solid_file.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "fuzz_support.h"
#include "platform/lha.h"
#include "platform/list_entries.h"
#include "platform/picture.h"
#include "view/animation.h"
#include "view/animation_file.h"

namespace {

QString g_root;

QString Seed(const char *target, const char *name) {
  const QString folder = g_root + QLatin1Char('/') + QLatin1String(target);
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + QLatin1String(name);
}

void Check(bool ok, const char *what) {
  if (ok)
    return;
  std::fprintf(stderr, "cannot write the seed %s\n", what);
  std::exit(1);
}

// The start model with a second solid joined to the first, colours, a pattern entry and texts.
void RichModel() {
  fuzz::StartModel();
  const std::vector<int> rows = mftest::SquarePrismRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    SolidTable(2, r) = static_cast<int16_t>(rows[r]);
  SolidTable(2, 83 + 5) = -1; // face 0 coloured
  SolidTable(2, 83 + 6) = 8;
  SolidTable(2, 96 + 7) = 3; // face 1 patterned
  SolidTable(2, 7) = -30;    // twisted
  platform::ListEntries &list = SolidList();
  list.AddItem(QStringLiteral("箱"));
  list.SetItemData(list.NewIndex(), 2);
  SlotListIndex[2] = static_cast<int16_t>(list.NewIndex() + 1);
  PartsTable(1, kPartSolid) = 2;
  PartsTable(1, kPartParent) = 1;
  PartsTable(1, kPartX) = -12;
  ModelText1 = QStringLiteral("ロボット");
  ModelText2 = QStringLiteral("説明です。\r\nline two");
  ModelGenre = 3;
}

void WritePicture(const QImage &image, const char *format, const QString &path) {
  QFile f(path);
  Check(f.open(QIODevice::WriteOnly) && image.save(&f, format), "picture");
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 2;
  }
  fuzz::Init();
  g_root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

  fuzz::StartModel();
  Check(WriteModelFile(Seed("model_file", "prism.tmo")).ok(), "prism.tmo");
  Check(WriteSolidFile(1, Seed("solid_file", "prism.tob")).ok(), "prism.tob");
  RichModel();
  Check(WriteModelFile(Seed("model_file", "joined.tmo")).ok(), "joined.tmo");
  Check(WriteSolidFile(2, Seed("solid_file", "twisted.tob")).ok(), "twisted.tob");

  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  picture.setPixel(3, 2, qRgb(10, 200, 30));
  WritePicture(picture, "BMP", Seed("picture", "small.bmp"));
  WritePicture(picture, "JPEG", Seed("picture", "small.jpg"));

  // A package as the save command packs it: the model file, a pattern list and its picture.
  const QString work = fuzz::Scratch() + QStringLiteral("/seedpack");
  QDir().mkpath(work);
  Check(WriteModelFile(work + QStringLiteral("/joined.tmo")).ok(), "package model");
  QFile list(work + QStringLiteral("/joined.ttx"));
  Check(list.open(QIODevice::WriteOnly) && list.write("0,moyou1.bmp,0\r\n") > 0, "package list");
  list.close();
  WritePicture(picture, "BMP", work + QStringLiteral("/moyou1.bmp"));
  const QStringList files = {work + QStringLiteral("/joined.tmo"),
                             work + QStringLiteral("/joined.ttx"),
                             work + QStringLiteral("/moyou1.bmp")};
  Check(platform::LhaPack(Seed("model_package", "joined+3.lzh"), files).ok(), "package");
  fuzz::StartModel();
  Check(WriteModelFile(work + QStringLiteral("/prism.tmo")).ok(), "package model");
  Check(
      platform::LhaPack(Seed("model_package", "prism+0.lzh"), {work + QStringLiteral("/prism.tmo")})
          .ok(),
      "package");

  // Animation files: none recorded, and two key poses of parts 0 and 1 with their views.
  ClearAnimation();
  Check(WriteAnimationFile(Seed("animation_file", "empty.toa"), 0), "empty.toa");
  for (int f = 0; f < 4; ++f) {
    for (int c = 0; c < kKeyChannels; ++c) {
      AnimationKeyframes(0, c, f) = static_cast<int16_t>(10 * f + c);
      AnimationKeyframes(1, c, f) = static_cast<int16_t>(-5 * f - c);
    }
    KeyframeView[f].elevation = static_cast<int16_t>(15 * f);
    KeyframeView[f].azimuth = static_cast<int16_t>(30 * f);
    KeyframeView[f].zoom = 1;
  }
  Check(WriteAnimationFile(Seed("animation_file", "two.toa"), 2), "two.toa");

  // The installation's own pattern list and DXF header template.
  const QString install = QStringLiteral(KIREVO_SOURCE_DIR "/install/moyou/");
  Check(QFile::copy(install + QStringLiteral("system.ttx"), Seed("pattern_list", "system.ttx")),
        "system.ttx");
  Check(QFile::copy(install + QStringLiteral("ex.dxf"), Seed("dxf_template", "ex.dxf")), "ex.dxf");
  return 0;
}
