// Printing through a real print service: a CUPS scheduler of the test program's own with a
// default queue PDFQ, and a queue FAILQ that sorts before it and refuses every job. The default
// queue is current at start; a refused job is a printer failure on every path that prints; an
// accepted job reaches the printer as a PDF with its pages, on A4, named after the model; and the
// print setup dialog, confirmed as it opened, keeps the printer and its settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_file_image.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/print_page.h"
#include "nets/printer_setup.h"
#include "nets/tmenu.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "print_fixture.h"
#include "scheduler.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace {

const QString kRefusing = QStringLiteral("FAILQ");
const QString kDefault = QStringLiteral("PDFQ");
constexpr int kJobMs = 60000;

class CupsPrinting : public testing::Test {
protected:
  void SetUp() override {
    testcups::Scheduler &scheduler = testcups::Scheduler::Get();
    ASSERT_TRUE(scheduler.Running())
        << "the test's CUPS scheduler: " << scheduler.Error().toStdString();
    static const bool queues =
        scheduler.AddQueue(kRefusing, false) && scheduler.AddQueue(kDefault, true, true);
    ASSERT_TRUE(queues) << scheduler.Error().toStdString();
    printfix::Reset();
    keepAppPath_ = AppPath;
    AppPath = QStringLiteral(KIREVO_SOURCE_DIR "/install");
    ModelName.clear();
    ModelText1.clear();
  }
  void TearDown() override {
    AppPath = keepAppPath_;
    ModelName.clear();
    ModelText1.clear();
    if (LoadedModelWindow())
      UnloadModelWindow();
    printfix::TearDown();
  }

  // The system's printers, with the queue of that name current.
  static void UseQueue(const QString &name) {
    platform::SetPrintersForTest({});
    const std::vector<platform::PrinterEntry> list = platform::Printers();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].DeviceName == name)
        platform::Printer().SelectEntry(static_cast<int>(i));
    ASSERT_EQ(platform::Printer().DeviceName(), name);
  }

  // Two parts that need a page each, the model window shown.
  static void TwoParts() {
    partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
    partfix::AddPart(1, 2, printfix::kLongBox, 30, QStringLiteral("b"));
    ShowModelWindow();
    CommonNetScale = 1;
  }

  // All nets printed through the print-size dialog's OK; the guide line as the job leaves it.
  static QString PrintNets(bool paperSaving) {
    PaperSavingOff = paperSaving ? 0 : 1;
    platform::DialogSeam::ScriptReply(paperSaving ? platform::kYes : platform::kOk);
    QString guide;
    platform::DialogSeam::ScriptModal([&](platform::Form &) {
      ThePr_Size().Command1.PerformClick();
      guide = GuideLabel();
    });
    PrintAllNets();
    return guide;
  }

  // A print of the model window's button, its questions answered Yes and the print-size
  // dialog's OK; the guide line as it leaves it.
  template <class Button> static QString PrintView(Button &button, int questions) {
    for (int i = 0; i < questions; ++i)
      platform::DialogSeam::ScriptReply(platform::kYes);
    printfix::AnswerPrintSizeWithOk();
    button.PerformClick();
    return GuideLabel();
  }

  // What pdfinfo tells of a job's bytes.
  static QString PdfInfo(const QByteArray &bytes, const QString &name) {
    const QString path = testsupport::TestScratch() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return QString();
    file.close();
    return printfix::Run(QStringLiteral("pdfinfo"), {path});
  }

  QString keepAppPath_;
};

TEST_F(CupsPrinting, TheDefaultQueueIsCurrentAtStartThoughAnotherSortsFirst) {
  platform::SetPrintersForTest({});
  const std::vector<platform::PrinterEntry> list = platform::Printers();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].DeviceName, kRefusing);
  EXPECT_EQ(list[1].DeviceName, kDefault);
  EXPECT_EQ(list[2].Kind, platform::PrinterKind::Pdf);
  const platform::PrinterObject atStart;
  EXPECT_EQ(atStart.DeviceName(), kDefault);
  EXPECT_EQ(atStart.Entry().Kind, platform::PrinterKind::Cups);
}

TEST_F(CupsPrinting, ARefusedJobIsAPrinterFailure) {
  UseQueue(kRefusing);
  platform::PrinterObject &printer = platform::Printer();
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::red);
  printer.PaintPicture(picture, 0, 0, 600, 600, 0, 0, 600, 600);
  EXPECT_FALSE(printer.EndDoc());
  EXPECT_FALSE(printer.LastError().isEmpty());
  EXPECT_FALSE(printer.DocumentOpen());

  // One page on its own.
  PaperSavingOff = 1;
  platform::DialogSeam::Reset();
  printer.Print(QString());
  EXPECT_EQ(PrintNetPage(), -1);
  EXPECT_EQ(printfix::PrinterProblems(), 1);
  EXPECT_FALSE(printer.DocumentOpen());
}

TEST_F(CupsPrinting, ARefusedJobStopsEveryPrintWithMessage4000) {
  const QDateTime now = QDateTime::currentDateTime();
  struct Case {
    const char *name;
    std::function<QString()> run;
    int guide;
  } cases[] = {
      {"the paper-saving job", [] { return PrintNets(true); }, kGuidePrinterFault},
      {"one net a page", [] { return PrintNets(false); }, kGuidePrinterFault},
      // "画面を印刷しますか？" and "背景を白くしますか？"
      {"the model window's picture", [] { return PrintView(TheModel().hardcopy, 2); }, kGuideClear},
      // "目玉の絵を印刷しますか？"
      {"the model window's eyes", [] { return PrintView(TheModel().EYE_PRINT, 1); }, kGuideClear},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    printfix::Reset();
    platform::DialogSeam::Reset();
    TwoParts();
    UseQueue(kRefusing);
    SetGuideLabel(QStringLiteral("before"));
    const QString guide = c.run();
    EXPECT_EQ(printfix::PrinterProblems(), 1);
    EXPECT_EQ(guide, c.guide == kGuideClear ? QString() : ComposeGuide(c.guide, now));
    EXPECT_EQ(JobRunning, 0);
    EXPECT_FALSE(platform::Printer().DocumentOpen());
    UnloadModelWindow();
  }
}

TEST_F(CupsPrinting, AnAcceptedJobArrivesAsAPdfOfItsPagesOnA4WithTheModelsName) {
  UseQueue(kDefault);
  testcups::Scheduler &scheduler = testcups::Scheduler::Get();
  const size_t before = scheduler.WaitForJobs(kDefault, 0, 0).size();

  // Two pages of one document make one job of two pages.
  platform::PrinterObject &printer = platform::Printer();
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  printer.PaintPicture(picture, 0, 0, 600, 600, 0, 0, 600, 600);
  printer.NewPage();
  printer.PaintPicture(picture, 0, 0, 600, 600, 0, 0, 600, 600);
  ASSERT_TRUE(printer.EndDoc()) << printer.LastError().toStdString();

  // The nets of a named model, one a page: a job a page, each named after the model.
  TwoParts();
  ModelName = QStringLiteral("akai");
  ModelText1 = QStringLiteral("赤い車");
  UseQueue(kDefault);
  PrintNets(false);
  EXPECT_EQ(printfix::PrinterProblems(), 0);

  const std::vector<QByteArray> jobs = scheduler.WaitForJobs(kDefault, before + 3, kJobMs);
  ASSERT_EQ(jobs.size(), before + 3) << "jobs reached the printer";
  struct Expected {
    int pages;
    const char *title;
  } expected[] = {{2, ""}, {1, "KIREVO - 赤い車"}, {1, "KIREVO - 赤い車"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QByteArray &bytes = jobs[before + i];
    EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    const QString info = PdfInfo(bytes, QStringLiteral("job%1.pdf").arg(i));
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(expected[i].pages))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: .*\\(A4\\)"))))
        << info.toStdString();
    if (*expected[i].title) {
      EXPECT_EQ(printfix::PdfTitle(info), QString::fromUtf8(expected[i].title))
          << info.toStdString();
    }
  }
  const std::vector<QString> names = scheduler.JobNames(kDefault);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], QStringLiteral("KIREVO - 赤い車"));
  EXPECT_EQ(names.back(), QStringLiteral("KIREVO - 赤い車"));

  // A model without a name prints as the program.
  ModelName.clear();
  ModelText1.clear();
  platform::DialogSeam::Reset();
  PrintNets(true);
  EXPECT_EQ(printfix::PrinterProblems(), 0);
  const std::vector<QByteArray> more = scheduler.WaitForJobs(kDefault, before + 4, kJobMs);
  ASSERT_EQ(more.size(), before + 4);
  EXPECT_EQ(printfix::PdfTitle(PdfInfo(more.back(), QStringLiteral("unnamed.pdf"))),
            QStringLiteral("KIREVO"));
  EXPECT_EQ(scheduler.JobNames(kDefault).back(), QStringLiteral("KIREVO"));
}

// Qt's own print dialog, accepted as it opened: the printer and every setting it was seeded with
// come back; cancelled, nothing changes.
TEST_F(CupsPrinting, ThePrintSetupConfirmedUnchangedKeepsThePrinterAndItsSettings) {
  const QString file = testsupport::TestScratch() + QStringLiteral("/chosen.pdf");
  QFile::remove(file);
  struct Case {
    const char *name;
    QString device;
    bool confirm;
  } cases[] = {{"the PDF file", QStringLiteral("PDF"), true},
               {"a queue not the default", kRefusing, true},
               {"the PDF file, cancelled", QStringLiteral("PDF"), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    UseQueue(c.device);
    platform::PrinterObject &printer = platform::Printer();
    if (printer.Entry().Kind == platform::PrinterKind::Pdf)
      printer.SetOutputFile(file);
    ASSERT_TRUE(printer.SetPaperSize(platform::kPaperA5));
    ASSERT_TRUE(printer.SetOrientation(platform::kLandscape));
    ASSERT_TRUE(printer.SetColorMode(platform::kMonochrome));
    ASSERT_TRUE(printer.SetDuplex(platform::kDuplexLong));
    ASSERT_TRUE(printer.SetPaperBin(2));
    const QString location = printer.Entry().Location;

    bool seen = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
        seen = true;
        testsupport::GrabToPng(dialog, QStringLiteral("print_setup_%1").arg(c.device));
        if (c.confirm)
          dialog->accept();
        else
          dialog->reject();
      } else if (modal) {
        modal->close(); // nothing else may stop the test
      }
    });
    answer.start();
    platform::DialogSeam::SetHeadless(false);
    const int16_t result = ShowPrintDialog(platform::kPrintSetupOnly, nullptr);
    platform::DialogSeam::SetHeadless(true);
    answer.stop();
    ASSERT_TRUE(seen) << "Qt's print dialog was shown";
    EXPECT_EQ(result, c.confirm ? -1 : 0);
    EXPECT_EQ(printer.DeviceName(), c.device);
    EXPECT_EQ(printer.Entry().Location, location);
    EXPECT_EQ(printer.PaperSize(), platform::kPaperA5);
    EXPECT_EQ(printer.Orientation(), platform::kLandscape);
    EXPECT_EQ(printer.ColorMode(), platform::kMonochrome);
    EXPECT_EQ(printer.Duplex(), platform::kDuplexLong);
    EXPECT_EQ(printer.PaperBin(), 2);
  }
}

} // namespace
