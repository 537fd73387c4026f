// What the thickness, size and twist dialogs share.
#pragma once

// Hides the three shape dialogs (their open marks are left to the caller).
void HideShapeDialogs();
