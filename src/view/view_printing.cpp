// The model window's printing extras: the view as drawn, the sheet of eyes, the joint sheet and
// the print menu entry.
#include "view/view_printing.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/print_page.h"
#include "nets/tmenu.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/long_job.h"
#include "platform/print/printer.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "view/join_window.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/view_state.h"

namespace {

constexpr int kWireframeBack = platform::RGB(30, 30, 30);
// The view's background after any print, wherever the horizon does not cover it.
constexpr int kAfterPrintBack = platform::RGB(40, 30, 30);
// While a view or eyes print is under way every redraw of the view is skipped.
constexpr int16_t kSkipAllRedraws = 3;
constexpr uint8_t kPrintSizeCancelled = 99;

// The size the window is asked for before a print; its size rule makes either its smallest.
constexpr int kViewPrintWidth = 6000, kViewPrintHeight = 6300;
constexpr int kEyesPrintWidth = 6100, kEyesPrintHeight = 6400;
// What the printed view picture leaves of the window's inside, in pixels at 15 twips a pixel.
constexpr int kPrintMarginX = 47, kPrintMarginY = 53;

struct ScaleChoice {
  int min, max, value;
};
constexpr ScaleChoice kViewScale{50, 150, 100};
constexpr ScaleChoice kEyesScale{40, 120, 80};
constexpr ScaleChoice kJointScale{40, 120, 100};

// The view picture as a print takes it: the window's inside less the print margin.
void SetPrintViewSize(Model &m) {
  const int w = m.ClientWidthPx() - platform::RoundToInt(kPrintMarginX * 15.0 / TwipsPerPixelX);
  const int h = m.ClientHeightPx() - platform::RoundToInt(kPrintMarginY * 15.0 / TwipsPerPixelX);
  m.medit.Move(m.medit.Left(), m.medit.Top(), platform::PixelsToTwips(std::max(w, 1)),
               platform::PixelsToTwips(std::max(h, 1)));
}

void ShrinkForPrint(Model &m, int width, int height) {
  m.Move(m.Left(), m.Top(), width, height);
  SetPrintViewSize(m);
}

// The window gets back the size it had. Its own size rule lays the view out again, also when
// the size did not change, so the view fits the window as before the print.
void RestoreWindowSize(Model &m, int width, int height) {
  const bool resized = width != m.Width() || height != m.Height();
  m.Move(m.Left(), m.Top(), width, height);
  if (!resized)
    m.Form_Resize();
}

// Asks the print-size dialog for a percentage only. False when it was cancelled (its Cancel
// button or its close box); otherwise CommonNetScale holds the chosen scale.
bool AskPrintScale(const ScaleChoice &choice) {
  Pr_Size &dialog = ThePr_Size();
  dialog.Pbar.SetMin(choice.min);
  dialog.Pbar.SetMax(choice.max);
  dialog.Pbar.SetValue(choice.value);
  dialog.Text1.SetText(QString::number(choice.value));
  ShowGuide(kGuidePrintSize);
  PrSizeResult = 1;
  // The view's printing commands are the model window's.
  dialog.Show(1, platform::Holder<Model>().Peek());
  const bool cancelled = PrSizeResult == kPrintSizeCancelled;
  PrSizeResult = 0;
  return !cancelled;
}

// The guide line a view or eyes print leaves: empty, or "中止しました。" again when the user
// declined the PDF printer's file, so that the restore does not hide that nothing was printed.
int GuideAfterPrint(bool declined) { return declined ? kGuideCancelled : kGuideClear; }

bool AnyPartUsed() {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      return true;
  return false;
}

void PrintModelView(Model &m) {
  const platform::LongJob job;
  ShowGuide(kGuidePrintView);
  if (platform::MsgBox(QStringLiteral("画面を印刷しますか？"),
                       platform::kYesNo | platform::kQuestion) != platform::kYes) {
    ShowGuide(kGuideClear);
    return;
  }
  const int16_t horizon = ShowHorizon, shadow = ShowShadow;
  if (platform::MsgBox(QStringLiteral("背景を白くしますか？"), platform::kYesNo) ==
      platform::kYes) {
    ShowHorizon = 0;
    ShowShadow = 0;
  }
  SuppressRedraw = kSkipAllRedraws;
  platform::DoEvents();
  const int16_t mode = DisplayMode, frameLines = FrameLinesOff;
  FrameLinesOff = 1;
  m.medit.SetBackColor(DisplayMode != 0 ? platform::kWhite : kWireframeBack);
  const int width = m.Width(), height = m.Height();
  ShrinkForPrint(m, kViewPrintWidth, kViewPrintHeight);
  SuppressRedraw = 0;
  m.medit.Refresh();
  DisplayMode = mode;
  DrawModelView();
  SuppressRedraw = kSkipAllRedraws;

  const bool chosen = AskPrintScale(kViewScale);
  platform::DoEvents();
  SuppressRedraw = 0;
  bool declined = false;
  if (chosen) {
    ShowGuide(kGuidePrinting);
    declined = !PrintPicturePage(m.medit.Image(), m.medit.ScaleWidth(), m.medit.ScaleHeight(),
                                 kViewPageFactor) &&
               platform::PrintOutputCancelled();
    SuppressRedraw = kSkipAllRedraws;
  }

  ShowHorizon = horizon;
  ShowShadow = shadow;
  m.medit.SetBackColor(kAfterPrintBack);
  RestoreWindowSize(m, width, height);
  ShowGuide(GuideAfterPrint(declined));
  platform::DoEvents();
  SuppressRedraw = 0;
  FrameLinesOff = frameLines;
  DrawModelView();
}

// Loads the eyes picture as the view's background; false (message 305) when it is missing or
// cannot be read.
bool ShowEyesPicture(Model &m) {
  const QString path = AppPath + QStringLiteral("/moyou/eyes.bmp");
  if (CheckFileExists(path) < 0) {
    ShowMessage(kMsgNoEyesPicture);
    return false;
  }
  const QImage eyes = platform::LoadPicture(path);
  if (eyes.isNull()) {
    ShowMessage(kMsgNoEyesPicture);
    return false;
  }
  m.medit.SetPicture(eyes);
  return true;
}

void PrintEyesSheet(Model &m) {
  const platform::LongJob job;
  bool declined = false;
  SuppressRedraw = kSkipAllRedraws;
  const int width = m.Width(), height = m.Height();
  ShrinkForPrint(m, kEyesPrintWidth, kEyesPrintHeight);
  m.medit.SetBackColor(platform::kWhite);
  m.medit.Cls();
  m.medit.Refresh();
  if (ShowEyesPicture(m)) {
    ShowGuide(kGuidePrintEyes);
    if (platform::MsgBox(QStringLiteral("目玉の絵を印刷しますか？"),
                         platform::kYesNo | platform::kQuestion) == platform::kYes) {
      platform::DoEvents();
      m.medit.Cls();
      if (AskPrintScale(kEyesScale)) {
        ShowGuide(kGuidePrinting);
        m.medit.Cls();
        declined = !PrintPicturePage(m.medit.Image(), m.medit.ScaleWidth(), m.medit.ScaleHeight(),
                                     kViewPageFactor) &&
                   platform::PrintOutputCancelled();
      }
    }
  }

  // The view is left empty until its next redraw.
  SuppressRedraw = 0;
  m.medit.SetPicture(QImage());
  m.medit.SetBackColor(kAfterPrintBack);
  RestoreWindowSize(m, width, height);
  m.medit.Cls();
  platform::DoEvents();
  m.medit.Refresh();
  ShowGuide(GuideAfterPrint(declined));
}

void PrintJointSheet() {
  const platform::LongJob job;
  join &sheet = Thejoin();
  if (!AskPrintScale(kJointScale))
    return;
  PrintPicturePage(sheet.Picture.Image(), sheet.ClientWidthPx(), sheet.ClientHeightPx(),
                   kJointPageFactor);
}

void OpenPrintMenuFromExtras(Model &m) {
  if (JobRunning == 1)
    return;
  if (!AnyPartUsed()) {
    ShowMessage(kMsgNoSolid);
    return;
  }
  ShowGuide(kGuidePrintMenu);
  ShowPrintMenu(m);
  ShowGuide(kGuideClear);
}

} // namespace

bool PrintPicturePage(const QImage &picture, int widthPx, int heightPx, double factor) {
  platform::PrinterObject &printer = platform::Printer();
  platform::PrintOutput output(PrintJobTitle());
  const double w = static_cast<double>(widthPx) * platform::ScreenTwipsPerPixelX();
  const double h = static_cast<double>(heightPx) * platform::ScreenTwipsPerPixelY();
  bool ok = printer.ScaleWidth() > 0 && printer.ScaleHeight() > 0 && w > 0 && h > 0;
  if (ok) {
    const double fit = std::min(printer.ScaleWidth() / w, printer.ScaleHeight() / h);
    const double s = fit * factor * CommonNetScale;
    // The source is the whole picture, in its own twips.
    printer.PaintPicture(picture, 0, 0, w * s, h * s, 0, 0, platform::PixelsToTwips(widthPx),
                         platform::PixelsToTwips(heightPx));
    ok = printer.EndDoc() && output.End();
  }
  if (!ok) {
    DropFailedDocument();
    if (platform::PrintOutputCancelled())
      ShowGuide(kGuideCancelled);
  }
  return ok;
}

void Model::hardcopy_Click() { PrintModelView(*this); }
void Model::EYE_PRINT_Click() { PrintEyesSheet(*this); }
void Model::join_pr_Click() { PrintJointSheet(); }
void Model::PR_MENU_Click() { OpenPrintMenuFromExtras(*this); }
