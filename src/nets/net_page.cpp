#include "nets/net_page.h"

#include <memory>

#include "nets/net_surface.h"
#include "nets/ten1.h"
#include "platform/forms.h"
#include "platform/picture.h"

int16_t PatternSolid = 0;

namespace {

platform::Surface *g_page = nullptr;
std::unique_ptr<NetImageSurface> g_wrapper;

// Makes the unfolder draw on the page's own pixels.
void WrapPage(platform::Surface &page) {
  // The printers that draw a page as lines and text print what was drawn on it.
  if (!page.KeepsDrawing())
    page.KeepDrawing(true);
  g_wrapper = std::make_unique<NetImageSurface>(&page.Image());
  g_wrapper->ShowsOn(&page);
  SetNetPicture(g_wrapper.get());
}

} // namespace

platform::Surface &NetPage() {
  if (!g_page) {
    // The net window puts its page under the unfolder when it loads; when that was taken back
    // while the window stayed loaded, the page is put under it again.
    ten1 &window = Theten1();
    if (NetPicture().DrawsOn(BuiltInNetImage()))
      WrapPage(window.TP1);
    return window.TP1;
  }
  if (&NetPicture() != g_wrapper.get() || !NetPicture().DrawsOn(g_page->Image()))
    WrapPage(*g_page);
  return *g_page;
}

void SetNetPage(platform::Surface *page) {
  g_page = page;
  if (page) {
    NetPage();
  } else if (g_wrapper && &NetPicture() == g_wrapper.get()) {
    SetNetPicture(nullptr);
    g_wrapper.reset();
  }
}

void ShowNetWindow() {
  Theten1().Show();
  NetPage(); // loading the window puts its page under the unfolder
}

void HideNetWindow() {
  if (platform::IsLoaded<ten1>())
    Theten1().Hide();
}

void ResetNetWindowForSolid() {
  ten1 &w = Theten1();
  w.Command1.SetEnabled(false);
  w.Command2.SetEnabled(false);
  w.Command3.SetEnabled(false);
  w.Label1.SetCaption(QString());
}
