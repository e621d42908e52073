// Brings the menu and the toolbar in line with the document, the settings
// and the account list's selection.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;

void UpdateMenus(HWND window, const AccountDocument& document, const AppSettings& settings);
