// The print setup dialog behind the dialog seam: headless it takes the scripted choice; on screen
// it is Qt's print dialog on a printer seeded from the record.
//
// Qt's dialog opens its queue at the driver's defaults, and keeps what the user set in its
// properties (paper, orientation, the driver's advanced options) only as options of Qt's own job.
// The dialog here shows the record's settings instead and reads back what the user chose from
// the dialog's widgets as they show it: the paper list, the orientation buttons, and a list for
// each driver option whose entries are the texts of that option's choices (as the queue's PPD
// names them), so that no private property of Qt's print engine is read.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <optional>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/print/printer.h"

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

// The file the dialog's file entry proposes: the PDF printer's own, else the program's.
QString FileOf(const PrinterSetupRecord &r) {
  return !IsFilePrinter(r) || r.OutputFile.isEmpty() ? DefaultPdfPath() : r.OutputFile;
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

// The queue's driver for a name of the dialog's printer list (none for its file entry).
std::shared_ptr<const QueueDriver> DriverNamed(const std::vector<PrinterEntry> &entries,
                                               const QString &name) {
  for (const PrinterEntry &e : entries)
    if (e.Kind == PrinterKind::Cups && e.DeviceName == name)
      return DriverOf(e.Location);
  return nullptr;
}

// The list of the widget that shows the driver option's choices: its entries are the choices'
// texts.
QComboBox *OptionList(QWidget *in, const DriverOption &option) {
  for (QComboBox *list : in->findChildren<QComboBox *>()) {
    if (list->isHidden() || list->count() == 0 ||
        list->count() > static_cast<int>(option.choices.size()))
      continue;
    bool all = true;
    for (int i = 0; all && i < list->count(); ++i)
      all = std::any_of(option.choices.begin(), option.choices.end(),
                        [&](const DriverChoice &c) { return c.text == list->itemText(i); });
    if (all)
      return list;
  }
  return nullptr;
}

QString ChoiceText(const DriverOption &option, const QByteArray &keyword) {
  for (const DriverChoice &c : option.choices)
    if (c.keyword == keyword)
      return c.text;
  return QString();
}

QByteArray ChoiceOfText(const DriverOption &option, const QString &text) {
  for (const DriverChoice &c : option.choices)
    if (c.text == text)
      return c.keyword;
  return QByteArray();
}

// The paper of an entry of the properties' paper list: its data, or the paper of its name.
QPageSize SizeOf(const QComboBox &list, int index) {
  const QPageSize size = list.itemData(index).value<QPageSize>();
  if (size.isValid())
    return size;
  for (const PaperId &p : kIds)
    if (QPageSize(p.id).name() == list.itemText(index))
      return QPageSize(p.id);
  return QPageSize();
}
// Its paper size code: 256 for a paper of no code.
int PaperCode(const QComboBox &list, int index) {
  const QPageSize size = SizeOf(list, index);
  for (const PaperId &p : kIds)
    if (size.isValid() && p.id == size.id())
      return p.code;
  return kPaperUser;
}

// Qt's dialog opens on a queue (the one named, else the system's default) whatever its printer
// prints to, and only its own list tells it to write a file: when the record's printer is the PDF
// printer, the dialog's file entry (the last of its list, added as it is shown) is chosen there,
// with the record's file.
class SetupDialog : public QPrintDialog {
public:
  SetupDialog(QPrinter *printer, QWidget *parent, const PrinterSetupRecord &record)
      : QPrintDialog(printer, parent), record_(record), carried_(record),
        entries_(platform::Printers()) {
    if (const std::shared_ptr<const QueueDriver> driver = DriverNamed(entries_, record.DeviceName))
      binChoice_ = BinChoice(*driver, record.PaperBin);
    qApp->installEventFilter(this);
  }
  ~SetupDialog() override { qApp->removeEventFilter(this); }

  void setVisible(bool visible) override {
    QPrintDialog::setVisible(visible);
    if (!visible || shown_)
      return;
    shown_ = true;
    // The setup form confirms the choice; it prints nothing.
    for (auto *box : findChildren<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly))
      if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
        ok->setText(QStringLiteral("OK"));
    if (auto *printers = Printers()) {
      if (IsFilePrinter(record_) && printers->count() > 0)
        printers->setCurrentIndex(printers->count() - 1);
      // Connected after Qt's own handler: the queue chosen is shown with the settings carried.
      connect(printers, &QComboBox::currentIndexChanged, this, [this] { ShowDuplex(); });
    }
    // The file entry's line keeps its text while a queue is chosen: it is set as the dialog opens,
    // on a queue too, so that the entry proposes the program's file however it is reached.
    if (auto *file = findChild<QLineEdit *>(QStringLiteral("filename")))
      file->setText(FileOf(record_));
    ShowDuplex();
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

  // The settings of the properties as the user left them, for the printer chosen: each carried
  // over where that printer offers it, else at its driver's default.
  void Chosen(PrinterSetupRecord &r, const QString &printerName) const {
    r.PaperSize = carried_.PaperSize;
    r.PaperWidth = carried_.PaperWidth;
    r.PaperLength = carried_.PaperLength;
    r.Orientation = carried_.Orientation;
    r.PaperBin = carried_.PaperBin;
    r.PrintQuality = carried_.PrintQuality;
    r.Color = carried_.Color;
    const std::shared_ptr<const QueueDriver> driver = DriverNamed(entries_, printerName);
    if (!driver)
      return;
    const QueueDriver &d = *driver;
    if (const DriverOption *o = d.Find("PageSize");
        o && r.PaperSize != kPaperUser && PaperChoice(d, r.PaperSize).isEmpty())
      r.PaperSize = PaperCodeOf(d, o->defaultChoice);
    if (const DriverOption *o = d.Find("InputSlot"))
      r.PaperBin = BinCodeOf(d, o->Offers(binChoice_) ? binChoice_ : o->defaultChoice);
    if (const DriverOption *o = d.Find("ColorModel"); o && ColourChoice(d, r.Color).isEmpty())
      r.Color = ColourCodeOf(d, o->defaultChoice);
  }

protected:
  // The properties dialog, made anew for each printer chosen, opens on the settings carried and
  // hands back what the user confirmed there.
  bool eventFilter(QObject *watched, QEvent *event) override {
    auto *properties = qobject_cast<QDialog *>(watched);
    if (properties && properties != this && properties->parent() == this &&
        properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
      if (event->type() == QEvent::Show)
        ShowProperties(properties);
      else if (event->type() == QEvent::Hide && properties->result() == QDialog::Accepted)
        TakeProperties(properties);
    }
    return QPrintDialog::eventFilter(watched, event);
  }

private:
  QComboBox *Printers() const { return findChild<QComboBox *>(QStringLiteral("printers")); }
  std::shared_ptr<const QueueDriver> CurrentDriver() const {
    const QComboBox *printers = Printers();
    return printers ? DriverNamed(entries_, printers->currentText()) : nullptr;
  }

  // Qt shows a queue at its driver's duplex: the carried one is chosen where it is offered.
  void ShowDuplex() {
    const char *name = carried_.Duplex == kDuplexLong    ? "duplexLong"
                       : carried_.Duplex == kDuplexShort ? "duplexShort"
                                                         : "noDuplex";
    auto *button = findChild<QAbstractButton *>(QLatin1String(name));
    if (button && button->isEnabled() && !button->isChecked())
      button->click();
  }

  void ShowProperties(QDialog *properties) {
    if (auto *paper = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")))
      for (int i = 0; i < paper->count(); ++i)
        if (carried_.PaperSize != kPaperUser && PaperCode(*paper, i) == carried_.PaperSize)
          paper->setCurrentIndex(i);
    if (auto *button = properties->findChild<QAbstractButton *>(carried_.Orientation == kLandscape
                                                                    ? QStringLiteral("landscape")
                                                                    : QStringLiteral("portrait")))
      button->click();
    const std::shared_ptr<const QueueDriver> driver = CurrentDriver();
    if (!driver)
      return;
    const QueueDriver &d = *driver;
    const auto show = [&](const char *keyword, const QByteArray &choice) {
      const DriverOption *option = d.Find(keyword);
      QComboBox *list = option ? OptionList(properties, *option) : nullptr;
      const int index = list ? list->findText(ChoiceText(*option, choice)) : -1;
      if (index >= 0)
        list->setCurrentIndex(index);
    };
    show("InputSlot", binChoice_);
    show("ColorModel", ColourChoice(d, carried_.Color));
    show("Resolution", QualityChoice(d, carried_.PrintQuality));
  }

  void TakeProperties(QDialog *properties) {
    if (const auto *paper = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
      const QPageSize size = SizeOf(*paper, paper->currentIndex());
      if (size.isValid()) {
        carried_.PaperSize = PaperCode(*paper, paper->currentIndex());
        const QSizeF mm = size.size(QPageSize::Millimeter);
        carried_.PaperWidth = static_cast<int>(mm.width() * 10 + 0.5);
        carried_.PaperLength = static_cast<int>(mm.height() * 10 + 0.5);
      }
    }
    if (const auto *landscape =
            properties->findChild<QAbstractButton *>(QStringLiteral("landscape")))
      carried_.Orientation = landscape->isChecked() ? kLandscape : kPortrait;
    const std::shared_ptr<const QueueDriver> driver = CurrentDriver();
    if (!driver)
      return;
    const QueueDriver &d = *driver;
    const auto chosen = [&](const char *keyword) {
      const DriverOption *option = d.Find(keyword);
      const QComboBox *list = option ? OptionList(properties, *option) : nullptr;
      return list ? ChoiceOfText(*option, list->currentText()) : QByteArray();
    };
    if (const QByteArray bin = chosen("InputSlot"); !bin.isEmpty()) {
      binChoice_ = bin;
      carried_.PaperBin = BinCodeOf(d, bin);
    }
    if (const int colour = ColourCodeOf(d, chosen("ColorModel")))
      carried_.Color = colour;
    if (const QByteArray dpi = chosen("Resolution"); !dpi.isEmpty())
      carried_.PrintQuality = dpi.chopped(3).toInt();
  }

  PrinterSetupRecord record_;
  PrinterSetupRecord carried_; // the settings as the user has left them so far
  QByteArray binChoice_;       // the bin as its queue's input tray
  // The printer list, asked of the print service once for the dialog.
  const std::vector<PrinterEntry> entries_;
  bool shown_ = false;
};

PrinterSetupRecord Read(const QPrinter &printer, const PrinterSetupRecord &seed) {
  PrinterSetupRecord r = seed;
  if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
    r.DeviceName = QStringLiteral("PDF");
    r.OutputFile = printer.outputFileName();
  } else {
    r.DeviceName = printer.printerName();
  }
  r.Duplex = printer.duplex() == QPrinter::DuplexLongSide    ? kDuplexLong
             : printer.duplex() == QPrinter::DuplexShortSide ? kDuplexShort
                                                             : kSimplex;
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
  dialog.Chosen(chosen, printer.printerName());
  // The file entry's colour is the dialog's button; a queue's is its driver's option.
  if (IsFilePrinter(chosen) && dialog.Checked("grayscale"))
    chosen.Color = kMonochrome;
  else if (IsFilePrinter(chosen) && dialog.Checked("color"))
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

void AnswerPrintFileQuestionsWithDialogs() {
  SetPrintFileQuestions(
      {[](const QString &proposed) {
         const QFileInfo file(proposed);
         return ShowSaveDialog(QStringLiteral("PDFファイルに印刷"),
                               QStringLiteral("PDF (*.pdf)|*.pdf"), file.path(), file.fileName());
       },
       [](const QString &) {
         return MsgBox(QStringLiteral("上書きしてよろしいですか？"), kYesNo | kQuestion) == kYes;
       }});
}

} // namespace platform
