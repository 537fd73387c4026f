#include "nets/batch_nets.h"

#include <algorithm>

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "nets/net_page.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/unfold.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "ui/guide_line.h"
#include "ui/messages.h"

namespace {

constexpr int kFirstBoxWidth = 40, kFirstBoxHeight = 50;
constexpr int kBoxGrowX = 10, kBoxGrowY = 17;
constexpr int kMostBoxes = 11;

// Whether the box w x h at the page's corner is free: every third row and every second column of
// it white. The boxes grow from one corner on the same grid, so of each only the samples the one
// before (w0 x h0, found free) did not hold are read.
bool BoxIsFree(const platform::Surface &page, int w0, int h0, int w, int h) {
  for (int y = 0; y <= h; y += 3)
    for (int x = y <= h0 ? (w0 / 2 + 1) * 2 : 0; x <= w; x += 2)
      if (page.GetPixel(x, y) != platform::kWhite)
        return false;
  return true;
}

// Paints the net of `part` (measured last) plain, with its glue tabs, at scale 1 from the page's
// corner, and finds its caption spot.
void SearchCaptionSpot(int part) {
  platform::Surface &page = NetPage();
  const int slot = PartsTable(part, kPartSolid);
  CaptionSpotPass = 1;
  NetOrigin.X = static_cast<int16_t>(-PartNetExtents.MinX[part]);
  NetOrigin.Y = static_cast<int16_t>(-PartNetExtents.MinY[part]);
  page.Cls();
  UnfoldSolidNet(BatchLastFace, 0, static_cast<int16_t>(slot), 99);
  TabPass = 1;
  PrintPassA = PrintPassB = 0;
  UnfoldSolidNet(BatchLastFace, 2, static_cast<int16_t>(slot), static_cast<int16_t>(part));
  TabPass = 0;
  CaptionSpotPass = 0;
  const QPoint spot = FindCaptionSpot(page);
  PartCaptionSpot.X[part] = static_cast<int16_t>(spot.x());
  PartCaptionSpot.Y[part] = static_cast<int16_t>(spot.y());
}

} // namespace

QPoint FindCaptionSpot(const platform::Surface &page) {
  int w = kFirstBoxWidth, h = kFirstBoxHeight;
  int freeW = -1, freeH = -1; // the last box found free; none yet
  for (int box = 0; box < kMostBoxes; ++box) {
    if (!BoxIsFree(page, freeW, freeH, w, h))
      return box == 0 ? QPoint(0, 0) : QPoint(w - 13, h - 20);
    freeW = w;
    freeH = h;
    w += kBoxGrowX;
    h += kBoxGrowY;
  }
  return {w - 13, h - 20};
}

void PrepareAllNets() {
  // Only presses made while the nets are measured count towards stopping it.
  platform::ForgetEarlierEscape();
  ForgetTrialResults();
  NetBatchMode = 1;
  ShowGuide(kGuideWaiting);
  int total = 0;
  for (int p = 0; p < kModelParts; ++p) {
    PartNetExtents.MinX[p] = PartNetExtents.MinY[p] = 0;
    PartNetExtents.MaxX[p] = PartNetExtents.MaxY[p] = 0;
    if (PartsTable(p, kPartSolid) > 0)
      ++total;
  }
  ProgressTotal = static_cast<int16_t>(total);
  int done = 0;
  for (int p = 0; p < kModelParts; ++p) {
    if (PartsTable(p, kPartSolid) <= 0)
      continue;
    BatchKeepBusy = 198;
    ProgressDone = static_cast<int16_t>(++done);
    MakePartNet(static_cast<int16_t>(p));
    if (platform::EscapePressed()) {
      ++BatchAbortCount;
      if (BatchAbortCount > 1) {
        SetBusyState(100);
        BatchAbortCount = 1;
        NetBatchMode = 0;
        ProgressTotal = 0;
        return;
      }
    }
    if (UnfoldFailed == 1)
      break;
    PartCaptionSpot.X[p] = PartCaptionSpot.Y[p] = 0;
    if (JobRunning == 1)
      SearchCaptionSpot(p);
  }
  ProgressTotal = 0;
  SetBusyState(0);
  NetBatchMode = 0;
  int widest = -999, highest = -999;
  for (int p = 0; p < kModelParts; ++p) {
    PartNetExtents.MaxX[p] = static_cast<int16_t>(PartNetExtents.MaxX[p] - PartNetExtents.MinX[p]);
    PartNetExtents.MaxY[p] = static_cast<int16_t>(PartNetExtents.MaxY[p] - PartNetExtents.MinY[p]);
    PartNetExtents.MinX[p] = PartNetExtents.MinY[p] = 0;
    widest = std::max<int>(widest, PartNetExtents.MaxX[p]);
    highest = std::max<int>(highest, PartNetExtents.MaxY[p]);
  }
  const platform::Surface &page = NetPage();
  const double byWidth = page.ScaleWidth() / (widest + 1.0);
  const double byHeight = page.ScaleHeight() / (highest + 1.0);
  CommonNetScale = byWidth < byHeight ? byWidth : byHeight;
  ShowGuide(kGuideClear);
}
