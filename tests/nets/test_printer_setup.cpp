// Choosing the printer: by name without regard to case, the print setup dialog's choice matched
// and applied, the user's paper size both ways, cancelling, and the choice kept for the run.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "nets/printer_setup.h"
#include "nets/tmenu.h"
#include "platform/dialogs.h"
#include "platform/print/printer.h"
#include "print_fixture.h"

namespace {

using platform::PrinterKind;

// Drives printer selection against a fixed list of three printers and a scripted setup dialog.
// Every test starts from the same list (index 0 Office Laser, 1 XColour Jet, 2 PDF) and an empty
// SavedPrinterSetup. A test queues the dialog's answer first, then calls ShowPrintDialog or clicks
// the menu's Command3, and reads the outcome from the shared platform::Printer(). Seeds() holds
// the records the dialogs were opened with, in order.
class PrinterSetup : public testing::Test {
protected:
  void SetUp() override {
    printfix::Reset();
    platform::SetPrintersForTest({{"Office Laser", "laser", "USB1", PrinterKind::Recording, ""},
                                  {"XColour Jet", "jet", "USB2", PrinterKind::Recording, ""},
                                  {"PDF", "PDF", "FILE:", PrinterKind::Pdf, ""}});
    // The kept choice is a global that outlives a test; without this, one test's printer would be
    // the starting point of the next one's dialog.
    SavedPrinterSetup = SavedPrinterSetupType();
  }
  void TearDown() override { printfix::TearDown(); }
  static platform::PrinterSetupRecord Choice(const QString &name) {
    platform::PrinterSetupRecord r;
    r.DeviceName = name;
    r.PaperSize = platform::kPaperA4;
    r.Orientation = platform::kPortrait;
    r.PaperBin = platform::kBinAuto;
    r.Color = platform::kColour;
    r.Duplex = platform::kSimplex;
    r.PrintQuality = -4;
    r.Scale = 100;
    return r;
  }
};

TEST_F(PrinterSetup, SelectingByNameIgnoresCaseAndKeepsRefusedValues) {
  // The result is -1 for a match and 0 for none. The bin 4711 is refused on its own: the printer,
  // A3 and landscape still take effect.
  EXPECT_EQ(SelectPrinter("xcolour JET", platform::kPaperA3, platform::kLandscape, 4711), -1);
  platform::PrinterObject &printer = platform::Printer();
  EXPECT_EQ(printer.DeviceName(), "XColour Jet");
  EXPECT_EQ(printer.PaperSize(), platform::kPaperA3);
  EXPECT_EQ(printer.Orientation(), platform::kLandscape);
  EXPECT_EQ(printer.PaperBin(), platform::kBinAuto) << "a bin the printer refuses";
  // Without a match the zeros are not applied either, so the printer keeps its A3 paper.
  EXPECT_EQ(SelectPrinter("No such printer", 0, 0, 0), 0);
  EXPECT_EQ(printer.DeviceName(), "XColour Jet");
  EXPECT_EQ(printer.PaperSize(), platform::kPaperA3);
}

TEST_F(PrinterSetup, DialogChoiceIsMatchedAsTheDialogNamesIt) {
  struct Case {
    const char *chosen;
    const char *current;
  };
  const Case cases[] = {
      {"office laser", "Office Laser"},
      {"Colour Jet", "XColour Jet"},  // the printer's name less its first character
      {"YColour Jet", "XColour Jet"}, // both names less their first characters
      {"Unknown", "Office Laser"},    // no match: the current printer stays
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen);
    // Each row starts from Office Laser. With XColour Jet still current from the second row, the
    // third would pass without any match.
    platform::Printer().SelectEntry(0);
    platform::PrintDialogSeam::ScriptChoice(Choice(c.chosen));
    // -1 tells that the dialog was accepted, not that a printer matched: the row "Unknown" returns
    // it too.
    EXPECT_EQ(ShowPrintDialog(platform::kPrintSetupOnly, nullptr), -1);
    EXPECT_EQ(platform::Printer().DeviceName(), c.current);
  }
}

TEST_F(PrinterSetup, UserPaperSizeTravelsInTenthsOfAMillimetre) {
  platform::PrinterObject &printer = platform::Printer();
  ASSERT_TRUE(printer.SetPaperSize(platform::kPaperUser));
  ASSERT_TRUE(printer.SetPaperMillimetres(210, 297));
  platform::PrinterSetupRecord choice = Choice("Office Laser");
  choice.PaperSize = platform::kPaperUser;
  choice.PaperWidth = 1000;
  choice.PaperLength = 1500;
  platform::PrintDialogSeam::ScriptChoice(choice);
  ASSERT_EQ(ShowPrintDialog(platform::kPrintSetupOnly, nullptr), -1);
  // The seed shows the way out, 210 mm sent as 2100; the printer's sizes below show the way back,
  // 1000 read as 100 mm.
  const platform::PrinterSetupRecord &seed = platform::PrintDialogSeam::Seeds().at(0);
  EXPECT_EQ(seed.PaperWidth, 2100);
  EXPECT_EQ(seed.PaperLength, 2970);
  EXPECT_TRUE(seed.Fields & platform::kFieldPaperWidth);
  EXPECT_EQ(printer.PaperWidthMm(), 100);
  EXPECT_EQ(printer.PaperHeightMm(), 150);
}

TEST_F(PrinterSetup, ThePrintMenuKeepsTheChoiceForTheRun) {
  TMENU &menu = TheTMENU();
  platform::PrinterSetupRecord choice = Choice("XColour Jet");
  choice.Orientation = platform::kLandscape;
  platform::PrintDialogSeam::ScriptChoice(choice);
  menu.Command3.PerformClick();
  EXPECT_EQ(SavedPrinterSetup.DeviceName, "XColour Jet");
  EXPECT_EQ(SavedPrinterSetup.Orientation, platform::kLandscape);
  // Another printer made current meanwhile; the next setup starts from the kept choice, and a
  // cancelled dialog changes nothing.
  platform::Printer().SelectEntry(2);
  // Cancelling does not bring PDF back: the kept choice has already replaced it as the current
  // printer when the dialog closes.
  platform::PrintDialogSeam::ScriptCancel();
  menu.Command3.PerformClick();
  EXPECT_EQ(platform::PrintDialogSeam::Seeds().at(1).DeviceName, "XColour Jet");
  EXPECT_EQ(platform::Printer().DeviceName(), "XColour Jet");
  EXPECT_EQ(platform::Printer().Orientation(), platform::kLandscape);
  EXPECT_EQ(SavedPrinterSetup.DeviceName, "XColour Jet");
}

TEST_F(PrinterSetup, SavingToFilesNeedsNoPrinter) {
  SaveNetsToFile = 1;
  platform::DialogSeam::ScriptReply(platform::kOk);
  TheTMENU().Command3.PerformClick();
  EXPECT_EQ(printfix::Prompts(), (std::vector<QString>{"印刷はされずファイルとして保存されます"}));
  EXPECT_TRUE(platform::PrintDialogSeam::Seeds().empty());
}

} // namespace
