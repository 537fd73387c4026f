// The print setup dialog behind the dialog seam: headless it takes the scripted choice; on screen
// it is Qt's print dialog on a printer seeded from the record.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <deque>
#include <optional>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/printer.h"

namespace platform {

namespace {

std::deque<std::optional<PrinterSetupRecord>> g_choices;
std::vector<PrinterSetupRecord> g_seeds;

struct PaperId {
  int code;
  QPageSize::PageSizeId id;
};
constexpr PaperId kIds[] = {{kPaperLetter, QPageSize::Letter}, {kPaperLegal, QPageSize::Legal},
                            {kPaperA3, QPageSize::A3},         {kPaperA4, QPageSize::A4},
                            {kPaperA5, QPageSize::A5},         {kPaperB4, QPageSize::JisB4},
                            {kPaperB5, QPageSize::JisB5}};

bool IsFilePrinter(const PrinterSetupRecord &r) {
  return r.DeviceName.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0;
}

bool OnScreen() {
  return !DialogSeam::Headless() && qobject_cast<QApplication *>(QCoreApplication::instance());
}

QString FileOf(const PrinterSetupRecord &r) {
  return r.OutputFile.isEmpty() ? DefaultPdfPath() : r.OutputFile;
}

void Seed(QPrinter &printer, const PrinterSetupRecord &r) {
  if (IsFilePrinter(r)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(FileOf(r));
  } else {
    printer.setPrinterName(r.DeviceName);
  }
  QPageSize size(QPageSize::A4);
  for (const PaperId &p : kIds)
    if (p.code == r.PaperSize)
      size = QPageSize(p.id);
  if (r.PaperSize == kPaperUser && r.PaperWidth > 0 && r.PaperLength > 0)
    size = QPageSize(QSizeF(r.PaperWidth / 10.0, r.PaperLength / 10.0), QPageSize::Millimeter);
  printer.setPageSize(size);
  printer.setPageOrientation(r.Orientation == kLandscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
  if (r.Fields & kFieldColor)
    printer.setColorMode(r.Color == kMonochrome ? QPrinter::GrayScale : QPrinter::Color);
  if (r.Fields & kFieldDuplex)
    printer.setDuplex(r.Duplex == kDuplexLong    ? QPrinter::DuplexLongSide
                      : r.Duplex == kDuplexShort ? QPrinter::DuplexShortSide
                                                 : QPrinter::DuplexNone);
  if (r.Fields & kFieldPaperBin)
    printer.setPaperSource(r.PaperBin == kBinAuto
                               ? QPrinter::Auto
                               : static_cast<QPrinter::PaperSource>(std::max(0, r.PaperBin - 1)));
}

// Qt's dialog opens on a queue (the one named, else the system's default) whatever its printer
// prints to, and only its own list tells it to write a file: when the record's printer is the PDF
// printer, the dialog's file entry (the last of its list, added as it is shown) is chosen there,
// with the record's file.
class SetupDialog : public QPrintDialog {
public:
  SetupDialog(QPrinter *printer, QWidget *parent, const PrinterSetupRecord &record)
      : QPrintDialog(printer, parent), record_(record) {}

  void setVisible(bool visible) override {
    QPrintDialog::setVisible(visible);
    if (!visible || !IsFilePrinter(record_) || fileChosen_)
      return;
    fileChosen_ = true;
    auto *printers = findChild<QComboBox *>(QStringLiteral("printers"));
    if (printers && printers->count() > 0)
      printers->setCurrentIndex(printers->count() - 1);
    if (auto *file = findChild<QLineEdit *>(QStringLiteral("filename")))
      file->setText(FileOf(record_));
  }

  // Whether the dialog has the named button, disabled.
  bool Unoffered(const char *name) const {
    const auto *button = findChild<QAbstractButton *>(QLatin1String(name));
    return button && !button->isEnabled();
  }
  // Whether the dialog has the named button, enabled and checked.
  bool Checked(const char *name) const {
    const auto *button = findChild<QAbstractButton *>(QLatin1String(name));
    return button && button->isEnabled() && button->isChecked();
  }

private:
  PrinterSetupRecord record_;
  bool fileChosen_ = false;
};

PrinterSetupRecord Read(const QPrinter &printer, const PrinterSetupRecord &seed) {
  PrinterSetupRecord r = seed;
  if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
    r.DeviceName = QStringLiteral("PDF");
    r.OutputFile = printer.outputFileName();
  } else {
    r.DeviceName = printer.printerName();
  }
  const QPageSize size = printer.pageLayout().pageSize();
  r.PaperSize = kPaperUser;
  for (const PaperId &p : kIds)
    if (p.id == size.id())
      r.PaperSize = p.code;
  const QSizeF mm = size.size(QPageSize::Millimeter);
  r.PaperWidth = r.PaperSize == kPaperUser ? static_cast<int>(mm.width() * 10 + 0.5) : 0;
  r.PaperLength = r.PaperSize == kPaperUser ? static_cast<int>(mm.height() * 10 + 0.5) : 0;
  r.Orientation =
      printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  r.Color = printer.colorMode() == QPrinter::GrayScale ? kMonochrome : kColour;
  r.Duplex = printer.duplex() == QPrinter::DuplexLongSide    ? kDuplexLong
             : printer.duplex() == QPrinter::DuplexShortSide ? kDuplexShort
                                                             : kSimplex;
  const int source = static_cast<int>(printer.paperSource());
  r.PaperBin = printer.paperSource() == QPrinter::Auto ? kBinAuto : source + 1;
  return r;
}

} // namespace

bool ShowPrintSetupDialog(PrinterSetupRecord &record, int flags, Form *owner) {
  (void)flags;
  g_seeds.push_back(record);
  DialogSeam::Record(ShownBox(QStringLiteral("print"), record.DeviceName));
  if (!g_choices.empty()) {
    const std::optional<PrinterSetupRecord> choice = g_choices.front();
    g_choices.pop_front();
    if (!choice)
      return false;
    record = *choice;
    return true;
  }
  if (!OnScreen()) {
    DialogSeam::RecordUnanswered();
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  Seed(printer, record);
  SetupDialog dialog(&printer, owner ? owner->Window() : nullptr, record);
  dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  PrinterSetupRecord chosen = Read(printer, record);
  // Qt's printer reports colour for a queue whatever the dialog's choice; the choice is the
  // dialog's button.
  if (dialog.Checked("grayscale"))
    chosen.Color = kMonochrome;
  else if (dialog.Checked("color"))
    chosen.Color = kColour;
  // A setting the dialog could not show for the chosen printer (its button disabled) and put
  // another in place of is one the user left as it was.
  if (dialog.Unoffered(record.Color == kMonochrome ? "grayscale" : "color"))
    chosen.Color = record.Color;
  if (dialog.Unoffered(record.Duplex == kDuplexLong    ? "duplexLong"
                       : record.Duplex == kDuplexShort ? "duplexShort"
                                                       : "noDuplex"))
    chosen.Duplex = record.Duplex;
  record = chosen;
  return true;
}

void PrintDialogSeam::ScriptChoice(const PrinterSetupRecord &choice) {
  g_choices.push_back(choice);
}
void PrintDialogSeam::ScriptCancel() { g_choices.push_back(std::nullopt); }
void PrintDialogSeam::Reset() {
  g_choices.clear();
  g_seeds.clear();
}
const std::vector<PrinterSetupRecord> &PrintDialogSeam::Seeds() { return g_seeds; }

} // namespace platform
