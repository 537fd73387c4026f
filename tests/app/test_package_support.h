// Shared set-up of the package, open-by-type and library tests: a small installation folder
// (temporary folder, library folders, system pattern list), a one-solid model, and the answer of
// the genre dialog.
#pragma once

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>

#include "core/app_state.h"
#include "genre_answer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "test_model_file_support.h"

namespace pkgtest {

// Every file below `root` (relative path -> bytes), hidden ones included.
inline QMap<QString, QByteArray> Tree(const QString &root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root,
                  QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = QDir(root).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      files.insert(rel + QLatin1Char('/'), QByteArray());
      continue;
    }
    QFile f(path);
    files.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
  }
  return files;
}

inline QByteArray PictureBytes(const char *format, QColor colour = Qt::red) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

class PackageTest : public mftest::FileTest {
protected:
  void SetUp() override {
    mftest::FileTest::SetUp();
    for (int e = 0; e < kPatternEntries; ++e)
      PatternList[e].clear();
    PatternEntryCheck = 0;
    AnimationFlags.Present = 0;
    GifFrameFile = QStringLiteral("_tmp_frame_.bmp");
    AppPath = Path(QStringLiteral("inst"));
    TempFolder = AppPath + QStringLiteral("/temp/");
    for (const char *folder : {"temp", "original", "model", "newmodel", "moyou"})
      QDir().mkpath(AppPath + QLatin1Char('/') + QLatin1String(folder));
    Write(QStringLiteral("inst/moyou/system.ttx"), "0,moyou1.bmp,0\r\n");
    // The pictures the lists of these tests name, so no list reports a missing one.
    Write(QStringLiteral("inst/moyou/moyou1.bmp"), "BM");
    Write(QStringLiteral("inst/moyou/x.bmp"), "BM");
    Write(QStringLiteral("inst/temp/dontdel.bmp"), "0,moyou1.bmp,0\r\n");
    platform::SetWorkingFolder(AppPath);
  }
  // The genre dialog of the save that follows answers with `genre`.
  void AnswerGenre() const { apptest::ScriptGenre(genre); }

  static QString Leaf(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
  }
  void Write(const QString &rel, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(Path(rel)).absolutePath());
    WriteFile(rel, bytes);
  }
  // One square prism in slot 1, placed as part 0.
  void MakeModel(const QString &name = QStringLiteral("Obj1")) {
    mftest::AddSolid(1, name, mftest::SquarePrismRows());
    SolidList().SetListIndex(SolidList().NewIndex());
    mftest::AddPart(0, 1, 160, 40);
  }
  QString Temp(const QString &name) const { return TempFolder + name; }
  QString Inst(const QString &rel) const { return AppPath + QLatin1Char('/') + rel; }

  int genre = 3;
};

} // namespace pkgtest
