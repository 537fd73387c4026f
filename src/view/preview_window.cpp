/*
 * Keeps one small picture window and the calls that show, hide and clear it. Hiding and clearing
 * do nothing while the window is not loaded, and the visibility check then answers false.
 */
#include "view/preview_window.h"

#include "core/shared_state.h"

Preview::Preview() {
  Move(0, 0, 3120, 3450);
  Picture.SetBorderStyle(0);
  Picture.Move(0, 0, 3000, 3000);
}

void Preview::Form_Load() {
  SetCaption(QStringLiteral("Preview"));
  SetBorderStyle(1);
  Picture.SetBackColor(platform::RGB(255, 255, 255));
}

Preview &ThePreview() { return platform::The<Preview>(); }

bool PreviewWindowVisible() { return platform::IsLoaded<Preview>() && ThePreview().Visible(); }

void ShowPreviewWindow() { ThePreview().Show(); }

void HidePreviewWindow() {
  if (platform::IsLoaded<Preview>())
    ThePreview().Hide();
}

void ClearPreviewPicture() {
  if (platform::IsLoaded<Preview>())
    ThePreview().Picture.Cls();
}

void ClearPreview() {
  // Display mode 2 without frame lines holds only during the clearing; ApplyEditModePen runs after
  // both changes.
  const int16_t mode = DisplayMode;
  const int16_t frameLines = FrameLinesOff;
  DisplayMode = 2;
  FrameLinesOff = 1;
  ApplyEditModePen();
  ClearPreviewPicture();
  PreviewTarget = 0;
  DisplayMode = mode;
  FrameLinesOff = frameLines;
  ApplyEditModePen();
  // A shown horizon overrides the frame-line value just restored.
  if (ShowHorizon != 0)
    FrameLinesOff = 1;
}
