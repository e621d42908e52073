// The document tells the window above it what changed, through the shell's
// events (ui/shell_events.h); the document code itself knows no window.
#pragma once
#include <windows.h>

struct AccountDocument;

enum class DocumentChange {
    Opened, // read: the list is refilled, then the title renewed
    Reset,  // new, not yet saved: "No Selection" alone in a disabled list
    Closed, // the list emptied and disabled, then the title renewed
    Saved,  // written or state changed: the list usable, the title renewed
};

// Tells the shell events the main window carries, if any.
void NotifyDocumentChanged(HWND mainWindow, const AccountDocument& document, DocumentChange change);
