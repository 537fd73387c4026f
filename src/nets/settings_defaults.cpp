#include "nets/settings_defaults.h"

// The recommended settings come with the settings window.
void ResetSettingsToDefaults() {}
