// The installation folder that ships with the program: what start-up, the pattern list, the
// painting tool, the eyes print and the DXF export find in it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/files.h"
#include "platform/sjis.h"

using namespace platform;

namespace {

const QString kInstall = QStringLiteral(KIREVO_SOURCE_DIR "/install");

QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Installation, SystemPatternListNamesPicturesOfThePatternFolder) {
  const QByteArray bytes = ReadBytes(kInstall + QStringLiteral("/moyou/system.ttx"));
  ASSERT_FALSE(bytes.isEmpty());
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  const QStringList lines = FromSjis(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  int entries = 0;
  for (const QString &line : lines) {
    if (line.startsWith(QLatin1Char('\'')) || line.startsWith(QLatin1String("//")))
      continue;
    const QStringList fields = line.split(QLatin1Char(','));
    ASSERT_GE(fields.size(), 3) << line.toStdString();
    EXPECT_EQ(fields[0].toInt(), entries) << line.toStdString();
    EXPECT_FALSE(fields[2].isEmpty());
    EXPECT_FALSE(fields[2].contains(QChar::ReplacementCharacter));
    const QImage picture(kInstall + QStringLiteral("/moyou/") + fields[1]);
    EXPECT_FALSE(picture.isNull()) << fields[1].toStdString();
    ++entries;
  }
  EXPECT_GE(entries, 10); // a full first page of the pattern menu
  // The temporary folder ships with its placeholder, a copy of the list, and nothing else.
  EXPECT_EQ(ReadBytes(kInstall + QStringLiteral("/temp/dontdel.bmp")), bytes);
  EXPECT_EQ(ListFiles(kInstall + QStringLiteral("/temp/*.*")),
            QStringList{QStringLiteral("dontdel.bmp")});
}

TEST(Installation, PicturesFoldersAndTemplate) {
  EXPECT_EQ(QImage(kInstall + QStringLiteral("/blank300.bmp")).size(), QSize(300, 300));
  EXPECT_FALSE(QImage(kInstall + QStringLiteral("/moyou/eyes.bmp")).isNull());
  for (const char *folder : {"model", "original", "newmodel", "temp", "moyou"})
    EXPECT_TRUE(FolderExists(kInstall + QLatin1Char('/') + QLatin1String(folder))) << folder;

  const QByteArray dxf = ReadBytes(kInstall + QStringLiteral("/moyou/ex.dxf"));
  for (const char *name : {"\r\nSTEP\r\n", "\r\nBASE\r\n", "\r\nCONNECT\r\n", "\r\nINFO\r\n",
                           "\r\nCONTINUOUS\r\n", "\r\nCENTER\r\n"})
    EXPECT_TRUE(dxf.contains(name)) << name;
  // The exported entities follow the template directly.
  EXPECT_TRUE(dxf.endsWith("0\r\nSECTION\r\n2\r\nENTITIES\r\n"));
}
