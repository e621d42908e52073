// The File commands that the shell calls. Each reports its own failures and
// returns 1 on success, 0 otherwise. Those that may reach a file dialog
// (a save can turn into Save As) take the dialogs' remembered places.
#pragma once
#include <windows.h>

struct AccountDocument;
struct AppSettings;
class DocumentKey;
struct DialogPositions;

// Before a document is replaced or closed: 1 when the caller may go on
// (nothing to save, saved, or the changes dropped), 0 when it must stop.
// AutoSave saves without asking; a read-only document is never saved.
int SaveIfModified(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places);

enum class SaveAnswer { Yes, No, Cancel };
// The "File Modified" question; Escape and the close box answer Cancel.
SaveAnswer AskSaveChanges(HWND owner, const AccountDocument& document);

enum class ChangedOutsideAnswer { Merge, Overwrite, SaveAs, Cancel };
// Asked before a save when another program has changed or removed the file,
// Merge first and the default; Escape, the close box and a box that cannot
// be shown answer Cancel.
ChangedOutsideAnswer AskChangedOutside(HWND owner, const AccountDocument& document);

// Command 101: an empty document named New1, New2 ... in the folder of the
// last one, saved at once under a name and password the user gives. The key
// of the document before is wiped.
int NewDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                const AppSettings& settings, DialogPositions& places);
// Command 102. Cancel or a failed read keeps the open document as it was.
int OpenDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                 const AppSettings& settings, DialogPositions& places);
// Command 104. The path stays, as the last file used; the key is wiped.
int CloseDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                  DialogPositions& places);

// Command 110: writes a loaded, writable document; anything else is refused
// with a beep, whatever the menu offered.
int SaveDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                 DialogPositions& places);
// Command 111: a new name and always a new password; a protected document,
// or any while StrongProtection is on, is written protected under a key of
// the new password.
int SaveDocumentAs(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places);
// Command 130: a new password, written to the file at once, keyed as above.
int ChangeFilePassword(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                       DialogPositions& places);
// Command 280. Clearing the flag needs a file that is not write-protected.
int ToggleReadOnly(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places);
