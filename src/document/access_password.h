// Asking for a document's access password. The password text never leaves
// the dialog: only its digest comes back.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int64_t kPasswordCancelled = -1;

// The digest of the text entered (0 for an empty entry), or
// kPasswordCancelled. Every 32-bit digest stays distinct from the cancel.
int64_t AskAccessPassword(HWND owner);
