// The Options property sheet.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;

enum OptionsPage : int { kGeneralPage = 0, kPrintingPage = 1, kExplorerPage = 2, kVersionPage = 3 };

// The copy of the settings the sheet's pages edit; overwritten at every
// opening.
extern AppSettings WorkingSettings;

// Runs the sheet on one of its pages (0 for any number above the last). On
// OK the edited copy replaces settings, the tray icon, repaint, beep switch
// and document follow it, the shortcut requests are carried out and
// everything is saved; returns 1. Cancel changes nothing and returns 0.
int ShowOptions(HWND owner, AccountDocument& document, AppSettings& settings, int startPage);
