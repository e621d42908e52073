// Moving the one document between memory and its file, through the store:
// the store reads or writes, and only once it has finished is a failure
// shown, so no box runs its message loop in the middle of a transaction.
#pragma once
#include <windows.h>

#include <cstdint>

struct AccountDocument;
struct AppSettings;
struct DialogPositions;
class FileOperations;
struct StoreFault;

// Asks for the access password, then reads the file named by FileName.
// Reports every failure itself; a failed read leaves the document that was
// open before exactly as it was.
int ReadDocument(HWND mainWindow, AccountDocument& document, const AppSettings& settings);

// The same after the prompt, with the digest of the password given.
int ReadDocumentWithDigest(HWND mainWindow, AccountDocument& document, const AppSettings& settings,
                           uint32_t digest);

// Writes the whole document to FileName with the digest its header holds.
// The file is replaced in one step only once the new content is on disk and
// read back intact, so a failure leaves it as it was. When another program
// has changed or removed the file since it was read or written, the user
// chooses first: overwrite it, save under another name (the save dialog at
// its place in places), or cancel.
int WriteDocument(HWND mainWindow, AccountDocument& document, DialogPositions& places);

// The error box of a store fault, titled with the product name.
int ShowStoreFault(HWND owner, const StoreFault& fault);

// The file operations of the document's reads and writes: the platform's,
// unless a test has put its own in (nullptr puts the platform's back).
FileOperations& DocumentFiles();
void SetDocumentFiles(FileOperations* files);
