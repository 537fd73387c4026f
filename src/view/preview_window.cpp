#include "view/preview_window.h"

bool PreviewWindowVisible() { return false; } // will tell whether the preview window is shown

void ShowPreviewWindow() {} // will show the preview window (modeless)

void HidePreviewWindow() {} // will hide the preview window

void ClearPreviewPicture() {} // will clear the preview window's picture
