// Moving the one document between memory and its file.
#pragma once
#include <windows.h>

#include <cstdint>

struct AccountDocument;
struct AppSettings;

// Asks for the access password, then reads the file named by FileName.
// Reports every failure itself; a failed read leaves the document that was
// open before exactly as it was.
int ReadDocument(HWND mainWindow, AccountDocument& document, const AppSettings& settings);

// The same after the prompt, with the digest of the password given.
int ReadDocumentWithDigest(HWND mainWindow, AccountDocument& document, const AppSettings& settings,
                           uint32_t digest);

// Writes the whole document to FileName with the digest its header holds.
// The file is replaced in one step only once the new content is on disk and
// read back intact, so a failure leaves it as it was. The records in memory
// are never enciphered. A write asked for while another runs (from the
// message loop of one of its boxes) is refused with a beep.
int WriteDocument(HWND mainWindow, AccountDocument& document);

// Copies the file to "Backup of <name>" beside it, when it exists and is not
// marked read-only.
void BackupDocument(const char* path);
