// The commands that act on the selected account: copy its password, visit
// its web site, add, edit and delete.
#pragma once
#include <windows.h>

#include <cstdint>

struct AccountDocument;
struct AccountForm;
struct AppSettings;

// A copied password is kept out of the clipboard history; with clearSeconds
// above 0 it is also cleared again after that many seconds
// (accounts/clipboard_clearing.h).
int CopyPassword(const AccountForm& form, const AccountDocument& document, uint32_t clearSeconds);
// Web sites beginning with "http://" or "https://" open unasked; anything
// else asks first.
int VisitAccountUrl(const AccountForm& form, const AccountDocument& document,
                    uint32_t clearSeconds);
int AddAccount(const AccountForm& form, AccountDocument& document, AppSettings& settings);
int EditSelectedAccount(const AccountForm& form, AccountDocument& document, AppSettings& settings);
int DeleteAccount(const AccountForm& form, AccountDocument& document);

// The UTF-8 text as CF_UNICODETEXT on the clipboard. Returns 1, or 0 after an error box.
int CopyTextToClipboard(HWND window, const char* text);
// Hands the address to the shell's default action; 0 after the beep when
// the shell refuses it.
int OpenWebSite(HWND window, const char* address);
