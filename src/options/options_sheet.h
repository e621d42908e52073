// The Options property sheet.
#pragma once
#include <windows.h>

struct AccountDocument;
struct SettingsRecord;

enum OptionsPage : int {
    kGeneralPage = 0,
    kPrintingPage = 1,
    kExplorerPage = 2,
    kVersionPage = 3,
    kSecurityPage = 4,
};

// Runs the sheet on one of its pages (0 for any number above the last), its
// pages editing a copy of the options. On OK the copy replaces the options, the tray icon, repaint,
// beep switch and document follow it, the shortcut requests are carried out and everything is
// saved; returns 1. Cancel changes nothing and returns 0.
int ShowOptions(HWND owner, AccountDocument& document, SettingsRecord& settings, int startPage);
