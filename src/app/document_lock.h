// Locking the open document after a time without use, or with the session:
// the document is closed as Close closes it, its name stays in the title
// over an empty list, and the next use of the window asks for its password
// and opens the same file again.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;
class DocumentKey;
struct SettingsRecord;

enum : UINT { kUnlockDocumentMessage = WM_APP + 1 };

// At the window's creation and whenever the options change: the idle timer,
// the watch on the window's input and the session notification, each only
// while an option asks for it. Keys, clicks and the mouse moving over the
// program's windows are use. Once the idle time has passed, open dialogs of
// the program are cancelled, innermost first, and the document locks.
void FollowLockOptions(HWND window, const AppSettings& settings);
// At the window's end: everything FollowLockOptions started.
void StopDocumentLock(HWND window);

// WM_WTSSESSION_CHANGE. A lock asked for while a dialog is open waits until
// the window can be used again.
void OnSessionChange(HWND window, WPARAM event, AccountDocument& document, DocumentKey& key,
                     SettingsRecord& settings);
// Closes the document as Close does and keeps its name. Returns 1 when it is
// locked, 0 when nothing is open or the user kept it open (Cancel).
int LockDocument(HWND window, AccountDocument& document, DocumentKey& key,
                 SettingsRecord& settings);
bool DocumentLocked();
// The window used while locked: the access password, then the same file
// opened again. Cancel or a failed read leave it closed and end the lock.
// Returns 1 when the document is open again.
int UnlockDocument(HWND window, AccountDocument& document, DocumentKey& key,
                   const AppSettings& settings);

// The length of a minute of the idle timer, 60000 ms unless a test makes it
// shorter; the timer checks 60 times a minute.
void SetIdleLockMinute(DWORD milliseconds);
