// Printing through a real print service: a CUPS scheduler of the test program's own with a
// default queue PDFQ, a queue FAILQ that sorts before it and refuses every job (both without a
// driver), a queue DRVQ whose driver offers trays, colour and grey, duplex, and Letter as its
// default paper, and a queue GREYQ with that driver set to grey. The default queue is current at
// start, at its driver's defaults until the user chooses otherwise; a refused job is a printer
// failure on every path that prints; an accepted job reaches the printer as the PDF file's
// lossless PDF with its pages, on A4, named after the model; the print setup dialog, confirmed as
// it opened, keeps the printer and its settings, and what the user chooses in it travels with the
// queue's jobs where the queue offers it; its file entry proposes the program's file; and the
// print service's library is loaded only when first needed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/startup.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_file_image.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/print_page.h"
#include "nets/printer_setup.h"
#include "nets/tmenu.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/print/printer.h"
#include "platform/registry.h"
#include "print_fixture.h"
#include "scheduler.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/own_mounts.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace {

const QString kRefusing = QStringLiteral("FAILQ");
const QString kDefault = QStringLiteral("PDFQ");
const QString kDriver = QStringLiteral("DRVQ");
const QString kGreyDriver = QStringLiteral("GREYQ");
constexpr int kJobMs = 60000;

// A driver with Letter as its default paper and A4 offered, two trays, colour and grey, and
// duplex; the PDF goes to the printer as it is.
const QByteArray kDriverPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TRAYS.PPD"
*Manufacturer: "Test"
*Product: "(Tray Printer)"
*ModelName: "Tray Printer"
*ShortNickName: "Tray Printer"
*NickName: "Tray Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 36 594 756"
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Tray1
*InputSlot Tray1/Tray 1: "<</MediaPosition 0>>setpagedevice"
*InputSlot Tray2/Tray 2: "<</MediaPosition 1>>setpagedevice"
*CloseUI: *InputSlot
*OpenUI *ColorModel/Color Mode: PickOne
*OrderDependency: 30 AnySetup *ColorModel
*DefaultColorModel: RGB
*ColorModel RGB/Color: "<</ProcessColorModel /DeviceRGB>>setpagedevice"
*ColorModel Gray/Black and White: "<</ProcessColorModel /DeviceGray>>setpagedevice"
*CloseUI: *ColorModel
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 40 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd";
// The same driver with grey as its default colour.
const QByteArray kGreyDriverPpd =
    QByteArray(kDriverPpd).replace("*DefaultColorModel: RGB", "*DefaultColorModel: Gray");

// Qt's dialogs answered by a script: each step acts on the modal window showing and says whether
// it is done; a modal window no step expects (a warning box) is recorded and closed.
class DialogScript {
public:
  using Step = std::function<bool(QWidget *)>;
  explicit DialogScript(std::deque<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(50);
    started_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget *modal = QApplication::activeModalWidget();
      if (!modal)
        return;
      // A step that never finds its window gives up, so that the test ends.
      if (qobject_cast<QMessageBox *>(modal) || steps_.empty() || started_.elapsed() > kJobMs) {
        unexpected_.push_back(modal->windowTitle() + QLatin1Char(' ') +
                              (qobject_cast<QMessageBox *>(modal)
                                   ? qobject_cast<QMessageBox *>(modal)->text()
                                   : QString()));
        modal->close();
        return;
      }
      if (steps_.front()(modal))
        steps_.pop_front();
    });
    timer_.start();
  }
  bool Done() const { return steps_.empty(); }
  const std::vector<QString> &Unexpected() const { return unexpected_; }

private:
  std::deque<Step> steps_;
  std::vector<QString> unexpected_;
  QTimer timer_;
  QElapsedTimer started_;
};

// The print setup as the print menu opens it, answered by the script.
int16_t RunSetup(std::deque<DialogScript::Step> steps, std::vector<QString> *unexpected = nullptr) {
  DialogScript script(std::move(steps));
  platform::DialogSeam::SetHeadless(false);
  const int16_t result = ShowPrintDialog(platform::kPrintSetupOnly, nullptr);
  platform::DialogSeam::SetHeadless(true);
  EXPECT_TRUE(script.Done()) << "every step of the dialog script ran";
  if (unexpected)
    *unexpected = script.Unexpected();
  else
    EXPECT_TRUE(script.Unexpected().empty()) << script.Unexpected().front().toStdString();
  return result;
}

template <class T> T *Named(QWidget *in, const char *name) {
  return in->findChild<T *>(QLatin1String(name));
}
// The steps: the print dialog confirmed; its properties opened; a list of the properties that
// holds the entry `text` set to it (false when none does); the properties confirmed.
bool Confirm(QWidget *modal) {
  auto *dialog = qobject_cast<QPrintDialog *>(modal);
  if (dialog)
    dialog->accept();
  return dialog;
}
bool OpenProperties(QWidget *modal) {
  if (!qobject_cast<QPrintDialog *>(modal))
    return false;
  // Clicked after this step: the properties' own event loop must not run inside the script's
  // timer, which would not fire again there.
  QTimer::singleShot(0, Named<QAbstractButton>(modal, "properties"), &QAbstractButton::click);
  return true;
}
bool IsProperties(QWidget *modal) {
  return !qobject_cast<QPrintDialog *>(modal) && Named<QComboBox>(modal, "pageSizeCombo");
}
QComboBox *ListWith(QWidget *in, const QString &text) {
  for (QComboBox *list : in->findChildren<QComboBox *>())
    if (!list->isHidden() && list->findText(text) >= 0)
      return list;
  return nullptr;
}
DialogScript::Step ChooseInProperties(std::vector<QString> texts) {
  return [texts](QWidget *modal) {
    if (!IsProperties(modal))
      return false;
    for (const QString &text : texts) {
      QComboBox *list = ListWith(modal, text);
      EXPECT_TRUE(list) << text.toStdString();
      if (list)
        list->setCurrentIndex(list->findText(text));
    }
    qobject_cast<QDialog *>(modal)->accept();
    return true;
  };
}
// The properties looked at: each text is the current entry of a list; then closed unchanged.
DialogScript::Step SeeInProperties(std::vector<QString> texts, bool *seen) {
  return [texts, seen](QWidget *modal) {
    if (!IsProperties(modal))
      return false;
    *seen = true;
    for (const QString &text : texts) {
      QComboBox *list = ListWith(modal, text);
      EXPECT_TRUE(list && list->currentText() == text)
          << text.toStdString() << " shown: " << (list ? list->currentText().toStdString() : "");
    }
    testsupport::GrabToPng(modal, QStringLiteral("print_setup_properties"));
    qobject_cast<QDialog *>(modal)->reject();
    return true;
  };
}
DialogScript::Step ChooseQueue(const QString &name) {
  return [name](QWidget *modal) {
    if (!qobject_cast<QPrintDialog *>(modal))
      return false;
    QComboBox *printers = Named<QComboBox>(modal, "printers");
    printers->setCurrentIndex(printers->findText(name));
    return true;
  };
}
DialogScript::Step Click(const char *button) {
  return [button](QWidget *modal) {
    if (!qobject_cast<QPrintDialog *>(modal))
      return false;
    auto *b = Named<QAbstractButton>(modal, button);
    EXPECT_TRUE(b && b->isEnabled()) << button;
    if (b)
      b->click();
    return true;
  };
}

// A square of that colour, 600 twips wide, painted on the current printer.
void PaintSquare(Qt::GlobalColor colour) {
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(colour);
  platform::Printer().PaintPicture(picture, 0, 0, 600, 600, 0, 0, 600, 600);
}

class CupsPrinting : public testing::Test {
protected:
  void SetUp() override {
    testcups::Scheduler &scheduler = testcups::Scheduler::Get();
    ASSERT_TRUE(scheduler.Running())
        << "the test's CUPS scheduler: " << scheduler.Error().toStdString();
    static const bool queues = scheduler.AddQueue(kRefusing, false) &&
                               scheduler.AddQueue(kDefault, true, true) &&
                               scheduler.AddQueue(kDriver, true, false, kDriverPpd) &&
                               scheduler.AddQueue(kGreyDriver, true, false, kGreyDriverPpd);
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

  // One job of a red square to the current printer, a queue: its PDF and the attributes the
  // scheduler keeps of it.
  struct Job {
    QByteArray pdf;
    std::map<QByteArray, QByteArray> attributes;
  };
  static Job PrintRed(const QString &queue) {
    testcups::Scheduler &scheduler = testcups::Scheduler::Get();
    const size_t before = scheduler.WaitForJobs(queue, 0, 0).size();
    platform::PrinterObject &printer = platform::Printer();
    PaintSquare(Qt::red);
    EXPECT_TRUE(printer.EndDoc()) << printer.LastError().toStdString();
    Job job;
    const std::vector<QByteArray> jobs = scheduler.WaitForJobs(queue, before + 1, kJobMs);
    EXPECT_EQ(jobs.size(), before + 1);
    if (jobs.size() > before)
      job.pdf = jobs.back();
    const auto attributes = scheduler.JobAttributes(queue);
    if (!attributes.empty())
      job.attributes = attributes.back();
    return job;
  }
  // A PDF's first page at 50 dpi.
  static QImage Render(const QByteArray &pdf, const QString &name) {
    const QString path = testsupport::TestScratch() + QStringLiteral("/render-") + name;
    QFile file(path + QStringLiteral(".pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
      return QImage();
    file.close();
    printfix::Run(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                   path + QStringLiteral(".pdf"), path});
    return QImage(path + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  }
  static int RedPixels(const QByteArray &pdf) {
    return printfix::CountNear(Render(pdf, QStringLiteral("red")), qRgb(255, 0, 0));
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
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].DeviceName, kDriver);
  EXPECT_EQ(list[1].DeviceName, kRefusing);
  EXPECT_EQ(list[2].DeviceName, kGreyDriver);
  EXPECT_EQ(list[3].DeviceName, kDefault);
  EXPECT_EQ(list[4].Kind, platform::PrinterKind::Pdf);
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
  PaintSquare(Qt::blue);
  printer.NewPage();
  PaintSquare(Qt::blue);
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
  // Paper and bin as each printer offers them: DRVQ's A4 and its second tray.
  struct Case {
    const char *name;
    QString device;
    bool confirm;
    int paper, bin;
  } cases[] = {
      {"the PDF file", QStringLiteral("PDF"), true, platform::kPaperA5, 2},
      {"a queue not the default", kDriver, true, platform::kPaperA4, platform::kPaperUser + 1},
      {"the PDF file, cancelled", QStringLiteral("PDF"), false, platform::kPaperA5, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    UseQueue(c.device);
    platform::PrinterObject &printer = platform::Printer();
    if (printer.Entry().Kind == platform::PrinterKind::Pdf)
      printer.SetOutputFile(file);
    ASSERT_TRUE(printer.SetPaperSize(c.paper));
    ASSERT_TRUE(printer.SetOrientation(platform::kLandscape));
    ASSERT_TRUE(printer.SetColorMode(platform::kMonochrome));
    ASSERT_TRUE(printer.SetDuplex(platform::kDuplexLong));
    ASSERT_TRUE(printer.SetPaperBin(c.bin));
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
    EXPECT_EQ(printer.PaperSize(), c.paper);
    EXPECT_EQ(printer.Orientation(), platform::kLandscape);
    EXPECT_EQ(printer.ColorMode(), platform::kMonochrome);
    EXPECT_EQ(printer.Duplex(), platform::kDuplexLong);
    EXPECT_EQ(printer.PaperBin(), c.bin);
  }
}

// What the user chose in the setup on the queue with a driver is what its jobs carry and what the
// setup shows again; another queue takes of it what it offers.
TEST_F(CupsPrinting, TheSetupsChoicesTravelWithTheQueuesJobsAndComeBack) {
  UseQueue(kDriver);
  platform::PrinterObject &printer = platform::Printer();
  // The driver's defaults are the start: Letter, Tray 1, colour.
  EXPECT_EQ(printer.PaperSize(), platform::kPaperLetter);
  EXPECT_EQ(printer.PaperBin(), platform::kPaperUser); // Tray 1
  EXPECT_EQ(printer.ColorMode(), platform::kColour);

  // Confirmed unchanged: Letter stays.
  EXPECT_EQ(RunSetup({Confirm}), -1);
  EXPECT_EQ(printer.PaperSize(), platform::kPaperLetter);
  Job job = PrintRed(kDriver);
  EXPECT_EQ(job.attributes["media"], "Letter");
  EXPECT_EQ(job.attributes["InputSlot"], "Tray1");
  EXPECT_EQ(job.attributes["ColorModel"], "RGB");
  EXPECT_EQ(job.attributes["sides"], "one-sided");

  // A tray, grey and A4 chosen in the properties' own lists.
  EXPECT_EQ(RunSetup({OpenProperties,
                      ChooseInProperties({QStringLiteral("Tray 2"),
                                          QStringLiteral("Black and White"), QStringLiteral("A4")}),
                      Confirm}),
            -1);
  EXPECT_EQ(printer.PaperBin(), platform::kPaperUser + 1);
  EXPECT_EQ(printer.ColorMode(), platform::kMonochrome);
  EXPECT_EQ(printer.PaperSize(), platform::kPaperA4);
  job = PrintRed(kDriver);
  EXPECT_EQ(job.attributes["InputSlot"], "Tray2");
  EXPECT_EQ(job.attributes["ColorModel"], "Gray");
  EXPECT_EQ(job.attributes["media"], "A4");
  EXPECT_EQ(RedPixels(job.pdf), 0) << "a grey job";

  // They come back in the next setup, and stay when it is confirmed.
  bool seen = false;
  EXPECT_EQ(RunSetup({OpenProperties,
                      SeeInProperties({QStringLiteral("Tray 2"), QStringLiteral("Black and White"),
                                       QStringLiteral("A4")},
                                      &seen),
                      Confirm}),
            -1);
  EXPECT_TRUE(seen);
  EXPECT_EQ(printer.PaperBin(), platform::kPaperUser + 1);
  EXPECT_EQ(printer.ColorMode(), platform::kMonochrome);

  // Duplex on the driver's queue, then the queue without a driver: it gets no sides, colour or
  // tray, and prints in colour.
  EXPECT_EQ(RunSetup({Click("duplexLong"), Confirm}), -1);
  EXPECT_EQ(printer.Duplex(), platform::kDuplexLong);
  job = PrintRed(kDriver);
  EXPECT_EQ(job.attributes["sides"], "two-sided-long-edge");
  EXPECT_EQ(RunSetup({ChooseQueue(kDefault), Confirm}), -1);
  EXPECT_EQ(printer.DeviceName(), kDefault);
  EXPECT_EQ(printer.ColorMode(), platform::kColour);
  job = PrintRed(kDefault);
  for (const char *option : {"sides", "ColorModel", "InputSlot", "print-color-mode"})
    EXPECT_EQ(job.attributes.count(option), 0u) << option;
  EXPECT_GT(RedPixels(job.pdf), 0) << "a job in colour";
  EXPECT_FALSE(printer.SetColorMode(platform::kMonochrome)) << "a queue without a colour option";
}

// The setup's PDF file, in a home without a documents folder, is the one the print run proposes,
// whether the setup opens on it or the user chooses it there in place of a queue, and it is
// accepted; the setup's button confirms, it does not print.
TEST_F(CupsPrinting, TheSetupsPdfFileIsTheRunsProposalAndItsButtonReadsOk) {
  ASSERT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/Documents")));
  EXPECT_EQ(platform::DefaultPdfPath(), QDir::homePath() + QStringLiteral("/kirevo.pdf"));
  struct Case {
    const char *name;
    QString current; // the printer as the setup opens
  } cases[] = {{"opened on the PDF file", QStringLiteral("PDF")},
               {"the PDF file chosen in place of a queue", kDriver}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    UseQueue(c.current);
    platform::PrinterObject &printer = platform::Printer();
    QString proposed, button;
    std::vector<QString> unexpected;
    const int16_t result = RunSetup({[&](QWidget *modal) {
                                       if (!qobject_cast<QPrintDialog *>(modal))
                                         return false;
                                       // The file entry is the last of the printer list.
                                       QComboBox *printers = Named<QComboBox>(modal, "printers");
                                       printers->setCurrentIndex(printers->count() - 1);
                                       proposed = Named<QLineEdit>(modal, "filename")->text();
                                       for (auto *box : modal->findChildren<QDialogButtonBox *>())
                                         if (box->parent() == modal)
                                           button = box->button(QDialogButtonBox::Ok)->text();
                                       return true;
                                     },
                                     Confirm},
                                    &unexpected);
    EXPECT_EQ(proposed, platform::DefaultPdfPath());
    EXPECT_EQ(button, QStringLiteral("OK"));
    EXPECT_TRUE(unexpected.empty()) << unexpected.front().toStdString();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("PDF"));
    EXPECT_EQ(printer.Entry().Location, platform::DefaultPdfPath());
  }
}

// A queue's job is the PDF the PDF file printer writes: no JPEG in it, the same pixels.
TEST_F(CupsPrinting, AQueuesJobIsTheLosslessPdfOfThePdfFile) {
  // A picture of many colours, and a line of text.
  QImage picture(120, 90, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
  const auto draw = [&] {
    platform::PrinterObject &printer = platform::Printer();
    printer.PaintPicture(picture, 300, 300, 1800, 1350, 0, 0, 1800, 1350);
    printer.Print(QStringLiteral("赤い車 12.5 mm"));
    EXPECT_TRUE(printer.EndDoc()) << printer.LastError().toStdString();
  };
  const QString file = testsupport::TestScratch() + QStringLiteral("/lossless.pdf");
  printfix::UsePrinter(platform::PrinterKind::Pdf, file);
  platform::StartPrintOutput();
  draw();
  ASSERT_TRUE(platform::EndPrintOutput());

  UseQueue(kDefault);
  testcups::Scheduler &scheduler = testcups::Scheduler::Get();
  const size_t before = scheduler.WaitForJobs(kDefault, 0, 0).size();
  draw();
  const std::vector<QByteArray> jobs = scheduler.WaitForJobs(kDefault, before + 1, kJobMs);
  ASSERT_EQ(jobs.size(), before + 1);
  EXPECT_FALSE(jobs.back().contains("/DCTDecode"));
  const QImage fromFile = Render(testsupport::ReadBytes(file), QStringLiteral("file"));
  const QImage fromJob = Render(jobs.back(), QStringLiteral("job"));
  ASSERT_FALSE(fromFile.isNull());
  EXPECT_EQ(fromJob.size(), fromFile.size());
  EXPECT_TRUE(fromJob == fromFile) << "the job's page shows the PDF file's pixels";
}

// Runs the named test of the ones left out of the ordinary runs (CupsStartUp.DISABLED_...) in a
// process of its own, started with nothing else run before; fails with its output when it did not
// pass.
testing::AssertionResult RunOnItsOwn(const char *test) {
  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=CupsStartUp.DISABLED_%1").arg(QLatin1String(test))});
  const bool finished = child.waitForFinished(180000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (finished && child.exitCode() == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test")))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << output.toStdString();
}

// The program started in such a process, its record and lock in files named after `name`, and
// its main window shown.
void StartTheProgram(const QString &name) {
  const QString scratch = testsupport::TestScratch();
  platform::SetInstallFolder(QStringLiteral(KIREVO_SOURCE_DIR "/install"));
  platform::SetRegistryFile(scratch + QStringLiteral("/%1-record.ini").arg(name));
  SetInstanceLockForTests(scratch + QStringLiteral("/%1.lock").arg(name));
  platform::DialogSeam::SetHeadless(true);
  ASSERT_TRUE(Main(QString()));
  platform::DoEvents();
  ASSERT_TRUE(TheForm1().Window()->isVisible());
}

// The program starts without the print service's library; the first print loads it.
TEST_F(CupsPrinting, TheStartLoadsNoPrintLibraryAndAPrintToAQueueLoadsIt) {
  testcups::Scheduler &scheduler = testcups::Scheduler::Get();
  const size_t before = scheduler.WaitForJobs(kDefault, 0, 0).size();
  EXPECT_TRUE(RunOnItsOwn("InAProcessOfItsOwn"));
  EXPECT_EQ(scheduler.WaitForJobs(kDefault, before + 1, kJobMs).size(), before + 1);
}

// Run by the test above: the program started and its main window shown, then a print to the
// default queue.
TEST(CupsStartUp, DISABLED_InAProcessOfItsOwn) {
  const auto mapped = [] {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcups.so");
  };
  ASSERT_FALSE(mapped()) << "libcups at the test program's start";
  ASSERT_NO_FATAL_FAILURE(StartTheProgram(QStringLiteral("startup")));
  EXPECT_FALSE(mapped()) << "libcups after the main window is shown";

  platform::PrinterObject &printer = platform::Printer();
  EXPECT_EQ(printer.DeviceName(), kDefault);
  PaintSquare(Qt::red);
  EXPECT_TRUE(printer.EndDoc()) << printer.LastError().toStdString();
  EXPECT_TRUE(mapped()) << "libcups once a job went to a queue";
}

// The first print of a run, with no setup opened, on the user's default queue as lpoptions -d
// names it: the job has the paper, tray and colour of the queue's driver, Letter and grey.
TEST_F(CupsPrinting, TheFirstJobOfARunHasItsQueuesDriverDefaults) {
  testcups::Scheduler &scheduler = testcups::Scheduler::Get();
  const size_t before = scheduler.WaitForJobs(kGreyDriver, 0, 0).size();
  EXPECT_TRUE(RunOnItsOwn("TheFirstPrintOfARun"));

  const std::vector<QByteArray> jobs = scheduler.WaitForJobs(kGreyDriver, before + 1, kJobMs);
  ASSERT_EQ(jobs.size(), before + 1);
  const auto attributes = scheduler.JobAttributes(kGreyDriver);
  ASSERT_FALSE(attributes.empty());
  std::map<QByteArray, QByteArray> job = attributes.back();
  EXPECT_EQ(job["media"], "Letter");
  EXPECT_EQ(job["InputSlot"], "Tray1");
  EXPECT_EQ(job["ColorModel"], "Gray");
  const QString info = PdfInfo(jobs.back(), QStringLiteral("first-job.pdf"));
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +612 x 792 pts"))))
      << info.toStdString();
  EXPECT_EQ(RedPixels(jobs.back()), 0) << "a grey job";
}

// Run by the test above: the user's default queue set, the program started, then its first
// print, on the current printer as the run begins.
TEST(CupsStartUp, DISABLED_TheFirstPrintOfARun) {
  // The user's default queue, set as a user sets it: in the home folder, this process's own.
  ASSERT_EQ(
      QProcess::execute(QStringLiteral("/usr/bin/lpoptions"), {QStringLiteral("-d"), kGreyDriver}),
      0);
  ASSERT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.cups/lpoptions")));
  ASSERT_NO_FATAL_FAILURE(StartTheProgram(QStringLiteral("first-print")));
  platform::PrinterObject &printer = platform::Printer();
  EXPECT_EQ(printer.DeviceName(), kGreyDriver);
  PaintSquare(Qt::red);
  EXPECT_TRUE(printer.EndDoc()) << printer.LastError().toStdString();
}

// With the system's temporary folder on a full file system (a small one of the test's own), a
// print of the model window's picture to a queue prints: its job goes to the print service
// without a file.
TEST_F(CupsPrinting, AQueuePrintsWithTheSystemsTemporaryFolderFull) {
  testcups::Scheduler &scheduler = testcups::Scheduler::Get();
  const size_t before = scheduler.WaitForJobs(kDefault, 0, 0).size();
  const QString full = testsupport::TestScratch() + QStringLiteral("/full");
  ASSERT_TRUE(QDir().mkpath(full));
  const QByteArray folder = QFile::encodeName(full);
  QProcessEnvironment env;
  env.insert(QStringLiteral("KIREVO_FULL_FOLDER"), full);
  EXPECT_TRUE(testsupport::RunWithOwnMounts(
      QStringLiteral("CupsStartUp.DISABLED_TheViewWithTheTemporaryFolderFull"), 1,
      {{"tmpfs", folder, "tmpfs", "size=16k", 0}}, env));
  EXPECT_EQ(scheduler.WaitForJobs(kDefault, before + 1, kJobMs).size(), before + 1);
}

// Run by the test above, with a small file system of its own at KIREVO_FULL_FOLDER: filled up and
// made the system's temporary folder, then the program started and the view printed on the
// default queue.
TEST(CupsStartUp, DISABLED_TheViewWithTheTemporaryFolderFull) {
  const QString full = qEnvironmentVariable("KIREVO_FULL_FOLDER");
  ASSERT_FALSE(full.isEmpty());
  QFile filler(full + QStringLiteral("/filler"));
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray block(4096, 'x');
  for (int i = 0; i < 1000 && filler.write(block) == block.size(); ++i) {
  }
  filler.close();
  QFile probe(full + QStringLiteral("/probe"));
  ASSERT_TRUE(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  ASSERT_NE(probe.write("x", 1), 1) << "the folder is to be full";
  probe.close();
  qputenv("TMPDIR", QFile::encodeName(full));
  ASSERT_EQ(QDir::tempPath(), full);

  ASSERT_NO_FATAL_FAILURE(StartTheProgram(QStringLiteral("full-temp")));
  ASSERT_EQ(platform::Printer().DeviceName(), kDefault);
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
  ShowModelWindow();
  platform::DialogSeam::Reset();
  platform::DialogSeam::ScriptReply(platform::kYes); // "画面を印刷しますか？"
  platform::DialogSeam::ScriptReply(platform::kYes); // "背景を白くしますか？"
  printfix::AnswerPrintSizeWithOk();
  TheModel().hardcopy.PerformClick();
  EXPECT_EQ(printfix::PrinterProblems(), 0);
  EXPECT_EQ(JobRunning, 0);
}

} // namespace
