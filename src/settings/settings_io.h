// Loading and saving the options, the printer font and the window places.
#pragma once
#include "settings/app_settings.h"
#include "settings/printer_font.h"
#include "settings/settings_record.h"

// Fills the record from the store and hands Sounds to the boxes' beep
// switch. On a first run (no settings yet) the windows are centred and
// everything is saved at once. Returns 1.
int LoadSettings(SettingsRecord& settings);
// The one option a second start needs before it knows whether it runs:
// read alone, nothing else loaded and nothing saved.
int LoadOpenInRunningWindow();
// Renews the shell registration, then writes everything back. Returns 1.
int SaveSettings(const SettingsRecord& settings);

// "Top", "Left", "Width", "Height", "Show" of one window; loading pulls the
// place back onto the screen.
void LoadWindowPosition(const char* key, WindowPosition& position);
void SaveWindowPosition(const char* key, const WindowPosition& position);
// key nullptr or empty means "Options\PageSetup".
void LoadPageSetup(const char* key, PageSetup& setup);
void SavePageSetup(const char* key, const PageSetup& setup);
void LoadPrinterFont(PrinterFont& font);
void SavePrinterFont(const PrinterFont& font);

// Against the desktop rectangle taken at start-up.
void ClampToScreen(WindowPosition& position);
