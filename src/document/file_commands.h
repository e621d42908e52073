// The File commands that the shell calls.
#pragma once
#include <windows.h>

struct AccountDocument;

// Closes the open document. Stand-in until the file commands arrive: saves a
// modified, writable document when AutoSave is on, else asks Yes (save) or
// No (drop); returns 0, keeping the document open, only when the save fails.
int CloseDocument(HWND mainWindow, AccountDocument& document);

// Command 110: writes a loaded, writable document; anything else is refused
// with a beep, whatever the menu offered.
int SaveDocument(HWND mainWindow, AccountDocument& document);
