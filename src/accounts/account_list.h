// The account list of the main window and the four fields beside it.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AccountRecord;

// Empties the list, adds "No Selection" and every account name in table
// order in one batch, enables it, selects the document's SelectedIndex and
// empties the fields.
void RefillAccountList(HWND mainWindow, const AccountDocument& document);
// No document: the list emptied and disabled, the fields emptied.
void EmptyAccountList(HWND mainWindow);

// The record's texts into the four fields, or all of them emptied.
void ShowAccount(HWND mainWindow, const AccountRecord* record);

// Display timer: hides the shown account once its time has passed.
void CALLBACK HideTimerProc(HWND window, UINT message, UINT_PTR timer, DWORD tickTime);
