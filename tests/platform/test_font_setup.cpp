// The line height foretold at start: taken from the record an earlier start left when it is of
// the same font on the same screen, measured at once otherwise (so that the first window goes to
// the screen at its final size), and recorded anew once the real one is known.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QTemporaryDir>

#include "platform/font_setup.h"

using namespace platform;

namespace {

QString ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(none)");
}

TEST(FontSetup, TheRecordedLineHeightIsTakenOnlyWhenItIsOfThisFontAndScreen) {
  QTemporaryDir dir;
  const QString record = dir.filePath(QStringLiteral("cache/line-height"));
  SetLineHeightRecordFile(record);
  const QFont font = QApplication::font();
  const int real = QFontMetrics(font).height();
  const QString screen = QString::number(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
  const QString key = font.key();
  const QString kept = screen + QLatin1Char('\t') + key + QLatin1Char('\t') +
                       QString::number(real) + QLatin1Char('\n');

  struct Case {
    const char *name;
    QString written; // empty: no record
    int foretold;
    QString after;
  } cases[] = {
      {"no record", QString(), real, kept},
      {"this font's record", screen + "\t" + key + "\t99\n", 99, kept},
      {"the right record stays", kept + "# untouched\n", real, kept + "# untouched\n"},
      {"another font's record", screen + "\tSerif,12\t99\n", real, kept},
      {"another screen's record", "1\t" + key + "\t99\n", real, kept},
      {"not a record", QStringLiteral("garbage"), real, kept},
      {"a height that is no number", screen + "\t" + key + "\tabc\n", real, kept},
      {"a height beyond any font's", screen + "\t" + key + "\t100000\n", real, kept},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(record);
    if (!c.written.isEmpty()) {
      QDir().mkpath(dir.filePath(QStringLiteral("cache")));
      QFile f(record);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.written.toUtf8());
    }
    FontSetup::ForetellLineHeight(font);
    EXPECT_EQ(LineHeight(font), c.foretold);
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSize(font.pointSize() + 7);
    EXPECT_EQ(LineHeight(bold), QFontMetrics(bold).height()) << "another font is measured";
    KeepLineHeight(font);
    EXPECT_EQ(LineHeight(font), real) << "the real height once it is known";
    EXPECT_EQ(ReadAll(record), c.after);
  }
  SetLineHeightRecordFile(QString());
}

} // namespace
