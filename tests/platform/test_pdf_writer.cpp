// The PDF writer's pictures: every kind it stores (a colour table, a grey table, RGB and grey
// pixels, a colour table shared by the pictures of two pages) comes back from the file pixel for
// pixel, and the PDF readers take the file without a word of warning. The readers that
// scripts/setup does not install are left out when absent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

#include "platform/picture.h"
#include "platform/print/pdf_writer.h"
#include "support/grab.h"
#include "support/pixel_match.h"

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
// the smoothing along its slanted edges (each pixel the mean of itself and its right, lower and
// lower-right neighbours: a few dozen colours in all), rows repeated and runs longer than the
// run-length form's.
QImage NetLikePicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(190, 205, 205));
    p.drawPolygon(QPolygonF({{20, 10}, {w - 30.0, 25}, {w - 60.0, h - 15.0}, {35, h - 40.0}}));
  }
  QImage smooth = image;
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x) {
      const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y), c = image.pixel(x, y + 1),
                 d = image.pixel(x + 1, y + 1);
      smooth.setPixel(x, y,
                      qRgb((qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4,
                           (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)) / 4,
                           (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)) / 4));
    }
  return smooth;
}

// A shaded picture of more than 256 colours.
QImage ShadedPicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x + y) * 7) % 256));
  return image;
}

// A picture of up to three colours in bands.
QImage Bands(QColor a, QColor b, QColor c) {
  QImage image(30, 9, QImage::Format_RGB32);
  image.fill(a);
  QPainter p(&image);
  p.fillRect(0, 3, 30, 3, b);
  p.fillRect(0, 6, 30, 3, c);
  return image;
}

// Upright stripes of `colours` colours three pixels wide, in rows that do not end on a byte's end
// at fewer bits a pixel.
QImage Stripes(int colours, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int c = (x / 3 + y) % colours;
      image.setPixel(x, y, qRgb(c * 15, 255 - c * 13, (c * 71) % 256));
    }
  return image;
}

TEST(PdfWriter, PicturesComeBackExactlyAndEveryReaderTakesTheFile) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("pdf_writer"));
  const struct {
    const char *name;
    QImage picture;
    bool grey;
    const char *stored; // the colour space, as pdfimages lists it ...
    int bits;           // ... and the bits a colour
  } cases[] = {
      {"table", NetLikePicture(700, 300), false, "index", 4},
      {"grey-table", NetLikePicture(333, 210), true, "index", 4},
      {"rgb", ShadedPicture(301, 203), false, "rgb", 8},
      {"grey", ShadedPicture(150, 97), true, "gray", 8},
      {"one-pixel", ShadedPicture(1, 1), false, "index", 2},
      // Another picture with the first one's colours, placed alike on its page: it names the
      // first one's colour table, and its page the first page's content.
      {"shared-table", NetLikePicture(700, 300), false, "index", 4},
      // A grey picture of three shades whose bytes are those of an RGB table of one colour.
      {"grey-three", Bands(QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3)), true, "index", 2},
      {"rgb-one", Bands(QColor(1, 2, 3), QColor(1, 2, 3), QColor(1, 2, 3)), false, "index", 2},
      // The largest tables at each number of bits a pixel, and the next one up.
      {"two-colours", Stripes(2, 37, 11), false, "index", 2},
      {"four-colours", Stripes(4, 37, 11), false, "index", 2},
      {"five-grey-shades", Stripes(5, 37, 11), true, "index", 4},
      {"sixteen-colours", Stripes(16, 37, 11), false, "index", 4},
      {"seventeen-colours", Stripes(17, 37, 11), false, "index", 8},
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
  // The colour spaces with a table, each written once: one for every picture with a table but
  // the shared one.
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The colour spaces are in the deflated object stream: read as qpdf writes them out of it.
  const QString plain = dir + QStringLiteral("/plain.pdf");
  ASSERT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--object-streams=disable"),
                                             QStringLiteral("--compress-streams=n"),
                                             QStringLiteral("--decode-level=none"), pdf, plain})
                .code,
            0);
  QFile unpacked(plain);
  ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
  EXPECT_EQ(unpacked.readAll().count("/Indexed"), 10);
  // The page contents, each written once: the shared table's page and the first one place their
  // pictures alike, and so do the pages of the three shades and the one colour, and the five pages
  // of stripes.
  EXPECT_EQ(bytes.count("<< /Length "), static_cast<qsizetype>(std::size(cases)) - 6);

  // The pictures as the file stores them, one a page (and the text's mask after each).
  const ToolRun list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  ASSERT_EQ(list.code, 0) << list.output.toStdString();
  const QStringList rows = list.output.split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(rows.size(), 2 * static_cast<qsizetype>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString row = rows[static_cast<qsizetype>(2 * i)].simplified();
    EXPECT_EQ(row.section(' ', 5, 5), QLatin1String(cases[i].stored)) << cases[i].name;
    EXPECT_EQ(row.section(' ', 7, 7).toInt(), cases[i].bits) << cases[i].name;
  }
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

// A drawing's lines and polygons are written from one to the next: at one PDF point a pixel,
// rendered without smoothing, each lies where the drawing's pixels have it, in its colour,
// through runs longer than one moved space holds, clips and their ends, and back again.
TEST(PdfWriter, ADrawingsLinesAndPolygonsLieWhereItsPixelsAre) {
  constexpr int kW = 240, kH = 180;
  const int32_t light = 220 | 240 << 8 | 255 << 16, dark = 105 | 205 << 8 | 255 << 16;
  const int32_t grey = 190 | 205 << 8 | 205 << 16, black = 0, red = 255;
  auto drawing = std::make_shared<platform::Drawing>();
  const auto line = [&](QPoint a, QPoint b, int32_t pen) {
    platform::DrawnItem item;
    item.kind = platform::DrawnItem::Line;
    item.points = {a, b};
    item.pen = pen;
    drawing->items.push_back(item);
  };
  const auto polygon = [&](std::vector<QPoint> points, int32_t fill, int32_t pen) {
    platform::DrawnItem item;
    item.kind = platform::DrawnItem::Polygon;
    item.points = std::move(points);
    item.fill = fill;
    item.pen = pen;
    drawing->items.push_back(item);
  };
  // Rows of three-stroke lines (each moved by one pixel, light, then dark twice): a few hundred
  // moves, many the same.
  for (int k = 0; k < 40; ++k) {
    const QPoint a(10 + (k % 10) * 22, 12 + (k / 10) * 24), b = a + QPoint(14, k % 3 == 0 ? 0 : 9);
    for (const QPoint d : {QPoint(0, -1), QPoint(-1, 0), QPoint(0, 1), QPoint(1, 0)})
      line(a + d, b + d, light);
    line(a, b, dark);
    line(a, b, dark);
  }
  polygon({{20, 110}, {90, 104}, {80, 160}, {28, 150}}, grey, black);
  polygon({{100, 110}, {140, 110}, {140, 150}}, grey, -1);
  // Inside a clip to a box the lines stop at its edge; after its end they do not. The pen of
  // the line before the clip is set again inside it.
  line({150, 100}, {230, 104}, red);
  platform::DrawnItem clip;
  clip.kind = platform::DrawnItem::Clip;
  clip.rect = QRect(160, 110, 30, 30);
  drawing->items.push_back(clip);
  line({150, 115}, {230, 115}, red);
  polygon({{170, 120}, {220, 120}, {220, 170}, {170, 170}}, -1, black);
  platform::DrawnItem end;
  end.kind = platform::DrawnItem::EndClip;
  drawing->items.push_back(end);
  line({150, 165}, {230, 170}, red);
  polygon({{200, 140}, {235, 140}, {235, 175}}, -1, dark);

  // The drawing played back as pixels.
  QImage want(kW, kH, QImage::Format_RGB32);
  want.fill(Qt::white);
  {
    QPainter p(&want);
    const auto colour = [](int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, c >> 16); };
    for (const platform::DrawnItem &item : drawing->items) {
      if (item.kind == platform::DrawnItem::Clip) {
        p.save();
        p.setClipRect(item.rect);
      } else if (item.kind == platform::DrawnItem::EndClip) {
        p.restore();
      } else if (item.kind == platform::DrawnItem::Line) {
        p.setPen(QPen(colour(item.pen), 1));
        p.drawLine(item.points[0], item.points[1]);
      } else {
        p.setPen(item.pen >= 0 ? QPen(colour(item.pen), 1) : QPen(Qt::NoPen));
        p.setBrush(item.fill >= 0 ? QBrush(colour(item.fill)) : QBrush(Qt::NoBrush));
        p.drawPolygon(QPolygon(QList<QPoint>(item.points.begin(), item.points.end())));
      }
    }
  }

  const QString dir = testsupport::ScratchDir(QStringLiteral("pdf_writer_drawing"));
  const QString pdf = dir + QStringLiteral("/drawing.pdf");
  platform::PdfWriter writer;
  ASSERT_TRUE(writer.Open(pdf));
  platform::PdfWriter::Item item;
  item.drawing = drawing;
  item.pictureSize = QSize(kW, kH);
  item.source = QRectF(0, 0, kW, kH);
  item.dest = QRectF(0, 0, kW, kH);
  ASSERT_TRUE(writer.AddPage(kW, kH, {item}));
  ASSERT_TRUE(writer.Finish());
  const ToolRun render =
      RunTool(QStringLiteral("pdftoppm"), {"-r", "72", "-aa", "no", "-aaVector", "no", "-png",
                                           "-singlefile", pdf, dir + "/page"});
  ASSERT_EQ(render.code, 0) << render.output.toStdString();
  const QImage got = QImage(dir + "/page.png").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(got.size(), want.size());
  // Of some 2,500 pixels drawn, a few at the corners differ: the PDF's miter joins and its
  // fill of a pixel the edge runs through, where the picture has its neighbour.
  EXPECT_LE(testsupport::Unmatched(want, got, true), 8)
      << "drawn in the picture, missing from the PDF";
  EXPECT_LE(testsupport::Unmatched(got, want, true), 8) << "in the PDF, not in the picture";
}

// A picture mapped onto a drawing (a face's pattern) leaves out its pure black pixels, which
// show the face's fill under it, and nothing else; in grey too, where a colour whose grey is
// black stays black. Two pictures of the same pixels are one image in the file.
constexpr QRgb kPatternFill = qRgb(250, 220, 40), kPatternBlue = qRgb(40, 120, 220),
               kPatternNearBlack = qRgb(0, 0, 1);

// An 80 x 40 page drawing: a face of kPatternFill, and over it the same 4 x 2 template twice
// (once below the other, the same pixels in two pictures), each template pixel 10 page pixels
// wide: (0, 0) black, (1, 0) near black, the rest blue.
std::shared_ptr<platform::Drawing> MappedPatternDrawing() {
  QImage pattern(4, 2, QImage::Format_RGB32);
  pattern.fill(kPatternBlue);
  pattern.setPixel(0, 0, qRgb(0, 0, 0));
  pattern.setPixel(1, 0, kPatternNearBlack);
  auto drawing = std::make_shared<platform::Drawing>();
  platform::DrawnItem face;
  face.kind = platform::DrawnItem::Polygon;
  face.points = {{0, 0}, {79, 0}, {79, 39}, {0, 39}};
  face.fill = static_cast<int32_t>(qRed(kPatternFill) + 256 * qGreen(kPatternFill) +
                                   65536 * qBlue(kPatternFill));
  drawing->items.push_back(face);
  for (int copy = 0; copy < 2; ++copy) {
    platform::DrawnItem mapped;
    mapped.kind = platform::DrawnItem::MappedPicture;
    mapped.picture = pattern.copy(); // the same pixels, another picture
    mapped.placed = QTransform::fromScale(10, 10).translate(0, 2 * copy);
    mapped.fill = face.fill;
    drawing->items.push_back(mapped);
  }
  return drawing;
}

// The drawing on a 400 x 200 point page, 5 points a page pixel.
platform::PdfWriter::Item WholePageDrawing(std::shared_ptr<const platform::Drawing> drawing,
                                           bool grey) {
  platform::PdfWriter::Item item;
  item.drawing = std::move(drawing);
  item.pictureSize = QSize(80, 40);
  item.source = QRectF(0, 0, 80, 40);
  item.dest = QRectF(0, 0, 400, 200);
  item.grey = grey;
  return item;
}

TEST(PdfWriter, AMappedPictureShowsTheFillThroughItsBlackOnlyAndIsStoredOnce) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("pdf_writer_mapped"));
  const QRgb fill = kPatternFill, blue = kPatternBlue, nearBlack = kPatternNearBlack;
  const std::shared_ptr<const platform::Drawing> drawing = MappedPatternDrawing();
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const QString pdf = dir + (grey ? "/grey.pdf" : "/colour.pdf");
    platform::PdfWriter writer;
    ASSERT_TRUE(writer.Open(pdf));
    ASSERT_TRUE(writer.AddPage(400, 200, {WholePageDrawing(drawing, grey)}));
    ASSERT_TRUE(writer.Finish());
    const ToolRun list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Each image shown is listed with its soft mask after it.
    QStringList rows;
    for (const QString &row : list.output.split('\n', Qt::SkipEmptyParts).mid(2))
      if (row.simplified().section(' ', 2, 2) == QLatin1String("image"))
        rows << row;
    ASSERT_EQ(rows.size(), 2) << list.output.toStdString();
    EXPECT_EQ(rows[0].simplified().section(' ', 10, 10), rows[1].simplified().section(' ', 10, 10))
        << list.output.toStdString();
    // At 72 dpi a template pixel is 50 device pixels; the page's pixel y covers [5y, 5y + 5).
    RunTool(QStringLiteral("pdftoppm"),
            {"-r", "72", "-png", "-singlefile", pdf, dir + (grey ? "/grey" : "/colour")});
    const QImage page(dir + (grey ? "/grey.png" : "/colour.png"));
    ASSERT_EQ(page.size(), QSize(400, 200));
    const auto at = [&](int tx, int ty) { return page.pixel(50 * tx + 25, 50 * ty + 25); };
    const auto shade = [&](QRgb c) { return grey ? qGray(c) : static_cast<int>(c & 0xFFFFFF); };
    const auto same = [&](QRgb got, QRgb want) {
      return grey ? std::abs(qGray(got) - qGray(want)) <= 2 : (got & 0xFFFFFF) == (want & 0xFFFFFF);
    };
    EXPECT_TRUE(same(at(0, 0), fill)) << std::hex << shade(at(0, 0));
    EXPECT_TRUE(same(at(1, 0), nearBlack)) << std::hex << shade(at(1, 0));
    EXPECT_TRUE(same(at(2, 0), blue)) << std::hex << shade(at(2, 0));
    EXPECT_TRUE(same(at(0, 2), fill)) << "the second copy, below";
  }
}

// A writer opened again starts a file of its own: what it stored for the file before (its
// pictures, drawings, fonts and dictionaries) is not taken for stored in the new one, which comes
// out byte for byte as a fresh writer's.
TEST(PdfWriter, AWriterOpenedAgainWritesTheFileAFreshOneWrites) {
  platform::DrawnItem label;
  label.kind = platform::DrawnItem::Text;
  label.points = {{4, 30}};
  label.text = QStringLiteral("1-2 のりしろ");
  label.font = QFont(QStringLiteral("IPAGothic"), 9);
  auto drawing = MappedPatternDrawing();
  drawing->items.push_back(label);
  const auto document = [&](platform::PdfWriter &writer) {
    EXPECT_TRUE(writer.OpenInMemory());
    EXPECT_TRUE(writer.AddPage(400, 200, {WholePageDrawing(drawing, false)}));
    EXPECT_TRUE(writer.Finish());
    return writer.Bytes();
  };
  platform::PdfWriter fresh;
  const QByteArray want = document(fresh);
  platform::PdfWriter reused;
  document(reused);
  const QByteArray again = document(reused);
  EXPECT_TRUE(again == want) << "the file again is " << again.size() << " bytes, a fresh one "
                             << want.size();
}

} // namespace
