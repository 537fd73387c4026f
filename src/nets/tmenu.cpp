/*
 * Carries out the print menu's three choices by steering the net window ten1 and the print-size
 * dialog through shared state. Browsing is a polling loop: ten1's buttons, keys and list only
 * write a number into NetViewCommand, and BrowseNets reads it, moves to another part and has that
 * net drawn. Both printing paths set JobRunning before they widen the net window, have all nets
 * prepared again and then hand over to the modal print-size dialog. SaveNetsToFile turns printing
 * into saving, and the printer setup then only tells the user so.
 */
#include "nets/tmenu.h"

#include <QPainter>
#include <QThread>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/batch_nets.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/printer_setup.h"
#include "nets/ten1.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/long_job.h"
#include "platform/print/printer.h"
#include "ui/guide_line.h"
#include "ui/messages.h"

namespace {

constexpr int kLastBrowsedPart = 49;
// Added to NetViewPart while the shown part prints: part 3 reads as 103, which no browsed part
// number (0 to 49) can equal.
constexpr int kPrintingFromNetView = 100;

// Kept from one loading of the menu to the next within a run.
int g_rememberedLeft = 0, g_rememberedTop = 0;
// A flag of its own, because 0, 0 is also a place the user may have moved the menu to.
bool g_remembered = false;

QString Verb() { return SaveNetsToFile == 1 ? QStringLiteral("保存") : QStringLiteral("印刷"); }

bool Used(int part) { return PartsTable(part, kPartSolid) > 0; }
// A part can hold a solid and still have no net; both extents must be above 0 for it to be counted
// and shown.
bool HasNet(int part) {
  return Used(part) && PartNetExtents.MaxX[part] > 0 && PartNetExtents.MaxY[part] > 0;
}

// Empty when the part's solid is not in the solid list.
QString SolidName(int part) {
  const int i = FindSolidListIndex(PartsTable(part, kPartSolid));
  return i >= 0 ? SolidList().List(i) : QString();
}

void TellFileSaving() {
  ShowGuide(kGuideNetsToFile);
  platform::MsgBox(QStringLiteral("印刷はされずファイルとして保存されます"), platform::kOkOnly);
}

// The words on the menu's buttons, which also name them.
const char *const kButtonWords[] = {"１つずつ見る", "全部印刷", "プリンタの設定"};

// The menu's buttons: a picture of what each does, with its words.
QImage ButtonPicture(int kind) {
  QImage image(150, 52, QImage::Format_RGB32);
  image.fill(QColor(240, 240, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 55));
  if (kind == 2) {
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(12, 6, 20, 14);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(4, 20, 36, 16);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(12, 32, 20, 12);
  } else {
    const int sheets = kind == 0 ? 1 : 3;
    // Drawn from the back sheet to the front one, so that each covers part of the one behind. The
    // third sheet starts at x = 16 and is 24 wide, which ends it at 40, left of the words at 48.
    for (int i = sheets - 1; i >= 0; --i) {
      p.setBrush(QColor(255, 255, 255));
      p.drawRect(6 + 5 * i, 4 + 4 * i, 24, 34);
      p.setBrush(QColor(60, 90, 160));
      p.drawPolygon(QPolygon({QPoint(12 + 5 * i, 12 + 4 * i), QPoint(24 + 5 * i, 12 + 4 * i),
                              QPoint(24 + 5 * i, 28 + 4 * i), QPoint(12 + 5 * i, 28 + 4 * i)}));
    }
  }
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(13);
  p.setFont(font);
  p.setPen(QColor(0, 0, 0));
  p.drawText(QRect(48, 0, 100, 52), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromUtf8(kButtonWords[kind]));
  return image;
}

// The print-size dialog shown modally for the print job (not for a scale only).
void ShowPrintSize() {
  // Cleared first, so that a result read after the dialog is not left over from an earlier
  // showing.
  PrSizeResult = 0;
  ThePr_Size().Show(1);
}

// Prints (or saves) the part shown in the net window, then goes back to browsing.
void PrintShownPart() {
  const platform::LongJob job;
  ten1 &window = Theten1();
  SetBusyState(11);
  NetViewPart = static_cast<int16_t>(NetViewPart + kPrintingFromNetView);
  // Must come before the widening below: the net window's resize holds the width to 7000 twips
  // unless a job is running, and the recommended PrintQualityWidth is 15000.
  JobRunning = 1;
  SavedNetViewWidth = static_cast<int16_t>(window.Width());
  window.Hide();
  platform::DoEvents();
  window.SetWidth(PrintQualityWidth);
  PrepareAllNets();
  PresetPrintSize();
  StatusCode = 99;
  ShowGuide(kGuidePrintSize);
  // Paper saving is switched off for this one net only; the user's value comes back as soon as the
  // dialog has closed.
  const int16_t savingOff = PaperSavingOff;
  PaperSavingOff = 1;
  PrintSizeCancelled = 0;
  PrintRunPagesSent = 0;
  ShowPrintSize();
  PaperSavingOff = savingOff;
  // Only a job that sent a page says it began.
  if (SaveNetsToFile != 1 && PrintSizeCancelled != 1 && PrintRunPagesSent > 0)
    platform::MsgBox(Verb() + QStringLiteral("を開始しました..."), platform::kOkOnly);
  NetOutputPath.clear();
  platform::DoEvents();
  JobRunning = 0;
  // The browse loop keeps its place in its own part variable and sets NetViewPart again when it
  // shows the net.
  NetViewPart = 0;
  PrepareAllNets();
  NetBatchMode = 2;
  window.Show();
  window.TP1.SetFocus();
  platform::DoEvents();
  // Hiding the window can deactivate it, which writes 255, the close command; it is dropped here.
  NetViewCommand = 0;
}

} // namespace

TMENU::TMENU() {
  Move(0, 0, 2700, 3360);
  Command1.Move(180, 180, 2250, 780);
  Command2.Move(180, 1080, 2250, 780);
  Command3.Move(180, 1980, 2250, 780);

  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

void TMENU::Form_Load() {
  SetCaption(QStringLiteral("印刷"));
  SetBorderStyle(1);
  SetEscapeClosesWindow(true); // the menu has no cancel button
  Command1.SetPicture([] { return ButtonPicture(0); });
  Command2.SetPicture([] { return ButtonPicture(1); });
  Command3.SetPicture([] { return ButtonPicture(2); });
  Command1.SetToolTipText(QStringLiteral("展開図を１つずつ見て印刷します"));
  Command2.SetToolTipText(QStringLiteral("すべての展開図を印刷します"));
  Command3.SetToolTipText(QStringLiteral("プリンタの設定"));
  Command1.SetAccessibleName(QString::fromUtf8(kButtonWords[0]));
  Command2.SetAccessibleName(QString::fromUtf8(kButtonWords[1]));
  Command3.SetAccessibleName(QString::fromUtf8(kButtonWords[2]));
  // Only the place is restored; the size stays the one set in the constructor.
  if (g_remembered)
    Move(g_rememberedLeft, g_rememberedTop, Width(), Height());
}

void TMENU::Form_QueryUnload(int &cancel, int unloadMode) {
  (void)unloadMode;
  cancel = 0;
  g_rememberedLeft = Left();
  g_rememberedTop = Top();
  g_remembered = true;
}

void TMENU::Command1_Click() { BrowseNets(); }
void TMENU::Command2_Click() { PrintAllNets(); }
void TMENU::Command3_Click() { SetUpPrinter(); }

TMENU &TheTMENU() { return platform::The<TMENU>(); }

void ShowPrintMenu(platform::Form &owner) { TheTMENU().Show(1, &owner); }

void BrowseNets() {
  TheTMENU().Hide();
  ten1 &window = Theten1();
  // More than looks: with Command1 enabled, Escape or closing the net window sends 255 and so ends
  // the loop, while with it disabled Escape just hides the window.
  window.Command1.SetEnabled(true);
  window.Command2.SetEnabled(true);
  window.Command3.SetEnabled(true);
  window.Label1.SetCaption(QString());
  if (RequireModel() == -1)
    return;
  const QString verb = Verb();
  const int left = window.Left(), top = window.Top();
  const Form1 &main = TheForm1();
  window.Move(main.Left(), main.Top(), window.Width(), window.Height());
  window.Hide();
  JobRunning = 0;
  platform::DoEvents();
  PrepareAllNets();
  if (BatchAbortCount != 0) {
    BatchAbortCount = 0;
    ShowGuide(kGuideCancelled);
    return;
  }
  if (UnfoldFailed == 1) {
    ShowMessage(kMsgRemoveSolidsWithoutNet);
    JobRunning = 0;
    return;
  }
  // Counts the nets for the "page/count" label and notes the last part that has one, where going
  // back from the first net lands.
  int count = 0, last = 0;
  for (int p = 0; p < kModelParts; ++p)
    if (HasNet(p)) {
      ++count;
      last = p;
    }
  NetPage().Cls();
  NetBatchMode = 2;
  int page = 0, part = 0;
  for (;;) {
    SuppressRedraw = 1;
    // Parts without a net are passed over without using up a page number. Running beyond the last
    // part means no net was left to show, so the loop ends with a message.
    if (!HasNet(part)) {
      ++part;
      if (part > kLastBrowsedPart) {
        ShowMessage(kMsgBrowseFault);
        break;
      }
      continue;
    }
    MakePartNet(static_cast<int16_t>(part));
    ++page;
    window.SetCaption(QStringLiteral("「") + SolidName(part) + QStringLiteral("」の展開図"));
    NetViewPart = static_cast<int16_t>(part);
    NetPageNumber = static_cast<int16_t>(page);
    NetPageCount = static_cast<int16_t>(count);
    window.Show();
    // Reset after the window is shown, so that a command left from before, such as the 255 of a
    // deactivation, does not act on this net.
    NetViewCommand = 0;
    window.Label1.SetCaption(platform::NumText(page) + QStringLiteral("/") +
                             platform::NumText(count) + QStringLiteral("  "));
    // The window's handlers run inside DoEvents and set the command; the short sleep keeps the
    // wait from taking a whole processor core.
    while (NetViewCommand == 0) {
      platform::DoEvents();
      if (NetViewCommand == 0)
        QThread::msleep(5);
    }
    platform::EscapePressed();
    const uint8_t command = NetViewCommand;
    if (command == 255) {
      ForcedRootFace = 0;
      break;
    }
    // Another root face was chosen: the same part is laid out again, and the page is taken back
    // because the top of the loop adds 1.
    if (command == 7) {
      --page;
    } else if (command == 2) {
      // Two back, as the loop adds 1 again: from page 3 to 1, shown as 2. From page 1 of 3 no
      // lower net is found, so the last part is taken with page 2, shown as 3.
      page -= 2;
      int lower = part - 1;
      while (lower >= 0 && !HasNet(lower))
        --lower;
      if (lower >= 0) {
        part = lower;
      } else {
        part = last;
        page = count - 1;
      }
    } else if (command == 1) {
      ++part;
    } else if (command == 3) {
      if (platform::MsgBox(verb + QStringLiteral("しますか？"),
                           platform::kYesNo | platform::kQuestion) == platform::kYes)
        PrintShownPart();
      // The same net is shown again, whether it was printed or the question was answered with no.
      --page;
    }
    // Only going on from the last net leaves page equal to count here, since the other commands
    // have lowered it; browsing then starts over at the first net.
    if (page == count) {
      page = 0;
      part = 0;
    }
  }
  NetBatchMode = 0;
  window.Hide();
  window.Move(left, top, window.Width(), window.Height());
  window.SetCaption(QStringLiteral("展開図"));
  SuppressRedraw = 0;
}

void PrintAllNets() {
  TheTMENU().Hide();
  ten1 &window = Theten1();
  window.Hide();
  if (SaveNetsToFile != 0)
    TellFileSaving();
  if (RequireModel() == -1)
    return;
  // With a job already running, the nets are not prepared again and only the size dialog is shown.
  if (JobRunning == 1) {
    ShowGuide(kGuidePrintSize);
    ShowPrintSize();
    return;
  }
  const platform::LongJob job; // until the print-size dialog and the run it starts end
  JobRunning = 1;
  SavedNetViewWidth = static_cast<int16_t>(window.Width());
  window.SetWidth(PrintQualityWidth);
  platform::DoEvents();
  PrepareAllNets();
  if (BatchAbortCount != 0) {
    BatchAbortCount = 0;
    ShowGuide(kGuideCancelled);
    // Both failure branches end the job here, as no dialog follows; left at 1, the next call would
    // skip the preparation.
    JobRunning = 0;
  } else if (UnfoldFailed == 1) {
    ShowMessage(kMsgRemoveSolidsWithoutNet);
    JobRunning = 0;
  } else {
    PresetPrintSize();
    ShowGuide(kGuidePrintSize);
    ShowPrintSize();
  }
}

void SetUpPrinter() {
  if (SaveNetsToFile != 0) {
    TellFileSaving();
    return;
  }
  if (platform::Printers().empty()) {
    platform::MsgBox(QStringLiteral("プリンターが使えません"), platform::kOkOnly);
    return;
  }
  // The kept choice is put back first because the dialog starts from the current printer.
  RestorePrinterSettings();
  ShowGuide(kGuidePrinterSetup);
  platform::DoEvents();
  ShowPrintDialog(platform::kPrintSetupOnly, &TheTMENU());
  // Done whatever the dialog returned, so after a cancel the settings then current are the ones
  // kept.
  RememberPrinterSettings();
  platform::DoEvents();
}
