// The net print job behind the print-size dialog's OK: the finished-model picture rendered into
// the cross-section window, then the paper-saving job, or one net per page with a question
// between pages.
#include "nets/print_run.h"

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/print_nets.h"
#include "nets/print_page.h"
#include "nets/ten1.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/long_job.h"
#include "platform/print/printer.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_window.h"
#include "view/section_window.h"

namespace {

constexpr int32_t kRenderBack = platform::RGB(237, 237, 237);
constexpr int32_t kWorkingBack = platform::RGB(40, 30, 30);
// Rounds of No to both questions between pages before the job goes on by itself.
constexpr int kQuestionRounds = 31;

QString Verb() { return SaveNetsToFile == 1 ? QStringLiteral("保存") : QStringLiteral("印刷"); }

bool HasNet(int part) {
  return PartsTable(part, kPartSolid) > 0 && PartNetExtents.MaxX[part] > 0 &&
         PartNetExtents.MaxY[part] > 0;
}

// The finished model, drawn with patterns and without sky or shadow, is painted over the whole
// cross-section window, where the page printing takes it from.
void RenderFinishedPicture() {
  platform::DoEvents();
  const int16_t horizon = ShowHorizon, shadow = ShowShadow;
  SelectedPart = -1;
  JoinFace = -1;
  DisplayMode = 2;
  SuppressRedraw = 0;
  ShowHorizon = 0;
  ShowShadow = 0;
  SetModelViewBackColour(kRenderBack);
  JobRunning = 0;
  SetBusyState(0);
  platform::DoEvents();
  ApplyEditModePen();
  DrawModelView();
  CT &section = TheCT();
  if (Model *model = LoadedModelWindow()) {
    platform::StretchBlt(section.Picture, 0, 0, section.Picture.ScaleWidth(),
                         section.Picture.ScaleHeight(), model->medit, 0, 0,
                         model->medit.ScaleWidth(), model->medit.ScaleHeight());
    section.Picture.Changed();
  }
  SetBusyState(11);
  JobRunning = 1;
  platform::DoEvents();
  ShowShadow = shadow;
  ShowHorizon = horizon;
  DisplayMode = 1;
  SetModelViewBackColour(kWorkingBack);
  platform::DoEvents();
  DrawModelView();
  platform::DoEvents();
}

// Asks before the next page; false when the user stops the job.
bool GoOnToNextPage(int page, int count) {
  for (int round = 0; round < kQuestionRounds; ++round) {
    const QString next = QStringLiteral("次を") + Verb() + QStringLiteral("しますか？") +
                         QStringLiteral("\r") + platform::NumText(page + 1) + QStringLiteral("/") +
                         platform::NumText(count);
    if (platform::MsgBox(next, platform::kYesNo) == platform::kYes)
      return true;
    if (platform::MsgBox(Verb() + QStringLiteral("を中止しますか？"),
                         platform::kYesNo | platform::kQuestion) == platform::kYes)
      return false;
  }
  return true;
}

void PrintOnePerPage() {
  int count = 0;
  for (int p = 0; p < kModelParts; ++p)
    if (HasNet(p))
      ++count;
  const bool onePart = NetViewPart >= 100;
  if (!onePart) {
    ShowGuide(SaveNetsToFile == 1 ? kGuideNetsToFile : kGuidePrintStart);
    int sheets = count;
    if (GiantPrintFactor != 0) {
      sheets = GiantPrintFactor * count;
      ShowGuide(kGuideGiantWarning);
    }
    if (platform::MsgBox(platform::NumText(sheets) + QStringLiteral("枚") + Verb() +
                             QStringLiteral("します。"),
                         platform::kOkCancel) == platform::kCancel) {
      SetBusyState(0);
      JobRunning = 0;
      NetBatchMode = 0;
      Theten1().SetWidth(SavedNetViewWidth);
      return;
    }
  }
  ShowGuide(kGuidePrinting);
  NetPage().Cls();
  NetBatchMode = 2;
  int page = 0, outcome = 0;
  for (int part = 0; part < kModelParts; ++part) {
    if (onePart && part != NetViewPart - 100)
      continue;
    if (!HasNet(part))
      continue;
    ++page;
    NetPageNumber = static_cast<int16_t>(page);
    NetPageCount = static_cast<int16_t>(count);
    // The caption's sheet number is this page's, not one left from an earlier job.
    NetSheetNumber = static_cast<int16_t>(page);
    MakePartNet(static_cast<int16_t>(part));
    ShowGuide(kGuidePrinting);
    if (PrintNetPage() != 0) {
      outcome = 2;
      break;
    }
    ++PrintRunPagesSent;
    if (onePart || page == count)
      break;
    if (ContinuousPrint == 0 && !GoOnToNextPage(page, count)) {
      outcome = 1;
      break;
    }
  }
  JobRunning = 0;
  NetBatchMode = 0;
  Theten1().Hide();
  Theten1().SetWidth(SavedNetViewWidth);
  SetBusyState(0);
  ShowGuide(kGuideClear);
  // Declining the PDF printer's file stops the job as the user's cancel.
  if (outcome == 2 && platform::PrintOutputCancelled())
    outcome = 1;
  if (outcome == 1)
    ShowGuide(kGuideCancelled);
  if (outcome == 2)
    ShowGuide(kGuidePrinterFault);
}

} // namespace

void RunNetPrint() {
  const platform::LongJob job;
  PrintRunPagesSent = 0;
  platform::PrintOutput output(PrintJobTitle());
  RenderFinishedPicture();
  if (PaperSavingOff == 0) {
    PrintNets(); // which draws the model view again at its end
  } else {
    PrintOnePerPage();
    // The model view is drawn again with the faces, horizon and shadow as set, however the
    // page loop ended, as after the paper-saving job.
    DrawModelView();
    platform::DoEvents();
  }
  // The run's documents are in one file, which is put in place now.
  if (!output.End()) {
    ShowMessage(kMsgPrinterProblem);
    ShowGuide(kGuidePrinterFault);
  }
}
