#include "nets/part_net_links.h"

#include <memory>

#include "nets/unfold_hooks.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture.h"

int16_t PatternSolid = 0;

PartNetLinks &NetLinks() {
  static PartNetLinks links;
  return links;
}

void LinkSetBusyState(int state) {
  if (NetLinks().SetBusyState) NetLinks().SetBusyState(state);
}
void LinkApplyEditModePen() {
  if (NetLinks().ApplyEditModePen) NetLinks().ApplyEditModePen();
}
int LinkPaperSavingOff() { return NetLinks().PaperSavingOff ? NetLinks().PaperSavingOff() : 0; }
int LinkNetGuideTextOff() { return NetLinks().NetGuideTextOff ? NetLinks().NetGuideTextOff() : 0; }
int LinkSmoothNets() { return NetLinks().SmoothNets ? NetLinks().SmoothNets() : 1; }
int LinkTwipsPerPixelY() {
  return NetLinks().TwipsPerPixelY ? NetLinks().TwipsPerPixelY() : platform::kTwipsPerPixel;
}
bool LinkEscapePressed() {
  return NetLinks().EscapePressed ? NetLinks().EscapePressed() : platform::EscapePressed();
}
void LinkLetEventsThrough() {
  if (NetLinks().LetEventsThrough)
    NetLinks().LetEventsThrough();
  else
    platform::DoEvents();
}
void LinkSetProgressTotal(int total) {
  if (NetLinks().SetProgressTotal) NetLinks().SetProgressTotal(total);
}
void LinkSetProgressDone(int done) {
  if (NetLinks().SetProgressDone) NetLinks().SetProgressDone(done);
}

namespace {

// The net window's first size: 3960 x 5745 twips less its frame, at 15 twips a
// pixel.
platform::Bitmap &BuiltInPage() {
  static platform::Bitmap page(264, 383);
  return page;
}

platform::Surface *g_page = nullptr;
platform::Surface *g_wrapped = nullptr;
std::unique_ptr<NetImageSurface> g_wrapper;

// The unfolder draws through a NetSurface; it gets one over the page's own
// image, so both draw on the same pixels.
void WrapPage(platform::Surface &page) {
  g_wrapper = std::make_unique<NetImageSurface>(&page.Image());
  platform::Surface *p = &page;
  g_wrapper->OnRefresh = [p] { p->Changed(); };
  g_wrapped = &page;
  SetNetPicture(g_wrapper.get());
}

}  // namespace

platform::Surface &NetPage() {
  platform::Surface &page = g_page ? *g_page : BuiltInPage();
  // Another picture may have been put in the unfolder's place meanwhile (or
  // taken back).
  auto *current = dynamic_cast<NetImageSurface *>(&NetPicture());
  if (g_wrapped != &page || !current || current->Image() != &page.Image()) WrapPage(page);
  return page;
}

void SetNetPage(platform::Surface *page) {
  g_page = page;
  NetPage();
}
