/*
 * Sets up small models and a test printer for print jobs, scripts the print-size dialog, and reads
 * back what a job left. Reset comes first, then a model, the dialog's answer and the print; after
 * that the prompts and recorded pages can be read. The two mask functions work on a page's drawing
 * instead and show where patterned faces lie and how far their patterns may reach.
 * InstalledPrintTest wraps Reset and TearDown and swaps AppPath for the length of a test.
 */
#include "print_fixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QProcess>
#include <QRegularExpression>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/confwin.h"
#include "nets/net_page.h"
#include "nets/net_pictures.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "platform/dialogs.h"
#include "support/kept_outputs.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/model_window.h"
#include "view/section_window.h"

namespace printfix {

const netfix::Outline kCube{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
// The order of the corners numbers the side faces. This outline starts at the lower right, so side
// 1 is a 40-wide end and side 2 a 200-long face.
const netfix::Outline kLongBox{{100, -20}, {100, 20}, {-100, 20}, {-100, -20}};

void ThreeCubes() {
  // Part p goes into slot p + 1 because slot 0 is the work slot, which each BuildPrism overwrites.
  for (int p = 0; p < 3; ++p)
    partfix::AddPart(p, p + 1, kCube, 20, QString(QChar(u'a' + p)));
}

void TwoDeepHexagons() {
  for (int p = 0; p < 2; ++p)
    partfix::AddPart(p, p + 1, netfix::RegularOutline(6, 40), 60, QString(QChar(u'a' + p)));
}

namespace {
template <class W> void UnloadIfLoaded() {
  // The window is asked for only when it is loaded, so a test that never opened it has nothing to
  // unload.
  if (platform::IsLoaded<W>())
    platform::The<W>().Unload();
}
} // namespace

void Reset() {
  partfix::ResetAll();
  SetNetPage(nullptr); // the net window's own page, which printing widens
  ResetStartSettings();
  // Set after ResetStartSettings so that these values stand over the start values, including
  // SmoothNets, which ResetAll had already cleared.
  PrintQualityWidth = 15000;
  ContinuousPrint = 1;
  PrintFinishedPicture = 1;
  SmoothNets = 0;
  SaveNetsToFile = 0;
  PrSizeResult = 0;
  PrintSizeCancelled = 0;
  NetOutputPath.clear();
  NetFileCounter = 1;
  NetSheetNumber = 0;
  UsePrinter(platform::PrinterKind::Recording);
  platform::PrintDialogSeam::Reset();
  GuideEnabled = 1;
}

void TearDown() {
  UnloadIfLoaded<Pr_Size>();
  UnloadIfLoaded<TMENU>();
  UnloadIfLoaded<CONFWIN>();
  UnloadIfLoaded<CT>();
  UnloadIfLoaded<ten1>();
  partfix::ResetAll();
  JobRunning = 0;
  GuideEnabled = 0;
  platform::SetPrintersForTest({});
}

void UsePrinter(platform::PrinterKind kind, const QString &location) {
  platform::SetPrintersForTest({{QStringLiteral("Test printer"), QStringLiteral("test"),
                                 QStringLiteral("TEST:"), kind, location}});
}

void AnswerPrintSizeWithOk() {
  // Only queues the click, which runs when a dialog is next shown modal, so this must be called
  // before the print starts.
  platform::DialogSeam::ScriptModal([](platform::Form &) { ThePr_Size().Command1.PerformClick(); });
}

void AnswerPrintSizeWithCloseBox() {
  platform::DialogSeam::ScriptModal(
      [](platform::Form &) { ThePr_Size().Unload(platform::kCloseBox); });
}

std::vector<QString> Prompts() {
  std::vector<QString> out;
  for (const platform::ShownBox &box : platform::DialogSeam::Shown())
    if (box.kind == QLatin1String("msgbox"))
      out.push_back(box.prompt);
  return out;
}

int PrinterProblems() {
  int n = 0;
  for (const QString &prompt : Prompts())
    if (prompt == LookUpMessage(kMsgPrinterProblem).boxText)
      ++n;
  return n;
}

std::vector<platform::PrintPage> RecordedPages() {
  std::vector<platform::PrintPage> pages;
  for (const auto &doc : platform::RecordedPrinting().documents)
    pages.insert(pages.end(), doc.begin(), doc.end());
  // The step number in the name counts steps of all kinds, from 1: a picture that is the second
  // step of the first page is kept as recorded-page-1-step-2.
  if (testsupport::KeepingOutputs())
    for (size_t p = 0; p < pages.size(); ++p)
      for (size_t s = 0; s < pages[p].size(); ++s)
        if (pages[p][s].kind == platform::PrintStep::Picture)
          testsupport::KeepPicture(
              pages[p][s].picture,
              QStringLiteral("recorded-page-%1-step-%2").arg(p + 1).arg(s + 1));
  return pages;
}

QString Run(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  // Blocks for up to 60 seconds; a program that cannot be started gives an empty string.
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfTitle(const QString &pdfinfo) {
  // The multiline option lets ^ and $ match at each line, as the title need not be on the first
  // one. Without a match captured(1) is empty.
  return QRegularExpression(QStringLiteral("^Title: +(.*)$"), QRegularExpression::MultilineOption)
      .match(pdfinfo)
      .captured(1);
}

int CountNear(const QImage &image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // Each channel may differ by up to 7, so a red of 200 takes in 193 to 207; alpha is not
      // compared.
      if (std::abs(qRed(c) - qRed(colour)) < 8 && std::abs(qGreen(c) - qGreen(colour)) < 8 &&
          std::abs(qBlue(c) - qBlue(colour)) < 8)
        ++n;
    }
  return n;
}

namespace {
// Draws `f(painter, pattern, face)` for each pattern of the drawing, with the outline of the face
// it is clipped to, on a black mask of that size.
template <typename F> QImage PatternMask(const platform::Drawing &drawing, QSize size, F &&f) {
  QImage mask(size, QImage::Format_RGB32);
  mask.fill(Qt::black);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A pattern takes its outline from the item drawn just before it, so the search starts at 1 and
  // the polygon must directly precede its pattern.
  for (size_t k = 1; k < drawing.items.size(); ++k)
    if (drawing.items[k].kind == platform::DrawnItem::MappedPicture) {
      const std::vector<QPoint> &points = drawing.items[k - 1].points;
      f(p, drawing.items[k], QPolygon(QList<QPoint>(points.begin(), points.end())));
    }
  return mask;
}
} // namespace

QImage PatternReach(const platform::Drawing &drawing, QSize size) {
  return PatternMask(
      drawing, size, [](QPainter &p, const platform::DrawnItem &pattern, const QPolygon &outline) {
        QPainterPath face;
        face.addPolygon(QPolygonF(outline));
        face.closeSubpath();
        // A template pixel's size on the page.
        const QLineF a = pattern.placed.map(QLineF(0, 0, 1, 0));
        const QLineF b = pattern.placed.map(QLineF(0, 0, 0, 1));
        QPainterPathStroker reach;
        // A stroke is centred on its path, so half the width falls on each side: a template pixel
        // 3 page pixels long gives a width of 14 and a reach of 7 outwards.
        reach.setWidth(2 * (2 * std::max(a.length(), b.length()) + 1));
        QPainterPathStroker edge;
        edge.setWidth(4);
        // The inner subtraction leaves the face's core, more than 2 pixels from the outline.
        // Taking that from the wide stroke keeps the whole outer band but only 2 pixels inside.
        p.fillPath(reach.createStroke(face).subtracted(face.subtracted(edge.createStroke(face))),
                   Qt::white);
      });
}

QImage PatternedFaces(const platform::Drawing &drawing, QSize size) {
  return PatternMask(drawing, size,
                     [](QPainter &p, const platform::DrawnItem &, const QPolygon &outline) {
                       p.setPen(Qt::white);
                       // Pen and brush are both white so that the pixels of the outline itself
                       // count as inside.
                       p.setBrush(Qt::white);
                       p.drawPolygon(outline);
                     });
}

void InstalledPrintTest::SetUp() {
  Reset();
  keepAppPath_ = AppPath;
  AppPath = QStringLiteral(KIREVO_SOURCE_DIR "/install");
}

void InstalledPrintTest::TearDown() {
  AppPath = keepAppPath_;
  if (LoadedModelWindow())
    UnloadModelWindow();
  // The qualification is needed: a plain TearDown() here would call this method again without end.
  printfix::TearDown();
}

} // namespace printfix
