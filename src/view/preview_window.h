// The quick-preview window `Preview`, which the renderer draws into while PreviewTarget is 1. The
// program keeps it hidden; commands hide or clear it.
#pragma once

#include "platform/forms.h"
#include "platform/picture_box.h"
#include "ui/window_calls.h" // ClearPreview

class Preview : public platform::Form {
public:
  Preview();
  platform::PictureBox Picture{this}; // the window's inside

  void Form_Load() override;
  void Form_Activate() override {}
};
Preview &ThePreview();

bool PreviewWindowVisible();
void ShowPreviewWindow();
void HidePreviewWindow();
// Clears the window's picture.
void ClearPreviewPicture();
