// The Options property sheet.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;

enum OptionsPage : int { kGeneralPage = 0, kPrintingPage = 1, kExplorerPage = 2 };

// Opens the sheet on one of its pages. Stand-in until the sheet arrives: shows
// nothing and reports a cancel.
int ShowOptions(HWND owner, AccountDocument& document, AppSettings& settings, int startPage);
