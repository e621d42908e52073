// Everything the settings store keeps for the running program, in one record:
// the options and window places, the printer font and the dialogs' places.
#pragma once
#include "settings/app_settings.h"
#include "settings/printer_font.h"

struct SettingsRecord {
    AppSettings options;
    PrinterFont printerFont;
    DialogPositions dialogPositions;
};
