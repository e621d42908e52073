// Brings the menu and the toolbar in line with the document, the settings
// and the account list's selection.
#pragma once
#include <windows.h>

#include "app/menu_state.h"

struct AccountDocument;
struct AppSettings;

// What the command rules see now.
MenuSnapshot CurrentSnapshot(HWND window, const AccountDocument& document,
                             const AppSettings& settings);
// What UpdateMenus would apply now.
MenuStates CurrentMenuStates(HWND window, const AccountDocument& document,
                             const AppSettings& settings);
void UpdateMenus(HWND window, const AccountDocument& document, const AppSettings& settings);
