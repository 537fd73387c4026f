// The settings window's recommended settings.
#pragma once

// Puts the settings window back to the recommended settings.
void ResetSettingsToDefaults();
