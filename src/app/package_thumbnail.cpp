/*
 * Borrows the live model window for one drawing: it is resized, redrawn in another display mode
 * and copied, and the shared DisplayMode and the window's size and redraw are then put back.
 */
#include "app/package_thumbnail.h"

#include "app/choose_and_read.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "platform/forms.h"
#include "view/model_view.h"
#include "view/model_window.h"

namespace {
constexpr int kThumbnailWindowWidth = 3000; // twips
constexpr int kThumbnailExtraHeight = 150;  // twips below the view picture
constexpr int16_t kFacesWithPatterns = 2;
} // namespace

QImage DrawThumbnailPicture() {
  Model &window = TheModel();
  const int width = window.Width(), height = window.Height();
  window.SetWidth(kThumbnailWindowWidth);
  // Read after SetWidth, so the height follows whatever width the picture has by then.
  window.SetHeight(window.medit.Width() + kThumbnailExtraHeight);
  const int16_t mode = DisplayMode;
  DisplayMode = kFacesWithPatterns;
  ApplyEditModePen();
  DrawModelView();
  platform::DoEvents();
  const QImage picture = window.medit.ImageCopy();
  window.Move(window.Left(), window.Top(), width, height);
  platform::DoEvents();
  DisplayMode = mode;
  ApplyEditModePen();
  DrawModelView();
  return picture;
}
