#include "platform/print/printer.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/print/pdf_writer.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
// The part of the page a printer may not reach, on every edge.
constexpr double kFileMarginMm = 5.0;
constexpr int kPngDpi = 96;
// The PNG pages are deflated at a fast level: they are pictures of a few colours.
constexpr int kPngQuality = 70;
// Replayed text is 10 points (200 twips) high, its base line 200 twips below its top.
constexpr double kTextPt = 10;
constexpr double kTextBaseTwips = 200;

struct PaperRow {
  int code;
  double w, h; // millimetres, portrait
  QPageSize::PageSizeId id;
};
constexpr PaperRow kPapers[] = {
    {kPaperLetter, 215.9, 279.4, QPageSize::Letter},
    {kPaperLegal, 215.9, 355.6, QPageSize::Legal},
    {kPaperA3, 297, 420, QPageSize::A3},
    {kPaperA4, 210, 297, QPageSize::A4},
    {kPaperA5, 148, 210, QPageSize::A5},
    {kPaperB4, 257, 364, QPageSize::JisB4},
    {kPaperB5, 182, 257, QPageSize::JisB5},
};

const PaperRow *FindPaper(int code) {
  for (const PaperRow &row : kPapers)
    if (row.code == code)
      return &row;
  return nullptr;
}

std::vector<PrinterEntry> g_testPrinters;
bool g_testList = false;
PrintRecord g_record;
// The print output the PDF and PNG printers are writing: the file or folder it goes to, the
// PDF being written and the PNG pages written so far.
struct Output {
  QString path;
  QString device;
  std::unique_ptr<PdfWriter> pdf;
  size_t pngPages = 0;
};
Output g_output;
// The user declined the file of the print output last started.
bool g_outputCancelled = false;
// The name of the print output's documents.
QString g_title;

// Every printer's page starts at the same margin, which real printers can reach.
double MarginTwips() { return kFileMarginMm * kTwipsPerMm; }

void Replay(QPainter &p, const PrintPage &page, double unitsPerTwip) {
  p.save();
  p.scale(unitsPerTwip, unitsPerTwip);
  for (const PrintStep &step : page) {
    if (step.kind == PrintStep::Picture) {
      const double k = 1.0 / 15.0; // picture twips to pixels
      const QRectF src(step.source.x() * k, step.source.y() * k, step.source.width() * k,
                       step.source.height() * k);
      p.drawImage(step.dest, step.picture, src);
    } else if (!step.text.isEmpty()) {
      QFont font(QStringLiteral("IPAGothic"));
      font.setPointSizeF(kTextPt);
      p.setFont(font);
      p.setPen(Qt::black);
      // 10 points are 200 twips.
      p.drawText(QPointF(step.dest.x(), step.dest.y() + kTextBaseTwips), step.text);
    }
  }
  p.restore();
}

QPageLayout LayoutOf(const PrinterObject &pr, double marginMm) {
  const PaperRow *row = FindPaper(pr.PaperSize());
  const QPageSize size =
      row ? QPageSize(row->id)
          : QPageSize(QSizeF(pr.PaperWidthMm(), pr.PaperHeightMm()), QPageSize::Millimeter);
  return QPageLayout(
      size, pr.Orientation() == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

// The pages of a document into the PDF of the print output: each step at its twips from the
// printable area's corner, in points from the paper's corner.
bool WritePdfPages(const PrinterObject &pr, const std::vector<PrintPage> &pages, PdfWriter &pdf,
                   QString &error) {
  const QRectF paper = LayoutOf(pr, 0).fullRectPoints();
  const double margin = kFileMarginMm * 72 / 25.4;
  for (const PrintPage &page : pages) {
    std::vector<PdfWriter::Item> items;
    for (const PrintStep &step : page) {
      PdfWriter::Item item;
      if (step.kind == PrintStep::Picture) {
        if (!step.packed && !step.drawing)
          continue;
        item.picture = step.packed;
        item.drawing = step.drawing;
        item.pictureSize = step.pictureSize;
        item.grey = pr.ColorMode() == kMonochrome;
        // Picture twips to pixels, printer twips to points.
        item.source = QRectF(step.source.x() / 15, step.source.y() / 15, step.source.width() / 15,
                             step.source.height() / 15);
        item.dest = QRectF(margin + step.dest.x() / 20, margin + step.dest.y() / 20,
                           step.dest.width() / 20, step.dest.height() / 20);
      } else {
        if (step.text.isEmpty())
          continue;
        item.text = step.text;
        item.fontPt = kTextPt;
        item.dest = QRectF(margin + step.dest.x() / 20,
                           margin + (step.dest.y() + kTextBaseTwips) / 20, 0, 0);
      }
      items.push_back(std::move(item));
    }
    if (!pdf.AddPage(paper.width(), paper.height(), items)) {
      error = QStringLiteral("cannot write the PDF file");
      return false;
    }
  }
  return true;
}

// A picture as a PNG file, written whole: with a colour table when it has few colours, which
// keeps every pixel and packs far faster. The PNG is made in memory and then written: Qt's PNG
// writer, when the device under it fails (a full disk), leaves through libpng's error jump and
// loses the table of rows it allocated.
bool SavePng(const QImage &image, const QString &target) {
  std::vector<QRgb> table;
  QByteArray indices;
  QImage out = image;
  if (IndexedPixels(image, table, indices)) {
    out = QImage(image.width(), image.height(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(table.begin(), table.end()));
    for (int y = 0; y < out.height(); ++y)
      std::copy_n(indices.constData() + static_cast<qsizetype>(y) * out.width(), out.width(),
                  reinterpret_cast<char *>(out.scanLine(y)));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(kPngQuality);
  return writer.write(out) && WriteFileWhole(target, png);
}

bool WritePngPages(const PrinterObject &pr, const std::vector<PrintPage> &pages,
                   const QString &folder, size_t first, QString &error) {
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("cannot make %1").arg(folder);
    return false;
  }
  const double unitsPerTwip = kPngDpi / 1440.0;
  const int w = static_cast<int>(pr.Width() * unitsPerTwip + 0.5);
  const int h = static_cast<int>(pr.Height() * unitsPerTwip + 0.5);
  const double margin = kFileMarginMm * kTwipsPerMm * unitsPerTwip;
  for (size_t i = 0; i < pages.size(); ++i) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(margin, margin);
    Replay(p, pages[i], unitsPerTwip);
    p.end();
    const QString name = QStringLiteral("page-%1.png").arg(first + i + 1, 3, 10, QLatin1Char('0'));
    const QString target = QDir(folder).filePath(name);
    if (!SavePng(image, target)) {
      error = QStringLiteral("cannot write %1").arg(target);
      return false;
    }
  }
  return true;
}

// libcups, loaded when the first job or the first driver is needed: the program starts without
// it and the libraries it brings (TLS, Kerberos, service discovery).
struct CupsLibrary {
  decltype(&cupsAddOption) addOption = nullptr;
  decltype(&cupsFreeOptions) freeOptions = nullptr;
  decltype(&cupsCreateJob) createJob = nullptr;
  decltype(&cupsLastError) lastError = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  decltype(&cupsStartDocument) startDocument = nullptr;
  decltype(&cupsWriteRequestData) writeRequestData = nullptr;
  decltype(&cupsFinishDocument) finishDocument = nullptr;
  decltype(&cupsCancelJob2) cancelJob = nullptr;
  // cupsGetPPD2 of the PPD part of the library, whose header is deprecated.
  const char *(*getPpd)(http_t *, const char *) = nullptr;
};

const CupsLibrary *Cups() {
  static const CupsLibrary *loaded = []() -> const CupsLibrary * {
    // The library stays loaded for the rest of the run.
    QLibrary library(QStringLiteral("cups"), 2);
    if (!library.load())
      return nullptr;
    static CupsLibrary cups;
    bool all = true;
    const auto resolve = [&](auto &function, const char *name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
      all = all && function;
    };
    resolve(cups.addOption, "cupsAddOption");
    resolve(cups.freeOptions, "cupsFreeOptions");
    resolve(cups.createJob, "cupsCreateJob");
    resolve(cups.lastError, "cupsLastError");
    resolve(cups.lastErrorString, "cupsLastErrorString");
    resolve(cups.startDocument, "cupsStartDocument");
    resolve(cups.writeRequestData, "cupsWriteRequestData");
    resolve(cups.finishDocument, "cupsFinishDocument");
    resolve(cups.cancelJob, "cupsCancelJob2");
    resolve(cups.getPpd, "cupsGetPPD2");
    return all ? &cups : nullptr;
  }();
  return loaded;
}

std::map<QString, std::shared_ptr<const QueueDriver>> g_drivers;

// Hands the PDF to the CUPS queue as one job and reads the print service's answer to each step.
// False, with the service's reason in `error`, when it refused or failed the job; a job it took
// and holds (a stopped queue, a printer out of reach) is its own business.
bool SubmitToCups(const QString &queue, const QString &title, const QByteArray &pdf,
                  const std::vector<std::pair<QByteArray, QByteArray>> &jobOptions,
                  QString &error) {
  const CupsLibrary *cups = Cups();
  if (!cups) {
    error = QStringLiteral("printer %1: the print service's library (libcups) cannot be loaded")
                .arg(queue);
    return false;
  }
  // A queue's instance ("queue/instance") prints on the queue itself.
  const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray jobName = title.toUtf8();
  cups_option_t *options = nullptr;
  int count = 0;
  for (const auto &[key, value] : jobOptions)
    count = cups->addOption(key.constData(), value.constData(), count, &options);
  const int job =
      cups->createJob(CUPS_HTTP_DEFAULT, name.constData(), jobName.constData(), count, options);
  cups->freeOptions(count, options);
  // IPP statuses below 0x0400 are successes, some with attributes ignored or substituted.
  bool ok = job > 0 && cups->lastError() < IPP_STATUS_ERROR_BAD_REQUEST;
  if (ok) {
    ok = cups->startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobName.constData(),
                             CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    if (ok) {
      constexpr qsizetype kChunk = 65536;
      for (qsizetype at = 0; ok && at < pdf.size(); at += kChunk)
        ok = cups->writeRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at,
                                    static_cast<size_t>(std::min(kChunk, pdf.size() - at))) ==
             HTTP_STATUS_CONTINUE;
      // The document's answer is read whether or not all of it went.
      const ipp_status_t status = cups->finishDocument(CUPS_HTTP_DEFAULT, name.constData());
      ok = ok && status < IPP_STATUS_ERROR_BAD_REQUEST;
    }
  }
  if (ok)
    return true;
  error = QStringLiteral("printer %1 refused the job: %2")
              .arg(queue, QString::fromUtf8(cups->lastErrorString()));
  if (job > 0)
    cups->cancelJob(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
  return false;
}

// The options the job carries: paper, orientation and one copy, and the bin, colour, sides and
// resolution where the queue's driver offers them.
std::vector<std::pair<QByteArray, QByteArray>> JobOptions(const PrinterObject &pr) {
  std::vector<std::pair<QByteArray, QByteArray>> options;
  const QueueDriver none;
  const QueueDriver &driver = pr.Driver() ? *pr.Driver() : none;
  const auto add = [&](const char *key, const QByteArray &value) {
    if (!value.isEmpty())
      options.emplace_back(key, value);
  };
  add("media", PaperChoice(driver, pr.PaperSize()));
  add("orientation-requested", pr.Orientation() == kLandscape ? "4" : "3");
  add("InputSlot", BinChoice(driver, pr.PaperBin()));
  add("ColorModel", ColourChoice(driver, pr.ColorMode()));
  if (driver.Find("Duplex"))
    add("sides", pr.Duplex() == kDuplexLong    ? "two-sided-long-edge"
                 : pr.Duplex() == kDuplexShort ? "two-sided-short-edge"
                                               : "one-sided");
  add("Resolution", QualityChoice(driver, pr.PrintQuality()));
  add("copies", "1");
  return options;
}

// Finishes the PDF of the print output, if one is being written, or drops it when `keep` is
// false. A PDF whose writing failed has been reported by the end of the document that failed,
// and is dropped without another report.
bool FinishOutput(bool keep = true) {
  if (!g_output.pdf)
    return true;
  const bool drop = !keep || g_output.pdf->Failed() || g_output.pdf->PageCount() == 0;
  const bool ok = drop ? (g_output.pdf->Discard(), true) : g_output.pdf->Finish();
  g_output.pdf.reset();
  return ok;
}

PrintFileQuestions &Questions() {
  static PrintFileQuestions questions;
  return questions;
}

} // namespace

// The options of a PPD's main keywords: "*OpenUI *Keyword/Text: PickOne" opens one, "*Keyword
// choice/Text: ..." lines are its choices, "*DefaultKeyword: choice" its default.
QueueDriver ParseDriver(const QByteArray &text) {
  QueueDriver driver;
  std::map<QByteArray, QByteArray> defaults;
  QByteArray open;
  for (QByteArray line : text.split('\n')) {
    line = line.trimmed();
    if (!line.startsWith('*') || line.startsWith("*%"))
      continue;
    const qsizetype colon = line.indexOf(':');
    const QByteArray head = line.mid(1, colon < 0 ? -1 : colon - 1).trimmed();
    if (head.startsWith("OpenUI")) {
      open = head.mid(6).trimmed();
      open = open.mid(open.startsWith('*') ? 1 : 0).split('/').first();
      driver.options[open];
      continue;
    }
    if (head.startsWith("CloseUI")) {
      open.clear();
      continue;
    }
    if (head.startsWith("Default") && colon > 0) {
      defaults[head.mid(7)] = line.mid(colon + 1).trimmed();
      continue;
    }
    const qsizetype space = head.indexOf(' ');
    if (open.isEmpty() || space < 0 || head.left(space) != open)
      continue;
    const QByteArray choice = head.mid(space + 1).trimmed();
    const qsizetype slash = choice.indexOf('/');
    driver.options[open].choices.push_back(
        {choice.left(slash), QString::fromUtf8(slash < 0 ? choice : choice.mid(slash + 1))});
  }
  for (auto &[keyword, option] : driver.options)
    if (const auto found = defaults.find(keyword); found != defaults.end())
      option.defaultChoice = found->second;
  return driver;
}

bool DriverOption::Offers(const QByteArray &keyword) const {
  return std::any_of(choices.begin(), choices.end(),
                     [&](const DriverChoice &c) { return c.keyword == keyword; });
}

const DriverOption *QueueDriver::Find(const char *keyword) const {
  const auto found = options.find(keyword);
  return found == options.end() || found->second.choices.empty() ? nullptr : &found->second;
}

std::shared_ptr<const QueueDriver> DriverOf(const QString &queue) {
  const QString name = queue.section(QLatin1Char('/'), 0, 0);
  if (const auto known = g_drivers.find(name); known != g_drivers.end())
    return known->second;
  auto driver = std::make_shared<QueueDriver>();
  if (const CupsLibrary *cups = Cups()) {
    // The print service copies the queue's PPD into a temporary file of the caller's.
    if (const char *file = cups->getPpd(CUPS_HTTP_DEFAULT, name.toUtf8().constData())) {
      const QString path = QFile::decodeName(file);
      QFile ppd(path);
      if (ppd.open(QIODevice::ReadOnly))
        *driver = ParseDriver(ppd.readAll());
      QFile::remove(path);
    }
  }
  g_drivers[name] = driver;
  return driver;
}

namespace {

bool IsGrey(const QByteArray &choice) {
  const QByteArray lower = choice.toLower();
  return lower.contains("gray") || lower.contains("grey") || lower.contains("mono") ||
         lower.contains("black");
}

const char *const kDuplexChoices[] = {"None", "DuplexNoTumble", "DuplexTumble"};

} // namespace

QByteArray PaperChoice(const QueueDriver &driver, int code) {
  const DriverOption *option = driver.Find("PageSize");
  const PaperRow *row = FindPaper(code);
  if (!option || !row)
    return QByteArray();
  const QByteArray key = QPageSize(row->id).key().toUtf8();
  return option->Offers(key) ? key : QByteArray();
}

int PaperCodeOf(const QueueDriver &driver, const QByteArray &choice) {
  for (const PaperRow &row : kPapers)
    if (!choice.isEmpty() && PaperChoice(driver, row.code) == choice)
      return row.code;
  return 0;
}

QByteArray BinChoice(const QueueDriver &driver, int code) {
  const DriverOption *option = driver.Find("InputSlot");
  const int index = code - kPaperUser;
  if (!option || index < 0 || index >= static_cast<int>(option->choices.size()))
    return QByteArray();
  return option->choices[static_cast<size_t>(index)].keyword;
}

int BinCodeOf(const QueueDriver &driver, const QByteArray &choice) {
  if (const DriverOption *option = driver.Find("InputSlot"))
    for (size_t i = 0; i < option->choices.size(); ++i)
      if (option->choices[i].keyword == choice)
        return kPaperUser + static_cast<int>(i);
  return 0;
}

QByteArray ColourChoice(const QueueDriver &driver, int code) {
  const DriverOption *option = driver.Find("ColorModel");
  if (!option || (code != kMonochrome && code != kColour))
    return QByteArray();
  const bool grey = code == kMonochrome;
  if (option->Offers(option->defaultChoice) && IsGrey(option->defaultChoice) == grey)
    return option->defaultChoice;
  for (const DriverChoice &c : option->choices)
    if (IsGrey(c.keyword) == grey)
      return c.keyword;
  return QByteArray();
}

int ColourCodeOf(const QueueDriver &driver, const QByteArray &choice) {
  const DriverOption *option = driver.Find("ColorModel");
  if (!option || !option->Offers(choice))
    return 0;
  return IsGrey(choice) ? kMonochrome : kColour;
}

QByteArray DuplexChoice(const QueueDriver &driver, int code) {
  const DriverOption *option = driver.Find("Duplex");
  if (!option || code < kSimplex || code > kDuplexShort)
    return QByteArray();
  const QByteArray choice = kDuplexChoices[code - kSimplex];
  return option->Offers(choice) ? choice : QByteArray();
}

int DuplexCodeOf(const QueueDriver &driver, const QByteArray &choice) {
  for (int code = kSimplex; code <= kDuplexShort; ++code)
    if (!choice.isEmpty() && DuplexChoice(driver, code) == choice)
      return code;
  return 0;
}

QByteArray QualityChoice(const QueueDriver &driver, int value) {
  const DriverOption *option = driver.Find("Resolution");
  const QByteArray choice = QByteArray::number(value) + "dpi";
  return option && value > 0 && option->Offers(choice) ? choice : QByteArray();
}

std::vector<PrinterEntry> Printers() {
  if (g_testList)
    return g_testPrinters;
  std::vector<PrinterEntry> list;
  const QString defaultName = QPrinterInfo::defaultPrinter().printerName();
  for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
    PrinterEntry e;
    e.DeviceName = info.printerName();
    e.DriverName = info.makeAndModel().isEmpty() ? QStringLiteral("CUPS") : info.makeAndModel();
    e.Port = info.location();
    e.Kind = PrinterKind::Cups;
    e.Location = info.printerName();
    e.IsDefault = !defaultName.isEmpty() && info.printerName() == defaultName;
    list.push_back(e);
  }
  list.push_back({QStringLiteral("PDF"), QStringLiteral("PDF"), QStringLiteral("FILE:"),
                  PrinterKind::Pdf, QString()});
  return list;
}

void SetPrintersForTest(std::vector<PrinterEntry> printers) {
  g_testList = !printers.empty();
  g_testPrinters = std::move(printers);
  g_drivers.clear();
  Printer().SelectDefaultEntry();
  StartPrintOutput();
  g_record = PrintRecord();
}

PrintRecord &RecordedPrinting() { return g_record; }

PrinterObject::PrinterObject() { SelectDefaultEntry(); }

bool PrinterObject::SelectEntry(int index) { return SelectFrom(Printers(), index); }

void PrinterObject::SelectDefaultEntry() {
  // The list is read once: each reading asks the print service again.
  const std::vector<PrinterEntry> list = Printers();
  const auto found =
      std::find_if(list.begin(), list.end(), [](const PrinterEntry &e) { return e.IsDefault; });
  SelectFrom(list, found == list.end() ? 0 : static_cast<int>(found - list.begin()));
}

bool PrinterObject::SelectFrom(const std::vector<PrinterEntry> &list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    return false;
  if (open_)
    KillDoc();
  entry_ = list[static_cast<size_t>(index)];
  driver_ = entry_.Kind == PrinterKind::Cups ? DriverOf(entry_.Location) : nullptr;
  paperSize_ = kPaperA4;
  paperWmm_ = 210;
  paperHmm_ = 297;
  orientation_ = kPortrait;
  bin_ = kBinAuto;
  quality_ = -4;
  colour_ = kColour;
  duplex_ = kSimplex;
  zoom_ = 100;
  // A queue with a driver starts at the driver's own paper, tray and colour, as the queue prints
  // when it is told nothing; a default the printer has no code for leaves A4.
  if (driver_) {
    const QueueDriver &d = *driver_;
    if (const DriverOption *o = d.Find("PageSize"))
      if (const int code = PaperCodeOf(d, o->defaultChoice))
        SetPaperSize(code);
    if (const DriverOption *o = d.Find("InputSlot"))
      bin_ = BinCodeOf(d, o->Offers(o->defaultChoice) ? o->defaultChoice : o->choices[0].keyword);
    if (const DriverOption *o = d.Find("ColorModel")) {
      if (const int code = ColourCodeOf(d, o->defaultChoice))
        colour_ = code;
      else if (ColourChoice(d, colour_).isEmpty())
        colour_ = kMonochrome;
    }
  }
  return true;
}

bool PrinterObject::SetPaperSize(int code) {
  if (code == kPaperUser) {
    paperSize_ = code;
    return true;
  }
  const PaperRow *row = FindPaper(code);
  if (!row || (driver_ && driver_->Find("PageSize") && PaperChoice(*driver_, code).isEmpty()))
    return false;
  paperSize_ = code;
  paperWmm_ = row->w;
  paperHmm_ = row->h;
  return true;
}

bool PrinterObject::SetPaperMillimetres(double widthMm, double heightMm) {
  if (paperSize_ != kPaperUser || widthMm < 20 || heightMm < 20 || widthMm > 2000 ||
      heightMm > 2000)
    return false;
  paperWmm_ = widthMm;
  paperHmm_ = heightMm;
  return true;
}

int PrinterObject::Width() const {
  const double mm = orientation_ == kLandscape ? paperHmm_ : paperWmm_;
  return static_cast<int>(mm * kTwipsPerMm + 0.5);
}
int PrinterObject::Height() const {
  const double mm = orientation_ == kLandscape ? paperWmm_ : paperHmm_;
  return static_cast<int>(mm * kTwipsPerMm + 0.5);
}

bool PrinterObject::SetOrientation(int code) {
  if (code != kPortrait && code != kLandscape)
    return false;
  orientation_ = code;
  return true;
}
bool PrinterObject::SetPaperBin(int code) {
  if (driver_ && driver_->Find("InputSlot") ? BinChoice(*driver_, code).isEmpty()
                                            : code < 1 || code > 15)
    return false;
  bin_ = code;
  return true;
}
bool PrinterObject::SetPrintQuality(int value) {
  // Negative values name a quality (-1 draft .. -4 high), positive ones a resolution.
  if (value == 0 || value < -4 || value > 4800 ||
      (value > 0 && driver_ && driver_->Find("Resolution") &&
       QualityChoice(*driver_, value).isEmpty()))
    return false;
  quality_ = value;
  return true;
}
bool PrinterObject::SetColorMode(int code) {
  // A queue without a colour option prints what it is sent: in colour.
  if ((code != kMonochrome && code != kColour) ||
      (driver_ &&
       (driver_->Find("ColorModel") ? ColourChoice(*driver_, code).isEmpty() : code != kColour)))
    return false;
  colour_ = code;
  return true;
}
bool PrinterObject::SetDuplex(int code) {
  if (code < kSimplex || code > kDuplexShort ||
      (driver_ &&
       (driver_->Find("Duplex") ? DuplexChoice(*driver_, code).isEmpty() : code != kSimplex)))
    return false;
  duplex_ = code;
  return true;
}
bool PrinterObject::SetZoom(int percent) {
  if (percent < 10 || percent > 400)
    return false;
  zoom_ = percent;
  return true;
}

int PrinterObject::ScaleWidth() const { return static_cast<int>(Width() - 2 * MarginTwips()); }
int PrinterObject::ScaleHeight() const { return static_cast<int>(Height() - 2 * MarginTwips()); }

void PrinterObject::Begin() {
  if (open_)
    return;
  open_ = true;
  error_.clear();
  currentY_ = 0;
  pages_.assign(1, PrintPage());
}

void PrinterObject::Print(const QString &text) {
  Begin();
  PrintStep step;
  step.kind = PrintStep::Text;
  step.dest = QRectF(0, currentY_, 0, 0);
  step.text = text;
  pages_.back().push_back(step);
  currentY_ += 240; // a line of the 10-point font
}

void PrinterObject::PaintPicture(const QImage &picture, double x, double y, double w, double h,
                                 double sx, double sy, double sw, double sh,
                                 std::shared_ptr<const Drawing> drawing) {
  Begin();
  PrintStep step;
  step.dest = QRectF(x, y, w, h);
  step.source = QRectF(sx, sy, sw, sh);
  step.pictureSize = picture.size();
  const bool vectors = entry_.Kind == PrinterKind::Pdf || entry_.Kind == PrinterKind::Cups;
  if (drawing && (vectors || entry_.Kind == PrinterKind::Recording))
    step.drawing = std::move(drawing);
  if (vectors && step.drawing) {
    // Drawn as lines and text: the pixels are not needed.
  } else if (vectors) {
    // The tiles of an enlargement show one picture several times: it is packed once.
    for (const PrintPage &page : pages_)
      for (const PrintStep &earlier : page)
        if (earlier.packed && earlier.packed->key == picture.cacheKey())
          step.packed = earlier.packed;
    if (!step.packed)
      step.packed = PdfWriter::Pack(picture, colour_ == kMonochrome);
  } else {
    step.picture = picture;
  }
  pages_.back().push_back(step);
}

void PrinterObject::NewPage() {
  Begin();
  pages_.emplace_back();
  currentY_ = 0;
}

void PrinterObject::KillDoc() {
  if (!open_)
    return;
  open_ = false;
  pages_.clear();
  if (entry_.Kind == PrinterKind::Recording)
    ++g_record.cancelled;
}

bool PrinterObject::EndDoc() {
  if (!open_)
    return true;
  const bool ok = Deliver();
  open_ = false;
  pages_.clear();
  currentY_ = 0;
  return ok;
}

bool PrinterObject::Deliver() {
  switch (entry_.Kind) {
  case PrinterKind::Recording:
    g_record.documents.push_back(pages_);
    g_record.pageTwipsWidth = ScaleWidth();
    g_record.pageTwipsHeight = ScaleHeight();
    return true;
  case PrinterKind::Cups: {
    // The job is the PDF the PDF printer writes, made in memory and handed to the print service
    // as bytes, which answers: no file is written, so a full temporary folder stops no print.
    PdfWriter writer;
    writer.SetTitle(g_title);
    if (!writer.OpenInMemory() || !WritePdfPages(*this, pages_, writer, error_) ||
        !writer.Finish()) {
      error_ = QStringLiteral("cannot make the job for printer %1").arg(entry_.DeviceName);
      return false;
    }
    return SubmitToCups(entry_.Location, g_title, writer.Bytes(), JobOptions(*this), error_);
  }
  case PrinterKind::Pdf:
  case PrinterKind::PngPages: {
    if (g_output.device != entry_.DeviceName || g_output.path.isEmpty()) {
      FinishOutput();
      g_output = Output();
      g_output.device = entry_.DeviceName;
      g_output.path = entry_.Location;
      const PrintFileQuestions &ask = Questions();
      if (g_output.path.isEmpty() && entry_.Kind == PrinterKind::Pdf)
        g_output.path = ask.chooseFile ? ask.chooseFile(DefaultPdfPath()) : QString();
      // A file asked for here is replaced only when the user agrees.
      if (!g_output.path.isEmpty() && entry_.Location.isEmpty() &&
          QFileInfo::exists(g_output.path) && !(ask.replaceFile && ask.replaceFile(g_output.path)))
        g_output.path.clear();
      if (g_output.path.isEmpty()) {
        error_ = QStringLiteral("no file chosen");
        g_outputCancelled = true;
        return false;
      }
    }
    if (entry_.Kind == PrinterKind::PngPages) {
      if (!WritePngPages(*this, pages_, g_output.path, g_output.pngPages, error_))
        return false;
      g_output.pngPages += pages_.size();
      return true;
    }
    // The PDF is opened with the output's first document and written page by page; it is put
    // in place of the target when the output ends.
    if (!g_output.pdf) {
      g_output.pdf = std::make_unique<PdfWriter>();
      g_output.pdf->SetTitle(g_title);
      if (!g_output.pdf->Open(g_output.path)) {
        error_ = QStringLiteral("cannot write %1").arg(g_output.path);
        return false;
      }
    }
    return WritePdfPages(*this, pages_, *g_output.pdf, error_);
  }
  }
  return false;
}

void SetPrintFileQuestions(PrintFileQuestions questions) { Questions() = std::move(questions); }

QString DefaultPdfPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A home without a documents folder proposes the file in the home folder itself, which the
  // print setup accepts.
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("kirevo.pdf"));
}

PrinterObject &Printer() {
  static PrinterObject printer;
  return printer;
}

void StartPrintOutput(const QString &title) {
  FinishOutput();
  g_output = Output();
  g_outputCancelled = false;
  g_title = title;
}

bool EndPrintOutput() {
  const bool ok = FinishOutput();
  g_output = Output();
  return ok;
}

bool PrintOutputCancelled() { return g_outputCancelled; }

PrintOutput::~PrintOutput() {
  if (ended_)
    return;
  FinishOutput(false);
  g_output = Output();
}

bool PrintOutput::End() {
  ended_ = true;
  return EndPrintOutput();
}

} // namespace platform
