// The PDF writer's pictures: every kind it stores (a colour table, a grey table, RGB and grey
// pixels) comes back from the file pixel for pixel, and the PDF readers take the file without a
// word of warning. The readers that scripts/setup does not install are left out when absent.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>

#include "platform/pdf_writer.h"
#include "support/grab.h"

namespace {

struct ToolRun {
  int code = -1;
  QString output; // standard output and errors together
};

ToolRun RunTool(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  ToolRun run;
  if (!p.waitForFinished(120000))
    return run;
  run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.output = QString::fromLocal8Bit(p.readAll());
  return run;
}

// A page picture: blank paper, a face of one colour with a dark outline, the blended colours of
// the smoothing along a slanted edge, rows repeated and runs longer than the run-length form's.
QImage NetLikePicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(190, 205, 205));
  p.drawPolygon(QPolygonF({{20, 10}, {w - 30.0, 25}, {w - 60.0, h - 15.0}, {35, h - 40.0}}));
  return image;
}

// A shaded picture of more than 256 colours.
QImage ShadedPicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x + y) * 7) % 256));
  return image;
}

TEST(PdfWriter, PicturesComeBackExactlyAndEveryReaderTakesTheFile) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("pdf_writer"));
  const struct {
    const char *name;
    QImage picture;
    bool grey;
  } cases[] = {
      {"table", NetLikePicture(700, 300), false}, {"grey-table", NetLikePicture(333, 210), true},
      {"rgb", ShadedPicture(301, 203), false},    {"grey", ShadedPicture(150, 97), true},
      {"one-pixel", ShadedPicture(1, 1), false},
  };
  const QString pdf = dir + QStringLiteral("/pictures.pdf");
  platform::PdfWriter writer;
  ASSERT_TRUE(writer.Open(pdf));
  for (const auto &c : cases) {
    platform::PdfWriter::Item item;
    item.picture = platform::PdfWriter::Pack(c.picture, c.grey);
    item.source = QRectF(0, 0, c.picture.width(), c.picture.height());
    item.dest = QRectF(20, 20, c.picture.width() / 2.0, c.picture.height() / 2.0);
    platform::PdfWriter::Item text;
    text.text = QStringLiteral("1枚目 p0");
    text.dest = QRectF(20, 400, 0, 0);
    text.fontPt = 9;
    ASSERT_TRUE(writer.AddPage(595, 842, {item, text}));
  }
  ASSERT_TRUE(writer.Finish());

  // The pictures as the file stores them, one a page (and the text's mask after each).
  const ToolRun images =
      RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir + "/image"});
  ASSERT_EQ(images.code, 0) << images.output.toStdString();
  EXPECT_TRUE(images.output.isEmpty()) << images.output.toStdString();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const QImage back(dir + QStringLiteral("/image-%1.png").arg(2 * i, 3, 10, QLatin1Char('0')));
    const QImage &want = cases[i].picture;
    ASSERT_EQ(back.size(), want.size());
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        const QRgb w = want.pixel(x, y), b = back.pixel(x, y);
        if (cases[i].grey)
          ASSERT_EQ(qGray(b), qGray(w)) << x << "," << y;
        else
          ASSERT_EQ(b & 0xFFFFFF, w & 0xFFFFFF) << x << "," << y;
      }
  }

  const struct {
    const char *program;
    QStringList args;
    const char *clean; // what a clean run says, as a pattern, when it says anything
  } readers[] = {
      {"pdftoppm", {"-r", "30", "-png", pdf, dir + "/page"}, ""},
      {"qpdf", {"--check", pdf}, "No syntax or stream encoding errors found;[^.]*cannot detect"},
      {"gs", {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", pdf}, ""},
      // Without -N, MuPDF says on every file that it was built without colour management.
      {"mutool", {"draw", "-N", "-q", "-r", "30", "-o", dir + "/mu%d.png", pdf}, ""},
  };
  for (const auto &r : readers) {
    SCOPED_TRACE(r.program);
    const QString program = QStandardPaths::findExecutable(QLatin1String(r.program));
    if (program.isEmpty()) {
      std::printf("    %s is not installed: left out\n", r.program);
      continue;
    }
    const ToolRun run = RunTool(program, r.args);
    EXPECT_EQ(run.code, 0) << run.output.toStdString();
    // What a clean run says (qpdf's verdict speaks of errors it cannot detect) is taken out;
    // nothing left may speak of a warning or an error.
    QString said = run.output;
    said.remove(QRegularExpression(QLatin1String(r.clean)));
    EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("warn|error"),
                                                  QRegularExpression::CaseInsensitiveOption)))
        << run.output.toStdString();
  }
}

} // namespace
