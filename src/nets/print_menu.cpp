#include "nets/print_menu.h"

void ShowPrintMenu() {} // will show TMENU modally and return when it is closed
