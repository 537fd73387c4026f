// The model window's printing extras.
#include "view/model_window.h"

// Printing the view comes with the view printing.
void Model::hardcopy_Click() {}
// The sheet of eyes comes with the view printing.
void Model::EYE_PRINT_Click() {}
// The joint picture comes with the view printing.
void Model::join_pr_Click() {}
// The print menu entry comes with the view printing.
void Model::PR_MENU_Click() {}
