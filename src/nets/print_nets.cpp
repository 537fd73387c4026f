#include "nets/print_nets.h"

#include <array>
#include <set>

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/print_page.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/print/printer.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

CheckedArray<int16_t, kModelParts> PendingPrintParts;
int16_t NetPrintAbort = 0;

namespace {

constexpr int kMaxSheets = 199;
constexpr int kFurtherNets = 4;
// Sheet regions.
enum Region { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kLowerRight, kCornerTR, kCornerBL };

void DrawNet(int part, int code, int sheet);

// One pass of the job over the sheets: the layout rules, with the page pixels read and the nets
// drawn only in the printing pass.
class SheetLayout {
public:
  SheetLayout(int w, int h, double scale, bool printing, platform::Surface *page)
      : w_(w), h_(h), w2_(platform::RoundToInt(w / 2.0)), h2_(platform::RoundToInt(h / 2.0)),
        s_(scale), printing_(printing), page_(page) {}

  int sheet = 0;                // the sheet being laid out (its nets are drawn as that sheet)
  std::vector<SheetNet> placed; // the nets of the sheet being laid out

  void Refill() {
    for (int p = 0; p < kModelParts; ++p)
      PendingPrintParts[p] = PartNetExtents.MaxX[p] > 0 && PartNetExtents.MaxY[p] > 0
                                 ? static_cast<int16_t>(p + 100)
                                 : int16_t{0};
  }

  // The pending part of the largest area; -1 none. A part wins only with an area above the best
  // so far, so the lowest part wins a tie and an area of 0 never opens a sheet.
  int Largest() const {
    long long best = 0;
    int found = -1;
    for (int p = 0; p < kModelParts; ++p) {
      if (PendingPrintParts[p] == 0)
        continue;
      const long long area = platform::RoundHalfEven((PartNetExtents.MaxX[p] / 10.0) *
                                                     (PartNetExtents.MaxY[p] / 10.0));
      if (area > best) {
        best = area;
        found = p;
      }
    }
    return found;
  }

  // The sheet's opening net: the largest pending one; when only nets too small to count are left,
  // the first of them, so that every net is printed.
  int Opening() const {
    const int largest = Largest();
    if (largest >= 0)
      return largest;
    for (int p = 0; p < kModelParts; ++p)
      if (PendingPrintParts[p] != 0)
        return p;
    return -1;
  }

  void NewSheet() {
    for (int16_t &f : flags_)
      f = 0;
    openCentre_ = false;
    placed.clear();
  }

  // Lays out one sheet opened by part `first`: the opening net and up to four more.
  void LayOut(int first) {
    PlaceOpening(first);
    for (int i = 0; i < kFurtherNets; ++i) {
      if (Opening() < 0 || Full())
        continue;
      PlaceFurther();
      openCentre_ = false;
    }
  }

private:
  int W(int p) const { return platform::RoundToInt(PartNetExtents.MaxX[p] * s_); }
  int Hgt(int p) const {
    return platform::RoundToInt((PartNetExtents.MaxY[p] - NetCaptionBand) * s_);
  }

  bool Full() const {
    auto taken = [](int16_t v) { return v >= 1 && v <= 3; };
    return taken(flags_[kTopRight]) && flags_[kBottomLeft] != 0 && taken(flags_[kBottomRight]) &&
           flags_[kLowerRight] != 0 && flags_[kCornerTR] != 0 && flags_[kCornerBL] != 0;
  }

  void Place(int part, int code) {
    PendingPrintParts[part] = 0;
    placed.push_back({part, code});
    if (printing_)
      DrawNet(part, code, sheet);
  }

  void PlaceOpening(int f) {
    flags_[kTopLeft] = 1;
    Place(f, 0);
    const int w = W(f), h = Hgt(f);
    if (w > w2_) {
      flags_[kTopRight] = static_cast<int16_t>(w);
      if (h > h2_)
        flags_[kBottomRight] = static_cast<int16_t>(w);
    }
    if (h > h2_)
      flags_[kBottomLeft] = 1;
    if (!printing_)
      return;
    const PageReader pixels(page_->Image()); // the page with the nets drawn so far
    const int cx = platform::RoundToInt(w2_ - w2_ / 4.0),
              cy = platform::RoundToInt(h2_ - h2_ / 3.0);
    bool columnWhite = true;
    for (int y = cy; y <= h_ - 1 && columnWhite; ++y)
      columnWhite = pixels.White(cx, y);
    if (flags_[kBottomLeft] != 0 && columnWhite) {
      bool rowWhite = true;
      for (int x = cx; x <= w_ - 1 && rowWhite; ++x)
        rowWhite = pixels.White(x, cy);
      if (rowWhite) {
        openCentre_ = true;
        flags_[kBottomRight] = 0;
        return;
      }
    }
    for (int y = h2_; y <= h_ - 1; ++y)
      if (!pixels.White(w2_, y))
        return;
    for (int x = w2_; x <= w_ - 1; ++x)
      if (!pixels.White(x, h2_))
        return;
    flags_[kBottomRight] = 0;
  }

  void PlaceFurther() {
    if (PlaceBySize())
      return;
    if (!printing_)
      return;
    if (PlaceInLowerRight())
      return;
    if (StrictPaperLayout == 1) {
      flags_[kCornerTR] = flags_[kCornerBL] = 1;
      return;
    }
    PlaceInCorner();
  }

  // Beside or below the nets already there, by the measured sizes.
  bool PlaceBySize() {
    int16_t &f1 = flags_[kTopRight];
    int16_t &f2 = flags_[kBottomLeft];
    int16_t &f3 = flags_[kBottomRight];
    for (int j = 0; j < kModelParts; ++j) {
      if (PendingPrintParts[j] == 0)
        continue;
      const int wj = W(j), hj = Hgt(j);
      const bool small = wj < w2_ && hj < h2_;
      if (openCentre_ && (wj > w2_ || hj > h2_) && wj < w2_ + w2_ / 4.0 && hj < h2_ + h2_ / 3.0) {
        f1 = 1;
        f3 = 1;
        Place(j, 20001);
        return true;
      }
      // A free region (flag 0) takes the net with the region's code; a region holding a net of
      // width flag > 10 takes it beside that net when it fits, coded by that width.
      auto intoFree = [&](int16_t &flag, int code) {
        if (flag != 0)
          return false;
        flag = 1;
        Place(j, code);
        return true;
      };
      auto beside = [&](int16_t &flag, int codeBase) {
        if (!(flag > 10 && wj + 4 < w_ - flag))
          return false;
        const int code = codeBase + flag;
        flag = 1;
        Place(j, code);
        return true;
      };
      if (f3 >= 1 && f3 <= 9) {
        if (small && (intoFree(f1, 1) || beside(f1, 0) || intoFree(f2, 2)))
          return true;
        continue;
      }
      if (small && (intoFree(f2, 2) || intoFree(f1, 1) || beside(f1, 0) || intoFree(f3, 3) ||
                    beside(f3, 10000)))
        return true;
      // A tall net (or a small one that matched nothing) takes the whole right half.
      if (wj < w2_ && (f3 == 0 || (f3 > 10 && wj < w_ - f3))) {
        if (f1 == 0) {
          if (hj < h_) {
            f1 = 1;
            f3 = 1;
            Place(j, 1);
            return true;
          }
        } else if (f1 > 10 && wj + 4 < w_ - f1) {
          const int code = f1;
          f1 = 1;
          f3 = 1;
          Place(j, code);
          return true;
        }
      }
    }
    return false;
  }

  // A net whose box fits the blank lower-right area of the drawn page; its own caption corner
  // may overlap what is there.
  bool PlaceInLowerRight() {
    const PageReader pixels(page_->Image()); // the page with the nets drawn so far
    // Nets of the same size read the same pixels: an area found taken is not read again.
    std::set<std::array<int, 4>> taken;
    for (int j = 0; j < kModelParts; ++j) {
      if (PendingPrintParts[j] == 0)
        continue;
      const int x0 = w_ - W(j) - 5, y0 = h_ - Hgt(j) - 5;
      const int capX = platform::RoundToInt(x0 + PartCaptionSpot.X[j] * s_);
      const int capY = platform::RoundToInt(y0 + PartCaptionSpot.Y[j] * s_);
      if (!taken.insert({x0, y0, capX, capY}).second)
        continue;
      auto white = [&](int x, int y) {
        if (StrictPaperLayout != 1 && x < capX && y < capY)
          return true;
        return pixels.White(x, y);
      };
      bool ok = true;
      for (int y = y0; y <= h_ - 5 && ok; ++y)
        ok = white(x0, y);
      for (int y = y0; y <= h_ - 5 && ok; y += 5)
        for (int x = x0; x <= w_ - 5 && ok; ++x)
          ok = white(x, y);
      if (!ok)
        continue;
      NetPlacementXY = {static_cast<int16_t>(x0), static_cast<int16_t>(y0)};
      for (int r = kTopLeft; r <= kLowerRight; ++r)
        flags_[r] = 1;
      Place(j, 30000);
      return true;
    }
    return false;
  }

  bool PlaceInCorner() {
    const PageReader pixels(page_->Image()); // the page with the nets drawn so far
    for (int m : {kCornerTR, kCornerBL}) {
      if (flags_[m] != 0)
        continue;
      std::set<std::array<int, 4>> taken;
      for (int j = 0; j < kModelParts; ++j) {
        if (PendingPrintParts[j] == 0)
          continue;
        const int wj = W(j);
        const int hj = platform::RoundToInt((PartNetExtents.MaxY[j] - 1.1 * NetCaptionBand) * s_);
        int x0, y0, x1, y1;
        if (m == kCornerTR) {
          x0 = w_ - wj - 5, y0 = 5, x1 = w_ - 5, y1 = hj + 5;
        } else {
          x0 = 5, y0 = h_ - hj - 5, x1 = wj + 5, y1 = h_ - 5;
        }
        if (!taken.insert({x0, y0, x1, y1}).second)
          continue;
        bool ok = true;
        for (int y = y0; y <= y1 && ok; ++y)
          ok = pixels.White(x0, y);
        for (int y = y0; y <= y1 && ok; y += 5)
          for (int x = x0; x <= x1 && ok; ++x)
            ok = pixels.White(x, y);
        if (!ok)
          continue;
        NetPlacementXY = {static_cast<int16_t>(x0), static_cast<int16_t>(y0)};
        for (int r = kTopLeft; r <= kBottomRight; ++r)
          flags_[r] = 1;
        flags_[m] = 1;
        Place(j, 32000);
        return true;
      }
    }
    return false;
  }

  int w_, h_, w2_, h2_;
  double s_;
  bool printing_;
  platform::Surface *page_;
  int16_t flags_[7] = {};
  bool openCentre_ = false;
};

QString JobVerb() { return SaveNetsToFile == 1 ? QStringLiteral("保存") : QStringLiteral("印刷"); }

bool Ask(const QString &text, int style) { return platform::MsgBox(text, style) == platform::kYes; }

// Ends the printer document; a failure is reported as a failed page is.
bool EndDocument() {
  if (platform::Printer().EndDoc())
    return true;
  DropFailedDocument();
  return false;
}

void DrawNet(int part, int code, int sheet) {
  if (PartsTable(part, kPartSolid) <= 0 || PartNetExtents.MaxX[part] <= 0 ||
      PartNetExtents.MaxY[part] <= 0)
    return;
  NetPlacement = static_cast<int16_t>(code);
  NetSheetNumber = static_cast<int16_t>(sheet + 1);
  MakePartNet(static_cast<int16_t>(part));
  NetPlacement = 0;
}

enum SheetAnswer { kPrintSheet, kSkipSheet, kStopJob };

SheetAnswer AskBeforeSheet(int s, int sheetCount) {
  const QString verb = JobVerb();
  if (Ask(platform::NumText(s + 1) + QStringLiteral("枚目を") + verb + QStringLiteral("しますか？"),
          platform::kYesNo))
    return kPrintSheet;
  if (s + 2 > sheetCount)
    return kStopJob;
  if (Ask(verb + QStringLiteral("を中止しますか？"), platform::kYesNo | platform::kQuestion)) {
    ShowGuide(kGuideCancelled);
    return kStopJob;
  }
  if (Ask(QStringLiteral("１つとばして次の") + platform::NumText(s + 2) +
              QStringLiteral("枚目に進みますか？"),
          platform::kYesNo | platform::kQuestion))
    return kSkipSheet;
  ShowGuide(kGuideCancelled);
  return kStopJob;
}

} // namespace

std::vector<std::vector<SheetNet>> PlanSheetsBySize(int w, int h, double scale) {
  SheetLayout layout(w, h, scale, false, nullptr);
  layout.Refill();
  std::vector<std::vector<SheetNet>> sheets;
  for (int s = 0; s < kMaxSheets; ++s) {
    const int first = layout.Opening();
    if (first < 0)
      break;
    layout.NewSheet();
    layout.LayOut(first);
    sheets.push_back(layout.placed);
  }
  return sheets;
}

void PrintNets() {
  if (platform::IsLoaded<TMENU>())
    TheTMENU().Hide();
  if (RequireModel() == -1)
    return;
  // Only an Escape pressed while the job runs stops it.
  platform::ForgetEarlierEscape();
  const QString verb = JobVerb();
  ten1 &window = Theten1();
  window.Hide();
  JobRunning = 0;
  platform::DoEvents();
  JobRunning = 1;
  platform::Surface &page = NetPage();
  const int w = page.ScaleWidth(), h = page.ScaleHeight();
  page.Cls();
  NetBatchMode = 2;
  int sheetCount = 0;
  int outcome = 0;
  bool skipFirst = false;
  const uint8_t continuousBefore = ContinuousPrint;
  platform::ClearEscapeLatch();
  platform::PrinterObject &printer = platform::Printer();

  // The dry pass counts the sheets from the measured sizes; the user confirms the count.
  SetBusyState(11);
  SuppressRedraw = 1;
  sheetCount = static_cast<int>(PlanSheetsBySize(w, h, CommonNetScale).size());
  ShowGuide(SaveNetsToFile == 1 ? kGuideNetsToFile : kGuidePrintStart);
  int total = sheetCount;
  if (GiantPrintFactor != 0) {
    total = sheetCount * GiantPrintFactor;
    ShowGuide(kGuideGiantWarning);
  }
  const int reply = platform::MsgBox(QStringLiteral("最大で") + platform::NumText(total) +
                                         QStringLiteral("枚") + verb + QStringLiteral("します。"),
                                     platform::kYesNoCancel);
  if (reply == platform::kCancel) {
    outcome = 1;
  } else if (reply != platform::kYes) {
    if (Ask(QStringLiteral("１つとばして次の2枚目に進みますか？"),
            platform::kYesNo | platform::kQuestion)) {
      skipFirst = true;
      ContinuousPrint = 0;
    } else {
      outcome = 1;
    }
  }
  platform::DoEvents();

  if (outcome == 0) {
    SheetLayout layout(w, h, CommonNetScale, true, &page);
    layout.Refill();
    for (int sheet = 0; sheet < kMaxSheets; ++sheet) {
      layout.sheet = sheet;
      ProgressTotal = static_cast<int16_t>(sheetCount);
      ProgressDone = static_cast<int16_t>(sheet + 1);
      SetBusyState(11);
      SuppressRedraw = 1;
      const bool documentsPerThree = ContinuousPrint == 1 && SaveNetsToFile != 1;
      const int first = layout.Opening();
      if (first < 0) {
        if (documentsPerThree && !EndDocument())
          outcome = 2;
        if (outcome == 0 && sheetCount - sheet > 0)
          outcome = 100 + (sheetCount - sheet);
        break;
      }
      if (documentsPerThree && sheet >= 1) {
        if (sheet % 3 == 0) {
          if (!EndDocument()) {
            outcome = 2;
            break;
          }
        } else {
          printer.NewPage();
        }
      }
      layout.NewSheet();
      layout.LayOut(first);
      ShowGuide(kGuidePrinting);
      SetBusyState(11);
      bool skipped = sheet == 0 && skipFirst;
      if (ContinuousPrint == 0 && sheet > 0 && sheetCount > 1) {
        const SheetAnswer answer = AskBeforeSheet(sheet, sheetCount);
        if (answer == kStopJob) {
          outcome = 1;
          platform::DoEvents();
          break;
        }
        skipped = answer == kSkipSheet;
      }
      platform::DoEvents();
      int16_t r = 0;
      if (!skipped) {
        r = PrintNetPage();
        if (r == 0)
          ++PrintRunPagesSent;
        if (platform::EscapePressed())
          NetPrintAbort = 1;
      }
      if (ContinuousPrint == 0 && SaveNetsToFile != 1 && !skipped && r == 0 && !EndDocument())
        r = -1;
      platform::DoEvents();
      if (r != 0) {
        outcome = 2;
        break;
      }
      if (NetPrintAbort == 1) {
        NetPrintAbort = 0;
        if (Ask(verb + QStringLiteral("を中止しますか？"),
                platform::kYesNo | platform::kQuestion)) {
          printer.KillDoc();
          printer.EndDoc();
          outcome = 1;
          break;
        }
      }
      page.Cls();
    }
  }

  NetBatchMode = 0;
  platform::DoEvents();
  SetBusyState(0);
  JobRunning = 0;
  window.Hide();
  window.SetCaption(QStringLiteral("展開図"));
  window.SetWidth(SavedNetViewWidth);
  SuppressRedraw = 0;
  ProgressTotal = 0;
  ShowGuide(kGuideClear);
  if (outcome > 100)
    SetGuideLabel(QStringLiteral("　☆印刷に使う紙") + platform::NumText(sheetCount) +
                  QStringLiteral("枚を") + platform::NumText(sheetCount - (outcome - 100)) +
                  QStringLiteral("枚に節約できました..."));
  // Declining the PDF printer's file stops the job as the user's cancel.
  if ((SaveNetsToFile == 1 || platform::PrintOutputCancelled()) && outcome > 0 && outcome < 100)
    outcome = 1;
  if (outcome == 2)
    ShowGuide(kGuidePrinterFault);
  if (outcome == 1)
    ShowGuide(kGuideCancelled);
  if (skipFirst)
    ContinuousPrint = continuousBefore;
  DrawModelView();
  platform::DoEvents();
}
