// The account list of the main window, the four fields beside it, the timed
// display and the sort commands.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AccountRecord;
struct AppSettings;

// Empties the list, adds "No Selection" and every account name in table
// order in one batch, enables it, selects the document's SelectedIndex and
// empties the fields.
void RefillAccountList(HWND mainWindow, const AccountDocument& document);
// No document: the list emptied and disabled, the fields emptied.
void EmptyAccountList(HWND mainWindow);

// The record's texts into the four fields, or all of them emptied.
void ShowAccount(HWND mainWindow, const AccountRecord* record);

// The list's selected entry; 0 for "No Selection" or none.
int SelectedEntry(HWND mainWindow);

// HideTime 0 when Show is on, else now + TimeOut seconds.
void ArmHideTime(AccountDocument& document, const AppSettings& settings);
// The same against a given tick count.
void ArmHideTimeAt(AccountDocument& document, const AppSettings& settings, DWORD now);
// Whether a pending HideTime has passed at tickTime, across the counter's wrap.
bool HideTimePassed(DWORD tickTime, DWORD hideTime);

// The list's notification (control number in the low word of commandWord,
// code in the high word). Returns 1.
int AccountSelChange(HWND mainWindow, WPARAM commandWord, AccountDocument& document,
                     const AppSettings& settings);

// The display timer's tick: hides the shown account once its time has
// passed, unless the options always show it.
void HideAccountWhenDue(HWND mainWindow, AccountDocument& document, const AppSettings& settings,
                        DWORD tickTime);
// The same at once, whatever the options: "No Selection" and empty fields.
void HideShownAccount(HWND mainWindow, AccountDocument& document);

// Sorts the records by order 1 (account name), 2 (login name) or 3
// (password), rebuilds the list and shows nothing. Returns 1.
int SortAccounts(HWND mainWindow, AccountDocument& document, int order);
