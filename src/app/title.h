// The main window's title.
#pragma once
#include <windows.h>

struct AccountDocument;

// Formats string resource number with the arguments (at most 255
// characters) into the window's title; leaves the title alone and returns 0
// when the string cannot be had.
int SetTitle(HWND window, unsigned number, ...);
// "Cofferly" without a document, else "<name> - Cofferly"; the tray tip
// follows the title when the icon is there (taskTray).
void UpdateTitle(HWND window, const AccountDocument& document, int taskTray);
// A locked document: closed, but named in the title as if it were open.
void ShowLockedTitle(HWND window, const AccountDocument& document, int taskTray);
