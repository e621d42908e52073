// The commands that act on the selected account: copy its password, visit
// its web site, add, edit and delete.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;

int CopyPassword(HWND mainWindow, const AccountDocument& document);
int VisitAccountUrl(HWND mainWindow, const AccountDocument& document);
int AddAccount(HWND mainWindow, AccountDocument& document, AppSettings& settings);
int EditSelectedAccount(HWND mainWindow, AccountDocument& document, AppSettings& settings);
int DeleteAccount(HWND mainWindow, AccountDocument& document);

// The text as CF_TEXT on the clipboard. Returns 1, or 0 after an error box.
int CopyTextToClipboard(HWND window, const char* text);
// Hands the address to the shell's default action; 0 after the beep when
// the shell refuses it.
int OpenWebSite(HWND window, const char* address);
