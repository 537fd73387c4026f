/*
 * Writes pictures as PNG files below the build folder and hands out emptied scratch folders. Each
 * picture also goes to the kept outputs, and each scratch folder is registered there, so that its
 * pictures and documents can be collected once the test has ended.
 */
#include "support/grab.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/kept_outputs.h"

namespace testsupport {

namespace {
QString ShotPath(const QString &name) {
  QDir dir(QStringLiteral(KIREVO_BINARY_DIR "/screenshots"));
  dir.mkpath(QStringLiteral("."));
  return dir.filePath(name + QStringLiteral(".png"));
}
} // namespace

QString GrabToPng(QWidget *widget, const QString &name) {
  const QString path = ShotPath(name);
  const QImage shown = widget->grab().toImage();
  shown.save(path, "PNG");
  KeepPicture(shown, name);
  return path;
}

QString SaveImagePng(const QImage &image, const QString &name) {
  const QString path = ShotPath(name);
  image.save(path, "PNG");
  KeepPicture(image, name);
  return path;
}

QString ScratchDir(const QString &name) {
  QDir dir(QStringLiteral(KIREVO_BINARY_DIR "/scratch/") + name);
  // Files left by an earlier run would otherwise mix with this test's own.
  dir.removeRecursively();
  dir.mkpath(QStringLiteral("."));
  KeepOutputsOfAtTestEnd(dir.absolutePath());
  return dir.absolutePath();
}

// Call it only while a test runs: outside one, current_test_info() gives null.
QString TestScratch() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ScratchDir(QString::fromLatin1(info->test_suite_name()) + QLatin1Char('_') +
                    QString::fromLatin1(info->name()));
}

} // namespace testsupport
