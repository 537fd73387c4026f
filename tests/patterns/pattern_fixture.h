// A scratch installation for the pattern tests: its pattern folder, its temporary folder, a
// user's folder beside it, small pictures written into them and list files in Shift JIS.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include "core/app_state.h"
#include "core/shared_state.h"
#include "patterns/pattern_list.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "support/grab.h"

namespace pattest {

// A w x h picture of one colour, or of two colours in vertical stripes one pixel wide.
inline QImage Picture(int w, int h, QRgb colour, QRgb stripe = 0, bool striped = false) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  if (striped)
    for (int y = 0; y < h; ++y)
      for (int x = 1; x < w; x += 2)
        image.setPixel(x, y, stripe);
  return image;
}

inline void WriteFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

inline QByteArray ReadFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PatternTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = testsupport::TestScratch();
    AppPath = root + QStringLiteral("/inst");
    user = root + QStringLiteral("/user/");
    for (const char *d : {"inst/moyou", "inst/temp", "user"})
      QDir(root).mkpath(d);
    TempFolder = AppPath + QStringLiteral("/temp/");
    for (int s = 0; s < kPatternEntries; ++s)
      PatternList[s].clear();
    PatternListFolder.clear();
    PatternListPath.clear();
    MissingPatternFlag = 0;
    PatternEntryCheck = 0;
    JobRunning = 0;
  }
  void TearDown() override {
    for (int s = 0; s < kPatternEntries; ++s)
      PatternList[s].clear();
    PatternListFolder.clear();
    PatternEntryCheck = 0;
  }
  // Writes a picture file (BMP unless the name ends otherwise).
  void Pic(const QString &path, const QImage &image = Picture(4, 4, qRgb(200, 10, 10))) {
    const char *format = path.endsWith(QStringLiteral(".jpg")) ? "JPG" : "BMP";
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
  }
  QString Moyou(const QString &name) const { return AppPath + QStringLiteral("/moyou/") + name; }
  QString root, user;
};

} // namespace pattest
