// The regional settings as the platform's profile section "Intl" holds them.
#pragma once
#include "print/regional_settings.h"

// Every value missing from the section keeps the default of a system
// without regional settings.
void ReadRegionalSettings(RegionalSettings& settings);
