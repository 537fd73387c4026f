// The thickness, size and twist dialogs as the solid list reaches them.
#pragma once

// Fills the open thickness, twist and size dialogs with the values of the solid in `slot`.
void ReseedShapeDialogs(int slot);
