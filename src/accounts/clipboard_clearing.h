// A copied password does not stay on the clipboard: it is emptied a while
// after the copy, and when the document closes or the program ends, but only
// while it still holds that copy; someone else's later copy is never touched.
#pragma once
#include <windows.h>

#include <cstdint>

// Right after a password went onto the clipboard: with seconds above 0 the
// clipboard is emptied that many seconds later; 0 forgets any earlier copy.
void ClearClipboardLater(HWND window, uint32_t seconds);
// Empties the clipboard now if it still holds the password copied last with
// clearing on, and forgets it.
void ClearCopiedPasswordNow(HWND window);
