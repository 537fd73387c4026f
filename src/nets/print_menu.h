// The print menu window TMENU.
#pragma once

// Shows the print menu modally.
void ShowPrintMenu();
