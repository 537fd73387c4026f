// The settings window's values as the other windows set them.
#pragma once

// Sets the value (0 or 1) and the visibility of the horizon and shadow boxes (Check12, Check13)
// and takes their values into ShowHorizon and ShowShadow.
void SetHorizonShadowBoxes(int value, bool visible);
