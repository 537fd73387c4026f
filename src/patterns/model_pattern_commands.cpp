// The model window's pattern commands.
#include "view/model_window.h"

// Restyling like faces comes with the pattern windows.
void Model::M_BTN5_Click() {}
// The picture cut-out comes with the pattern windows.
void Model::Command12_Click() {}
// The palette comes with the pattern windows.
void Model::tex_Click(int) {}
