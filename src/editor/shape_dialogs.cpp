#include "editor/shape_dialogs.h"

void ReseedShapeDialogs(int) {} // will write the solid's values into the open shape dialogs
