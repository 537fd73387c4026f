// The printed page as a drawing: what a print job draws on the page picture is kept beside its
// pixels, and the PDF printer draws that as lines and text. The drawing played back onto a
// blank picture gives the page picture; with the smoothing on it is the same drawing; and the
// PDF made of it reads back with every reader, sharp at 600 dpi.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/tmenu.h"
#include "patterns/pattern_list.h"
#include "platform/dialogs.h"
#include "platform/picture.h"
#include "print_fixture.h"
#include "support/grab.h"
#include "support/pixel_match.h"
#include "view/model_window.h"

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kMarginTwips = 5.0 * kTwipsPerMm; // every printer's page starts there

constexpr int32_t kRed = 255; // RGB(255,0,0): a joint mark's edge and label

QColor Colour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The drawing played back onto a white picture of that size as the net page draws each step.
QImage PlayBack(const platform::Drawing &drawing, QSize size) {
  QImage out(size, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const platform::DrawnItem &item : drawing.items) {
    switch (item.kind) {
    case platform::DrawnItem::Polygon:
      p.setPen(item.pen >= 0 ? QPen(Colour(item.pen), 1, item.dotted ? Qt::DotLine : Qt::SolidLine)
                             : QPen(Qt::NoPen));
      p.setBrush(item.fill >= 0 ? QBrush(Colour(item.fill)) : QBrush(Qt::NoBrush));
      p.drawPolygon(QPolygon(QList<QPoint>(item.points.begin(), item.points.end())));
      break;
    case platform::DrawnItem::Line:
      p.setPen(QPen(Colour(item.pen), 1));
      p.drawLine(item.points[0], item.points[1]);
      break;
    case platform::DrawnItem::Pixels:
      p.fillRect(item.rect, Colour(item.fill));
      break;
    case platform::DrawnItem::Text:
      p.setFont(item.font);
      p.setPen(Colour(item.fill));
      p.drawText(item.points[0], item.text);
      break;
    case platform::DrawnItem::Picture:
      p.drawImage(item.rect, item.picture);
      break;
    case platform::DrawnItem::MappedPicture: {
      // Each pixel whole where the map puts it, the pure black ones left out.
      QImage shown = item.picture.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if ((shown.pixel(x, y) & 0xFFFFFF) == 0)
            shown.setPixel(x, y, 0);
      p.save();
      p.setTransform(item.placed, true);
      p.drawImage(0, 0, shown);
      p.restore();
      break;
    }
    case platform::DrawnItem::Clip: {
      p.save();
      if (item.points.empty()) {
        p.setClipRect(item.rect, Qt::IntersectClip);
        break;
      }
      QPainterPath inside;
      inside.addPolygon(QPolygonF(QPolygon(QList<QPoint>(item.points.begin(), item.points.end()))));
      inside.closeSubpath();
      // Inside an outline: what its one-pixel pen draws is left out.
      if (item.pen >= 0) {
        QPainterPathStroker pen;
        pen.setWidth(1);
        inside = inside.subtracted(pen.createStroke(inside));
      }
      p.setClipPath(inside, Qt::IntersectClip);
      break;
    }
    case platform::DrawnItem::EndClip:
      p.restore();
      break;
    }
  }
  return out;
}

using testsupport::Unmatched;

// Whether some of a line lies inside the polygon, away from its ends.
bool LiesPartlyWithin(const platform::DrawnItem &line, const QPolygon &polygon) {
  const QPolygonF inside{QPolygon(polygon)};
  for (double t = 0.1; t < 0.95; t += 0.1)
    if (inside.containsPoint(QPointF(line.points[0]) * (1 - t) + QPointF(line.points[1]) * t,
                             Qt::OddEvenFill))
      return true;
  return false;
}

struct Job {
  const char *name;
  void (*model)();
  bool paperSaving;
  int giant;
  bool tabsOff;
  size_t pages;
  const char *label; // the joint label the pages show as text, or none
  bool patterned;    // every face has a pattern, and strong folds are on
};

void Cube() { partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("さいころ")); }
void Box() { partfix::AddPart(0, 1, printfix::kLongBox, 30, QStringLiteral("はこ")); }
void Hexagon() {
  partfix::AddPart(0, 1, netfix::RegularOutline(6, 40), 30, QStringLiteral("六角"));
}

// Two parts glued face to face, the child part 11 by its face 1: both nets carry the mark
// labelled 1B. A long box on a cube's side: on the cube's net the mark runs past its face.
void BoxOnCube() {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("だい"));
  partfix::AddPart(11, 2, printfix::kLongBox, 30, QStringLiteral("はしら"));
  partfix::Join(11, 1, 2, 1, -45, 0, 0);
}
// A small peg on a long box: its mark is narrower than the label's cell.
void PegOnBox() {
  partfix::AddPart(0, 1, printfix::kLongBox, 30, QStringLiteral("どう"));
  partfix::AddPart(11, 2, {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}, 3, QStringLiteral("ほぞ"));
  partfix::Join(11, 1, 2, 1, -45, 0, 0);
}

// Gives every face of the solid in `slot` the pattern of list entry `entry` (and, with a colour,
// that fill colour).
void PatternFaces(int slot, int entry, int32_t colour = -1) {
  for (int f = 0, row; (row = FindFaceRecord(slot, f)) >= 0; ++f) {
    const int corners = SolidTable(slot, row);
    SolidTable(slot, row + FaceAttrOffset(corners, 3)) = static_cast<int16_t>(entry + 1);
    if (colour >= 0) {
      SolidTable(slot, row + FaceAttrOffset(corners, 1)) =
          static_cast<int16_t>(((colour >> 8) & 0xFF) + 256 * ((colour >> 16) & 0xFF));
      SolidTable(slot, row + FaceAttrOffset(corners, 2)) = static_cast<int16_t>(colour & 0xFF);
    }
  }
}
void UsePatterns() {
  for (int s = 0; s < kPatternEntries; ++s)
    PatternList[s].clear();
  PatternListFolder.clear();
  NetPatternsOff = 0;
}

constexpr int32_t kDotFace = platform::RGB(250, 220, 40); // the face under the black dots
constexpr QRgb kDotColour = qRgb(40, 120, 220);           // the dots' pattern between them

// Bricks tiled over every face of a cube: one template for the four sides, one for the caps.
void TiledCube() {
  UsePatterns();
  PatternList[0] = QStringLiteral("0,renga.bmp,レンガ");
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("れんが"));
  PatternFaces(1, 0);
}
// A pattern of pure black squares on blue, on a yellow box: the yellow shows through the black.
void BlackDottedBox() {
  UsePatterns();
  const QString path = testsupport::ScratchDir(QStringLiteral("vector_patterns")) + "/dots.bmp";
  QImage dots(4, 4, QImage::Format_RGB32);
  dots.fill(kDotColour);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      dots.setPixel(x, y, qRgb(0, 0, 0));
  dots.save(path, "BMP");
  PatternList[1] = QStringLiteral("1,") + path + QStringLiteral(",みずたま");
  partfix::AddPart(0, 1, printfix::kLongBox, 30, QStringLiteral("くろ"));
  PatternFaces(1, 1, kDotFace);
}
// Windows on every face of a hexagonal prism, with the strong folds dotted over them. Its
// edges are short, so their tabs' sides lean only 20 degrees from the perpendicular: each cap
// lies over the tabs of the sides beside the one it hangs on.
void WindowedPrism() {
  UsePatterns();
  PatternList[6] = QStringLiteral("6,mado.bmp,窓");
  partfix::AddPart(0, 1, netfix::RegularOutline(6, 15), 30, QStringLiteral("まど"));
  PatternFaces(1, 6);
}

const Job kJobs[] = {
    {"cube", Cube, false, 0, false, 1, nullptr, false},
    {"box", Box, false, 0, false, 1, nullptr, false},
    {"hexagonal prism", Hexagon, false, 0, false, 1, nullptr, false},
    {"paper-saving sheet with the stamp", printfix::ThreeCubes, true, 0, false, 0, nullptr, false},
    {"2 x 2", Cube, false, 4, false, 4, nullptr, false},
    {"4 x 4", Box, false, 16, false, 0, nullptr, false},
    {"glue tabs off", Cube, false, 0, true, 1, nullptr, false},
    {"joint mark past its face", BoxOnCube, false, 0, false, 2, "1B", false},
    {"joint mark narrower than its label", PegOnBox, false, 0, false, 2, "1B", false},
    {"tiled pattern", TiledCube, false, 0, false, 1, nullptr, true},
    {"pattern with pure black pixels", BlackDottedBox, false, 0, false, 1, nullptr, true},
    {"patterned faces with strong folds, a cap over a tab", WindowedPrism, false, 0, false, 1,
     nullptr, true},
};
const Job &kBlackDots = kJobs[10];

class VectorPages : public printfix::InstalledPrintTest {
protected:
  // Runs the job on the printer of that kind; the pages as the recording printer keeps them.
  static std::vector<platform::PrintPage> RunJob(const Job &job, bool smoothed,
                                                 platform::PrinterKind kind,
                                                 const QString &file = QString()) {
    printfix::Reset();
    printfix::UsePrinter(kind, file);
    job.model();
    ShowModelWindow();
    SmoothNets = smoothed ? 1 : 0;
    StrongFolds = 1;
    GlueTabsOff = job.tabsOff ? 1 : 0;
    GiantPrintFactor = static_cast<int16_t>(job.giant);
    PaperSavingOff = job.paperSaving ? 0 : 1;
    printfix::AnswerPrintSizeWithOk();
    platform::DialogSeam::ScriptReply(job.paperSaving ? platform::kYes : platform::kOk);
    PrintAllNets();
    UnloadModelWindow();
    return kind == platform::PrinterKind::Recording ? printfix::RecordedPages()
                                                    : std::vector<platform::PrintPage>();
  }
};

// Each step's drawing by page, with its picture (the picture as it was, unsmoothed or not).
struct Painted {
  QImage picture;
  std::shared_ptr<const platform::Drawing> drawing;
  QRectF source;
};
std::vector<Painted> PaintedSteps(const std::vector<platform::PrintPage> &pages) {
  std::vector<Painted> out;
  for (const platform::PrintPage &page : pages)
    for (const platform::PrintStep &step : page)
      if (step.kind == platform::PrintStep::Picture)
        out.push_back({step.picture, step.drawing, step.source});
  return out;
}

TEST_F(VectorPages, TheDrawingIsThePagePictureOnceAndTheSameWithTheSmoothing) {
  for (const Job &job : kJobs) {
    SCOPED_TRACE(job.name);
    const std::vector<Painted> plain =
        PaintedSteps(RunJob(job, false, platform::PrinterKind::Recording));
    const std::vector<Painted> smooth =
        PaintedSteps(RunJob(job, true, platform::PrinterKind::Recording));
    ASSERT_FALSE(plain.empty());
    if (job.pages != 0) {
      EXPECT_EQ(plain.size(), job.pages);
    }
    ASSERT_EQ(plain.size(), smooth.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(plain[i].drawing) << "every net page comes with its drawing";
      ASSERT_TRUE(smooth[i].drawing);
      EXPECT_EQ(plain[i].source, smooth[i].source);
      // Played back, the drawing is the unsmoothed page picture: each pixel of either is found
      // in the other at its place or one pixel beside it (the toolkit's lines and fills round
      // their ends a little otherwise than the page's own).
      const QImage back = PlayBack(*plain[i].drawing, plain[i].picture.size());
      const QImage want = plain[i].picture.convertToFormat(QImage::Format_RGB32);
      const QImage reach = printfix::PatternReach(*plain[i].drawing, want.size());
      EXPECT_EQ(Unmatched(want, back, false, reach), 0);
      EXPECT_EQ(Unmatched(back, want, false, reach), 0);
      // The smoothing changes the picture, not the drawing: every step once, as without it.
      const auto &a = plain[i].drawing->items, &b = smooth[i].drawing->items;
      ASSERT_EQ(a.size(), b.size());
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].kind, b[k].kind) << k;
        EXPECT_EQ(a[k].points, b[k].points) << k;
        EXPECT_EQ(a[k].fill, b[k].fill) << k;
        EXPECT_EQ(a[k].pen, b[k].pen) << k;
        EXPECT_EQ(a[k].text, b[k].text) << k;
        EXPECT_EQ(a[k].picture, b[k].picture) << k;
        EXPECT_EQ(a[k].placed, b[k].placed) << k;
      }
      // No pictures but the stamp and the faces' templates; the captions are text. A joint mark
      // is a path with its labels as text within two clips, none of it single pixels. A pattern
      // stands within the clip of its face, after all the faces, its dotted outline after it.
      int pictures = 0, texts = 0, labels = 0, clips = 0, open = 0, redPixels = 0;
      int patterns = 0, dottedAfterPattern = 0, facesAfterPattern = 0, tabsUnderPattern = 0;
      for (size_t k = 0; k < a.size(); ++k) {
        const platform::DrawnItem &item = a[k];
        if (item.kind == platform::DrawnItem::MappedPicture) {
          ++patterns;
          ASSERT_GE(k, 1u);
          ASSERT_LT(k + 1, a.size());
          const platform::DrawnItem &clip = a[k - 1];
          ASSERT_EQ(clip.kind, platform::DrawnItem::Clip);
          ASSERT_EQ(a[k + 1].kind, platform::DrawnItem::EndClip);
          ASSERT_GE(clip.points.size(), 3u);
          // The picture is no larger than the template of the face it lies on.
          const QPolygon face(QList<QPoint>(clip.points.begin(), clip.points.end()));
          const QRectF onTemplate =
              item.placed.inverted().map(QPolygonF(face)).boundingRect().adjusted(-2, -2, 2, 2);
          EXPECT_LE(item.picture.width(), onTemplate.width());
          EXPECT_LE(item.picture.height(), onTemplate.height());
          for (const platform::DrawnItem &tab : a)
            tabsUnderPattern += tab.kind == platform::DrawnItem::Line &&
                                tab.pen == platform::RGB(105, 205, 255) &&
                                LiesPartlyWithin(tab, face);
          continue;
        }
        if (patterns > 0 && item.kind == platform::DrawnItem::Polygon) {
          dottedAfterPattern += item.dotted && item.fill < 0;
          facesAfterPattern += !item.dotted && item.fill >= 0 && item.pen != kRed;
        }
        pictures += item.kind == platform::DrawnItem::Picture;
        texts += item.kind == platform::DrawnItem::Text;
        labels += item.kind == platform::DrawnItem::Text && job.label &&
                  item.text == QString::fromLatin1(job.label) && open == 3;
        clips += item.kind == platform::DrawnItem::Clip;
        open += item.kind == platform::DrawnItem::Clip      ? 1
                : item.kind == platform::DrawnItem::EndClip ? -1
                                                            : 0;
        EXPECT_GE(open, 0);
        redPixels += item.kind == platform::DrawnItem::Pixels && item.fill == kRed;
      }
      EXPECT_EQ(pictures, job.paperSaving ? 1 : 0);
      EXPECT_GT(texts, 0);
      EXPECT_EQ(open, 0);
      EXPECT_EQ(redPixels, 0);
      if (job.patterned) {
        EXPECT_GT(patterns, 0);
        EXPECT_EQ(dottedAfterPattern, patterns);
        EXPECT_EQ(facesAfterPattern, 0);
      } else {
        EXPECT_EQ(patterns, 0);
      }
      if (job.patterned && job.model == WindowedPrism) {
        EXPECT_GT(tabsUnderPattern, 0) << "a cap lies over a neighbour's tab";
      }
      if (job.label) {
        EXPECT_GE(clips, 3);
        EXPECT_GT(labels, 0);
      } else {
        EXPECT_EQ(clips, patterns);
      }
    }
  }
}

// A program's whole output, standard output and errors together.
QString RunAll(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAll());
}

// Every reader opens the file without a word of warning.
void ExpectEveryReaderOpens(const QString &pdf, const QString &dir) {
  const QString qpdf = RunAll("qpdf", {"--check", pdf});
  EXPECT_TRUE(qpdf.contains("No syntax or stream encoding errors found")) << qpdf.toStdString();
  EXPECT_FALSE(qpdf.contains("WARNING", Qt::CaseInsensitive)) << qpdf.toStdString();
  const QString gs = RunAll("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", pdf});
  EXPECT_TRUE(gs.trimmed().isEmpty()) << gs.toStdString();
  // (Debian's MuPDF says, whatever it reads, that it was built without colour management.)
  QString mutool = RunAll("mutool", {"draw", "-q", "-r", "20", "-o", dir + "/mu%d.png", pdf});
  mutool.remove(QStringLiteral("warning: ICC support is not available"));
  EXPECT_TRUE(mutool.trimmed().isEmpty()) << mutool.toStdString();
  const QString poppler = RunAll("pdftoppm", {"-r", "20", "-png", pdf, dir + "/pop"});
  EXPECT_TRUE(poppler.trimmed().isEmpty()) << poppler.toStdString();
  const QString info = RunAll("pdfinfo", {pdf});
  EXPECT_FALSE(info.contains("Error") || info.contains("Warning")) << info.toStdString();
}

// The widths of the lines a PDF's drawings are stroked with, in millimetres on paper: each
// drawing's "w" operators in its pixels, times the pixel's size of the page that shows it.
std::vector<double> LineWidthsMm(const QString &pdf, const QString &dir, double &mmPerPixel) {
  const QString plain = dir + "/plain.pdf";
  RunAll("qpdf", {"--qdf", "--object-streams=disable", pdf, plain});
  QFile f(plain);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  // The drawing is placed with "kx 0 0 -ky left top cm /ImN Do", kx points a pixel.
  const QRegularExpression placed(QStringLiteral("re W n ([0-9.]+) 0 0 -([0-9.]+) "));
  const QRegularExpressionMatch m = placed.match(text);
  EXPECT_TRUE(m.hasMatch());
  mmPerPixel = m.captured(1).toDouble() * 25.4 / 72;
  std::vector<double> widths;
  const QRegularExpression w(QStringLiteral("(?:^|\\s)([0-9.]+) w\\b"));
  for (auto it = w.globalMatch(text); it.hasNext();)
    widths.push_back(it.next().captured(1).toDouble() * mmPerPixel);
  return widths;
}

TEST_F(VectorPages, ThePdfDrawsLinesAndTextThatEveryReaderReads) {
  struct Case {
    const char *name;
    const Job &job;
    const char *caption;
    double pixelFromMm, pixelToMm; // a page pixel on paper
  };
  // At the highest quality a page pixel is 0.19 mm: the lines take the thinnest width, 0.2 mm.
  // Enlarged 4 x 4, a pixel is four times as large, and so is each line.
  const Case cases[] = {
      {"one sheet at the highest quality", kJobs[2], "六角", 0.15, 0.2},
      {"4 x 4", kJobs[5], "はこ", 0.6, 0.9},
      {"joint marks", kJobs[7], "だい", 0.15, 0.2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = testsupport::ScratchDir(QStringLiteral("vector_pdf"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString pdf = dir + "/nets.pdf";
    RunJob(c.job, true, platform::PrinterKind::Pdf, pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ExpectEveryReaderOpens(pdf, dir);
    // The captions are text, found by pdftotext.
    const QString text = RunAll("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.caption))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SIZE"))) << text.toStdString();
    if (c.job.label) {
      EXPECT_TRUE(text.contains(QString::fromLatin1(c.job.label))) << text.toStdString();
    }
    // No picture on a net page of one net: its faces, lines and text are drawn.
    const QString images = RunAll("pdfimages", {"-list", pdf});
    EXPECT_EQ(images.trimmed().split('\n').size(), 2) << images.toStdString();
    double pixelMm = 0;
    const std::vector<double> widths = LineWidthsMm(pdf, dir, pixelMm);
    EXPECT_GE(pixelMm, c.pixelFromMm);
    EXPECT_LE(pixelMm, c.pixelToMm);
    ASSERT_FALSE(widths.empty());
    for (double w : widths)
      EXPECT_NEAR(w, std::max(0.2, pixelMm), 0.001) << "a pixel is " << pixelMm << " mm";
  }
}

// Where a point of the page picture (a pixel's centre) falls on a page rendered at `dpi`, for
// the picture step that shows it.
QPointF OnPaper(const platform::PrintStep &step, QPointF pixel, double dpi) {
  const double kx = (step.dest.width() / 20) / (step.source.width() / 15);
  const double ky = (step.dest.height() / 20) / (step.source.height() / 15);
  const double x =
      (kMarginTwips + step.dest.x()) / 20 + (pixel.x() + 0.5 - step.source.x() / 15) * kx;
  const double y =
      (kMarginTwips + step.dest.y()) / 20 + (pixel.y() + 0.5 - step.source.y() / 15) * ky;
  return QPointF(x, y) * dpi / 72;
}

// The page rendered at 600 dpi, the part of it around the points.
QImage RenderedAround(const QString &pdf, QPointF a, QPointF b, QPoint &origin,
                      const QString &dir) {
  const int pad = 30;
  origin = QPoint(static_cast<int>(std::min(a.x(), b.x())) - pad,
                  static_cast<int>(std::min(a.y(), b.y())) - pad);
  const int w = static_cast<int>(std::abs(a.x() - b.x())) + 2 * pad;
  const int h = static_cast<int>(std::abs(a.y() - b.y())) + 2 * pad;
  const QString base = dir + "/crop";
  RunAll("pdftoppm", {"-png", "-singlefile", "-f", "1", "-l", "1", "-r", "600", "-x",
                      QString::number(origin.x()), "-y", QString::number(origin.y()), "-W",
                      QString::number(w), "-H", QString::number(h), pdf, base});
  return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

TEST_F(VectorPages, AtSixHundredDpiASlantedCutLineIsStraightAndATabLineDark) {
  const Job &job = kJobs[2]; // the hexagonal prism: its caps have slanted cut edges
  const std::vector<platform::PrintPage> pages =
      RunJob(job, false, platform::PrinterKind::Recording);
  const QString dir = testsupport::ScratchDir(QStringLiteral("vector_600"));
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  const QString pdf = dir + "/nets.pdf";
  RunJob(job, false, platform::PrinterKind::Pdf, pdf);
  const platform::PrintStep *step = nullptr;
  for (const platform::PrintStep &s : pages.at(0))
    if (s.kind == platform::PrintStep::Picture)
      step = &s;
  ASSERT_TRUE(step && step->drawing);

  // A slanted edge of a cap's outline, the darkest line on the page.
  QPoint a, b;
  const platform::DrawnItem *tab = nullptr;
  for (const platform::DrawnItem &item : step->drawing->items) {
    if (item.kind == platform::DrawnItem::Polygon && item.points.size() >= 6 && a == b)
      for (size_t k = 0; k + 1 < item.points.size(); ++k) {
        const QPoint d = item.points[k + 1] - item.points[k];
        if (std::abs(d.x()) > 15 && std::abs(d.y()) > 15) {
          a = item.points[k];
          b = item.points[k + 1];
          break;
        }
      }
    if (item.kind == platform::DrawnItem::Line && item.pen == platform::RGB(105, 205, 255) &&
        (!tab || std::abs(item.points[1].x() - item.points[0].x()) >
                     std::abs(tab->points[1].x() - tab->points[0].x())))
      tab = &item;
  }
  ASSERT_NE(a, b);
  ASSERT_TRUE(tab);
  const QPointF pa = OnPaper(*step, a, 600), pb = OnPaper(*step, b, 600);
  QPoint origin;
  const QImage cut = RenderedAround(pdf, pa, pb, origin, dir);
  ASSERT_FALSE(cut.isNull());
  // Across the line at many places along its middle half: the middle of its dark pixels lies
  // on the straight line from corner to corner, within one 600-dpi pixel.
  const QPointF along = (pb - pa) / std::hypot(pb.x() - pa.x(), pb.y() - pa.y());
  const QPointF across(-along.y(), along.x());
  double worst = 0;
  int measured = 0;
  for (double t = 0.25; t <= 0.75; t += 0.01) {
    const QPointF p = pa + (pb - pa) * t - QPointF(origin);
    double sum = 0;
    int n = 0;
    for (double s = -12; s <= 12; s += 0.25) {
      const QPoint q = (p + across * s).toPoint();
      if (cut.valid(q) && qGray(cut.pixel(q)) < 130) {
        sum += s;
        ++n;
      }
    }
    if (n == 0)
      continue;
    ++measured;
    worst = std::max(worst, std::abs(sum / n));
  }
  EXPECT_GT(measured, 40);
  EXPECT_LT(worst, 1.0) << "the cut line strays from the straight line";

  // The middle of a tab's outer edge reaches its dark colour.
  const QPointF ta = OnPaper(*step, tab->points[0], 600), tb = OnPaper(*step, tab->points[1], 600);
  const QImage edge = RenderedAround(pdf, ta, tb, origin, dir);
  ASSERT_FALSE(edge.isNull());
  const QPointF mid = (ta + tb) / 2 - QPointF(origin);
  bool dark = false;
  for (int s = -10; s <= 10 && !dark; ++s)
    for (int r = -10; r <= 10 && !dark; ++r) {
      const QRgb c = edge.pixel((mid + QPointF(r, s)).toPoint());
      dark = std::abs(qRed(c) - 105) <= 8 && std::abs(qGreen(c) - 205) <= 8 &&
             std::abs(qBlue(c) - 255) <= 8;
    }
  EXPECT_TRUE(dark);
}

// The printed PDF of a patterned model: each face's template is an image, one for the faces
// that share it, no larger than the template; at 600 dpi the pattern's colour lies inside the
// face and its black squares show the face's own colour.
TEST_F(VectorPages, APatternedFaceIsItsTemplateWithTheFaceShowingThroughItsBlack) {
  const std::vector<Painted> steps =
      PaintedSteps(RunJob(kBlackDots, true, platform::PrinterKind::Recording));
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_TRUE(steps[0].drawing);
  std::vector<QImage> templates;
  const platform::DrawnItem *largest = nullptr;
  for (const platform::DrawnItem &item : steps[0].drawing->items) {
    if (item.kind != platform::DrawnItem::MappedPicture)
      continue;
    if (std::find(templates.begin(), templates.end(), item.picture) == templates.end())
      templates.push_back(item.picture);
    if (!largest || item.picture.width() * item.picture.height() >
                        largest->picture.width() * largest->picture.height())
      largest = &item;
  }
  ASSERT_TRUE(largest);
  ASSERT_LT(templates.size(), 6u) << "faces of one shape share their template";

  const QString dir = testsupport::ScratchDir(QStringLiteral("vector_pattern_pdf"));
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  const QString pdf = dir + "/nets.pdf";
  RunJob(kBlackDots, true, platform::PrinterKind::Pdf, pdf);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  ExpectEveryReaderOpens(pdf, dir);
  // pdfimages: "page num type width height color comp bpc enc interp object ID ...", one row
  // for each time an image is shown.
  const QStringList rows = RunAll("pdfimages", {"-list", pdf}).trimmed().split('\n').mid(2);
  QStringList objects;
  qsizetype shown = 0;
  for (const QString &row : rows) {
    const QStringList f = row.simplified().split(' ');
    ASSERT_GE(f.size(), 11) << row.toStdString();
    const QSize size(f[3].toInt(), f[4].toInt());
    EXPECT_TRUE(std::any_of(templates.begin(), templates.end(), [&](const QImage &t) {
      return t.size() == size;
    })) << row.toStdString();
    // The soft mask that leaves out the black is listed after its image.
    if (f[2] == QStringLiteral("smask"))
      continue;
    EXPECT_EQ(f[2], QStringLiteral("image"));
    ++shown;
    if (!objects.contains(f[10]))
      objects << f[10];
  }
  EXPECT_GT(shown, objects.size()) << "a template shown twice is stored once";
  EXPECT_EQ(objects.size(), static_cast<qsizetype>(templates.size()));

  // A black square of the dots and a blue pixel between them, each well inside the face.
  const QImage &t = largest->picture;
  const auto all = [&](int x0, int y0, int x1, int y1, QRgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (!t.valid(x, y) || (t.pixel(x, y) & 0xFFFFFF) != (c & 0xFFFFFF))
          return false;
    return true;
  };
  QPointF black, blue;
  for (int y = 0; y < t.height() && (black.isNull() || blue.isNull()); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const bool dot = all(x, y, x + 1, y + 1, qRgb(0, 0, 0)) &&
                       all(x - 1, y - 1, x + 2, y - 1, kDotColour) &&
                       all(x - 1, y + 2, x + 2, y + 2, kDotColour) && x > t.width() / 3;
      if (dot && black.isNull())
        black = QPointF(x + 1, y + 1);
      if (blue.isNull() && x > t.width() / 3 && all(x, y, x + 1, y + 1, kDotColour))
        blue = QPointF(x + 1, y + 1);
    }
  ASSERT_FALSE(black.isNull());
  ASSERT_FALSE(blue.isNull());
  const platform::PrintStep *step = nullptr;
  const std::vector<platform::PrintPage> pages =
      RunJob(kBlackDots, true, platform::PrinterKind::Recording);
  for (const platform::PrintStep &s : pages.at(0))
    if (s.kind == platform::PrintStep::Picture)
      step = &s;
  ASSERT_TRUE(step);
  const auto rendered = [&](QPointF onTemplate) {
    const QPointF page = largest->placed.map(onTemplate) - QPointF(0.5, 0.5);
    const QPointF paper = OnPaper(*step, page, 600);
    QPoint origin;
    const QImage around = RenderedAround(pdf, paper, paper, origin, dir);
    return around.isNull() ? QRgb(0) : around.pixel((paper - QPointF(origin)).toPoint());
  };
  const auto near = [](QRgb c, QRgb want) {
    return std::abs(qRed(c) - qRed(want)) <= 8 && std::abs(qGreen(c) - qGreen(want)) <= 8 &&
           std::abs(qBlue(c) - qBlue(want)) <= 8;
  };
  const QRgb face = Colour(kDotFace).rgb();
  const QRgb underBlack = rendered(black), pattern = rendered(blue);
  EXPECT_TRUE(near(underBlack, face)) << std::hex << underBlack;
  EXPECT_TRUE(near(pattern, kDotColour)) << std::hex << pattern;
}

// Not a test: the paper-saving job of 16 and 127 prisms with bricks on every face to a PDF,
// its pages as drawings and as their pictures (the page's drawing not kept), in bytes and in
// the median time of five runs. Run it with
//   test_nets --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_PatternedJobToPdf'
TEST_F(VectorPages, DISABLED_PatternedJobToPdf) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("vector_pattern_benchmark"));
  for (const int count : {16, 127}) {
    for (const bool asPictures : {false, true}) {
      const QString pdf = dir + QStringLiteral("/%1-%2.pdf").arg(count).arg(asPictures);
      std::vector<double> ms;
      for (int run = 0; run < 5; ++run) {
        printfix::Reset();
        printfix::UsePrinter(platform::PrinterKind::Pdf, pdf);
        UsePatterns();
        PatternList[0] = QStringLiteral("0,renga.bmp,レンガ");
        for (int p = 0; p < count; ++p) {
          partfix::AddPart(p, p + 1, netfix::RegularOutline(12, 100), 40,
                           QStringLiteral("p%1").arg(p));
          PatternFaces(p + 1, 0);
        }
        ShowModelWindow();
        SmoothNets = 1;
        PaperSavingOff = 0;
        if (asPictures)
          NetPage().KeepDrawing(false);
        printfix::AnswerPrintSizeWithOk();
        platform::DialogSeam::ScriptReply(platform::kYes);
        const auto start = std::chrono::steady_clock::now();
        PrintAllNets();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        UnloadModelWindow();
        NetPage().KeepDrawing(true);
      }
      std::sort(ms.begin(), ms.end());
      std::printf("%3d patterned prisms as %s: %lld bytes, %.0f ms\n", count,
                  asPictures ? "pictures" : "drawings",
                  static_cast<long long>(QFileInfo(pdf).size()), ms[ms.size() / 2]);
    }
  }
}

} // namespace
