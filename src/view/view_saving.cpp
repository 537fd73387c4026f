// The model window's commands that save and copy the view.
#include "view/model_window.h"

// Saving the view as a picture comes with the view saving.
void Model::GSAVE_Click() {}
// Copying the view to the clipboard comes with the view saving.
void Model::PIC_CLIP_COPY_Click() {}
// The turning-model animation comes with the view saving.
void Model::Command13_Click() {}
