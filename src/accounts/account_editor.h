// The account editor, dialog 2200: enters a new account or changes one.
#pragma once
#include <windows.h>

#include <cstdint>

struct AccountRecord;
struct AppSettings;

// What the fields take: a classic document's widths in characters, or a
// protected one's wider widths in bytes of UTF-8.
enum class EditorLimits { Classic, Protected };

// Edits a copy of record; only OK copies it back. Returns 1 after OK, 0
// when cancelled (record unchanged). The dialog opens at the settings'
// EditorDialog place, records its place there when it closes, and makes
// passwords of RandomSize characters.
int EditAccount(HWND mainWindow, AccountRecord& record, int adding, AppSettings& settings,
                EditorLimits limits = EditorLimits::Classic);

// Fills the editor's password field with a new random password of length
// characters, asking first when it holds one. Returns 1 when the field got
// a new password, else 0.
int RandomPassword(HWND dialog, uint32_t length);
