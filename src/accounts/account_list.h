// The account list of the main window and the four fields beside it.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AccountRecord;

// Empties the list, adds "No Selection" and every account name in table
// order in one batch, enables it, selects the document's SelectedIndex,
// empties the fields and refreshes the title.
void RefillAccountList(HWND mainWindow, const AccountDocument& document);

// The record's texts into the four fields, or all of them emptied.
void ShowAccount(HWND mainWindow, const AccountRecord* record);
