// The quick-preview window `Preview`, which the renderer draws into while PreviewTarget is 1.
#pragma once

bool PreviewWindowVisible();
void ShowPreviewWindow();
void HidePreviewWindow();
// Clears the window's picture.
void ClearPreviewPicture();
