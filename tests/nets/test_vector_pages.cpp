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
#include <cmath>

#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/tmenu.h"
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

struct Job {
  const char *name;
  void (*model)();
  bool paperSaving;
  int giant;
  bool tabsOff;
  size_t pages;
  const char *label; // the joint label the pages show as text, or none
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

const Job kJobs[] = {
    {"cube", Cube, false, 0, false, 1, nullptr},
    {"box", Box, false, 0, false, 1, nullptr},
    {"hexagonal prism", Hexagon, false, 0, false, 1, nullptr},
    {"paper-saving sheet with the stamp", printfix::ThreeCubes, true, 0, false, 0, nullptr},
    {"2 x 2", Cube, false, 4, false, 4, nullptr},
    {"4 x 4", Box, false, 16, false, 0, nullptr},
    {"glue tabs off", Cube, false, 0, true, 1, nullptr},
    {"joint mark past its face", BoxOnCube, false, 0, false, 2, "1B"},
    {"joint mark narrower than its label", PegOnBox, false, 0, false, 2, "1B"},
};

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
      EXPECT_EQ(Unmatched(want, back), 0);
      EXPECT_EQ(Unmatched(back, want), 0);
      // The smoothing changes the picture, not the drawing: every step once, as without it.
      const auto &a = plain[i].drawing->items, &b = smooth[i].drawing->items;
      ASSERT_EQ(a.size(), b.size());
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].kind, b[k].kind) << k;
        EXPECT_EQ(a[k].points, b[k].points) << k;
        EXPECT_EQ(a[k].fill, b[k].fill) << k;
        EXPECT_EQ(a[k].pen, b[k].pen) << k;
        EXPECT_EQ(a[k].text, b[k].text) << k;
      }
      // No pictures but the stamp; the captions are text. A joint mark is a path with its
      // labels as text within two clips, none of it single pixels.
      int pictures = 0, texts = 0, labels = 0, clips = 0, open = 0, redPixels = 0;
      for (const platform::DrawnItem &item : a) {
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
      if (job.label) {
        EXPECT_GE(clips, 3);
        EXPECT_GT(labels, 0);
      } else {
        EXPECT_EQ(clips, 0);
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

} // namespace
