// The printer all printing uses: making a named printer current, the print setup dialog seeded
// from the current printer, and the choice kept for the rest of the run (in memory only).
#pragma once

#include <QString>
#include <cstdint>

namespace platform {
class Form;
}

struct SavedPrinterSetupType {
  QString DeviceName;
  int16_t PaperSize = 0;
  int16_t Orientation = 0;
  int16_t PaperBin = 0;
};
extern SavedPrinterSetupType SavedPrinterSetup;

// Makes the first installed printer of that name (ignoring case) current and gives it the paper
// size, orientation and bin it accepts. -1 when the current printer then has that name, else 0.
int16_t SelectPrinter(const QString &deviceName, int16_t paperSize, int16_t orientation,
                      int16_t paperBin);
// The print setup dialog on the current printer; the chosen printer becomes current with the
// chosen properties it accepts. -1 when confirmed, 0 when cancelled.
int16_t ShowPrintDialog(int32_t flags, platform::Form *ownerWindow);
void RememberPrinterSettings();
int16_t RestorePrinterSettings();
