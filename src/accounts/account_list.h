// The account list of the main window, the four fields beside it, the timed
// display and the sort commands.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AccountRecord;
struct AppSettings;

// The main window and the controls of its form that show the document:
// found once, when the form is made, since under Wine every GetDlgItem asks
// the server for all of the window's children (0.04 ms a call).
struct AccountForm {
    HWND window = nullptr;
    HWND list = nullptr;
    HWND userName = nullptr;
    HWND password = nullptr;
    HWND webSite = nullptr;
    HWND comments = nullptr;
};

// Empties the list, adds "No Selection" and every account name in table
// order in one batch, enables it, selects the document's selectedIndex and
// empties the fields.
void RefillAccountList(const AccountForm& form, const AccountDocument& document);
// No document: the list emptied and disabled, the fields emptied.
void EmptyAccountList(const AccountForm& form);

// The record's texts into the four fields, or all of them emptied.
void ShowAccount(const AccountForm& form, const AccountRecord* record);

// The list's selected entry; 0 for "No Selection" or none.
int SelectedEntry(const AccountForm& form);

// hideTime 0 when show is on, else now + timeOut seconds.
void ArmHideTime(AccountDocument& document, const AppSettings& settings);
// The same against a given tick count.
void ArmHideTimeAt(AccountDocument& document, const AppSettings& settings, DWORD now);
// Whether a pending hideTime has passed at tickTime, across the counter's wrap.
bool HideTimePassed(DWORD tickTime, DWORD hideTime);

// The list's notification (control number in the low word of commandWord,
// code in the high word). Returns 1.
int AccountSelChange(const AccountForm& form, WPARAM commandWord, AccountDocument& document,
                     const AppSettings& settings);

// The display timer's tick: hides the shown account once its time has
// passed, unless the options always show it.
void HideAccountWhenDue(const AccountForm& form, AccountDocument& document,
                        const AppSettings& settings, DWORD tickTime);
// The same at once, whatever the options: "No Selection" and empty fields.
void HideShownAccount(const AccountForm& form, AccountDocument& document);

// Sorts the records by order 1 (account name), 2 (login name) or 3
// (password), rebuilds the list and shows nothing. Returns 1.
int SortAccounts(const AccountForm& form, AccountDocument& document, int order);
