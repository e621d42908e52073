// The account editor, dialog 2200: enters a new account or changes one.
#pragma once
#include <windows.h>

struct AccountRecord;

// Edits a copy of record; only OK copies it back. Returns 1 after OK, 0
// when cancelled (record unchanged).
int EditAccount(HWND mainWindow, AccountRecord& record, int adding);

// Fills the editor's password field with a new random password of
// RandomSize characters, asking first when it holds one. Returns 1 when the
// field got a new password, else 0.
int RandomPassword(HWND dialog);
