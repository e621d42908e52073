// Moving the one document between memory and its file, through the store:
// the store reads or writes, and only once it has finished is a failure
// shown, so no box runs its message loop in the middle of a transaction.
#pragma once
#include "document/store/document_read.h"
#include "document/store/protected_format.h"
#include "document/store/text_encoding.h"
#include "win/handles.h"

#include <windows.h>

#include <cstdint>

struct AccountDocument;
struct AppSettings;
struct DialogPositions;
class DocumentKey;
class FileOperations;
class ProtectedKey;
struct StoreFault;
class TypedPassword;

// Asks for the access password, then reads the file named by fileName, a
// classic or a protected document. Reports every failure itself; a failed
// read leaves the document that was open before, and its key, exactly as
// they were.
int ReadDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                 const AppSettings& settings);

// The same after the prompt, with the digest of the password given and the
// password itself (a protected document opens only with it), which is
// wiped once the key is derived. A protected document's key is kept in
// `key`; so is a new one for a classic document while StrongProtection is
// on, so that its next save is protected and asks nothing.
int ReadDocumentWithDigest(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                           const AppSettings& settings, uint32_t digest,
                           TypedPassword* typed = nullptr);

// Writes the whole document to fileName: protected with `newKey` (a password
// just set, kept once written) or else the kept key, each time under a new
// nonce; classic with the digest its header holds when there is no key. A
// classic document while StrongProtection is on asks for its password once
// and is written protected. The file is replaced in one step only once the
// new content is on disk and read back intact, so a failure leaves it as it
// was. When another program has changed or removed the file since it was
// read or written, the user chooses first: overwrite it, save under another
// name (the save dialog at its place in places), or cancel.
int WriteDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                  DialogPositions& places, ProtectedKey* newKey = nullptr);

// Another copy of the open document (the file after another device wrote
// it, or a sync tool's conflict copy), read into secret memory.
struct OtherCopy {
    GlobalBlock block; // its records
    uint32_t count = 0;
    DocumentHeader header = {};
    DocumentKind kind = DocumentKind::Classic;
    uint32_t textCodePage = 0;
    FileIdentity identity = {};
    // Its password is not the document's: it was asked, and `header`
    // holds its digest.
    bool otherPassword = false;
    // The key to save under when the copy's password was asked and the
    // document is protected (or becomes so, the copy being protected).
    ProtectedKey key;
    const AccountRecord* Records() const {
        return reinterpret_cast<const AccountRecord*>(block.Bytes());
    }
};

enum class OtherCopyRead { Read, Refused, Cancelled };

// Reads the copy at `path` with the document's kept key or digest; when that
// does not open it, its password is asked (only when `ask`). A failure is
// shown when `report`; the document is never touched.
OtherCopyRead ReadOtherCopy(HWND owner, const AccountDocument& document, const DocumentKey& key,
                            const char* path, bool ask, bool report, OtherCopy& copy);

// The key of a password just set, with a new salt and the default key
// parameters, behind the wait cursor; the password is wiped afterwards. A
// failure is reported here (false).
bool DeriveNewDocumentKey(HWND owner, const AccountDocument& document, const DocumentKey& kept,
                          TypedPassword& typed, ProtectedKey& key);

// The code page of the document's texts when it is written classic, and
// the one that older documents are read in, with the system's converter.
TextCodec DocumentTextCodec(const AccountDocument& document);
TextCodec LegacyTextCodec(const AppSettings& settings);

// The error box of a store fault, titled with the product name.
int ShowStoreFault(HWND owner, const StoreFault& fault);

// The file operations of the document's reads and writes: the platform's,
// unless a test has put its own in (nullptr puts the platform's back).
FileOperations& DocumentFiles();
void SetDocumentFiles(FileOperations* files);
