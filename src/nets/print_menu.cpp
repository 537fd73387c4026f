/*
 * Opens TMENU modally, so the caller waits until it closes.
 */
#include "nets/print_menu.h"

#include "nets/tmenu.h"

void ShowPrintMenu() { TheTMENU().Show(1); }
