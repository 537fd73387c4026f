/*
 * Chooses the current printer and carries its settings between the platform's printer object, the
 * print setup dialog and one remembered record. Both ways of choosing look the name up in the
 * installed list, make that printer current and only then apply paper and other settings, so that
 * these land on the chosen printer. RememberPrinterSettings fills the shared record, and
 * RestorePrinterSettings plays it back through SelectPrinter. The functions returning int16_t give
 * -1 for success and 0 otherwise.
 */
#include "nets/printer_setup.h"

#include <vector>

#include "platform/basic.h"
#include "platform/print/printer.h"

SavedPrinterSetupType SavedPrinterSetup;

namespace {

constexpr int kDeviceNameLength = 32;

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first installed printer of that name (ignoring case); -1 none.
int FindPrinter(const std::vector<platform::PrinterEntry> &list, const QString &name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameName(list[i].DeviceName, name))
      return static_cast<int>(i);
  return -1;
}

// The index must come from a list in the same order as platform::Printers(), which is read again
// here; -1 must be ruled out by the caller, as nothing checks the range.
void MakeCurrent(int index) {
  platform::PrinterObject &printer = platform::Printer();
  const std::vector<platform::PrinterEntry> list = platform::Printers();
  // The printer that is already current keeps its file and properties.
  if (list[static_cast<size_t>(index)].DeviceName == printer.DeviceName())
    return;
  printer.SelectEntry(index);
}

} // namespace

// When no installed printer has the name, the current one stays and still receives the paper size,
// orientation and bin; the result is then 0, because it compares the name of the printer that
// ended up current.
int16_t SelectPrinter(const QString &deviceName, int16_t paperSize, int16_t orientation,
                      int16_t paperBin) {
  const int found = FindPrinter(platform::Printers(), deviceName);
  if (found >= 0)
    MakeCurrent(found);
  platform::PrinterObject &printer = platform::Printer();
  printer.SetPaperSize(paperSize);
  printer.SetOrientation(orientation);
  printer.SetPaperBin(paperBin);
  return SameName(printer.DeviceName(), deviceName) ? -1 : 0;
}

// The record is a working copy: cancelling returns 0 before anything is written back to the
// printer.
int16_t ShowPrintDialog(int32_t flags, platform::Form *ownerWindow) {
  platform::PrinterObject &printer = platform::Printer();
  platform::PrinterSetupRecord record;
  record.DeviceName = printer.DeviceName().left(kDeviceNameLength);
  record.DriverName = printer.DriverName();
  record.Port = printer.Port();
  record.OutputFile = printer.Entry().Location;
  record.PaperSize = printer.PaperSize();
  if (printer.PaperSize() == platform::kPaperUser) {
    record.Fields |=
        platform::kFieldPaperSize | platform::kFieldPaperLength | platform::kFieldPaperWidth;
    // The record holds tenths of a millimetre: a width of 210 mm goes in as 2100 and is divided by
    // 10.0 on the way back.
    record.PaperWidth = static_cast<int>(platform::RoundHalfEven(printer.PaperWidthMm() * 10));
    record.PaperLength = static_cast<int>(platform::RoundHalfEven(printer.PaperHeightMm() * 10));
  } else {
    record.Fields |= platform::kFieldPaperSize;
  }
  record.PaperBin = printer.PaperBin();
  record.PrintQuality = printer.PrintQuality();
  record.Color = printer.ColorMode();
  record.Duplex = printer.Duplex();
  record.Orientation = printer.Orientation();
  record.Scale = printer.Zoom();
  record.Fields |= platform::kFieldPaperBin | platform::kFieldPrintQuality | platform::kFieldColor |
                   platform::kFieldDuplex | platform::kFieldOrientation | platform::kFieldScale;
  if (!platform::ShowPrintSetupDialog(record, flags, ownerWindow))
    return 0;

  const std::vector<platform::PrinterEntry> list = platform::Printers();
  int found = FindPrinter(list, record.DeviceName);
  // A name the dialog gives with or without a leading character of its own still finds the
  // printer, compared without the printer's first character.
  for (size_t i = 0; found < 0 && i < list.size(); ++i) {
    // With "XLaser" installed, both "Laser" and "YLaser" match here. The loop runs only if the
    // full name was not found, and stops at the first match.
    const QString shortName = list[i].DeviceName.mid(1);
    if (SameName(shortName, record.DeviceName) || SameName(shortName, record.DeviceName.mid(1)))
      found = static_cast<int>(i);
  }
  if (found >= 0)
    MakeCurrent(found);
  if (record.PaperSize == platform::kPaperUser) {
    printer.SetPaperSize(platform::kPaperUser);
    printer.SetPaperMillimetres(record.PaperWidth / 10.0, record.PaperLength / 10.0);
  } else {
    printer.SetPaperSize(record.PaperSize);
  }
  printer.SetPaperBin(record.PaperBin);
  printer.SetPrintQuality(record.PrintQuality);
  printer.SetColorMode(record.Color);
  printer.SetDuplex(record.Duplex);
  printer.SetOrientation(record.Orientation);
  printer.SetZoom(record.Scale);
  // Tested after the selection, so the kind is that of the printer now current; an empty path
  // leaves its output file as it was.
  if (printer.Entry().Kind == platform::PrinterKind::Pdf && !record.OutputFile.isEmpty())
    printer.SetOutputFile(record.OutputFile);
  return -1;
}

void RememberPrinterSettings() {
  const platform::PrinterObject &printer = platform::Printer();
  SavedPrinterSetup.DeviceName = printer.DeviceName();
  SavedPrinterSetup.PaperSize = static_cast<int16_t>(printer.PaperSize());
  SavedPrinterSetup.Orientation = static_cast<int16_t>(printer.Orientation());
  SavedPrinterSetup.PaperBin = static_cast<int16_t>(printer.PaperBin());
}

int16_t RestorePrinterSettings() {
  return SelectPrinter(SavedPrinterSetup.DeviceName, SavedPrinterSetup.PaperSize,
                       SavedPrinterSetup.Orientation, SavedPrinterSetup.PaperBin);
}
