// The safe write of a document file, for the window and the companion
// alike: backup, a temporary file beside the real file, write, flush, read
// back and compare, then one rename over the document, whose marks are
// kept. It shows nothing: it returns the fault, and a failed write leaves
// the file on disk as it was, and the caller's document too.
#pragma once
#include "document/account_document.h"
#include "document/store/file_identity.h"
#include "document/store/file_operations.h"
#include "document/store/protected_format.h"
#include "document/store/store_fault.h"
#include "document/store/text_encoding.h"
#include "document/store/work_memory.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct WriteRequest {
    std::string path;
    // The digest of the password: a classic document's key, and what the
    // header in memory names either kind by.
    uint32_t digest = 0;
    // The header the document was read with, whose bytes past its texts a
    // classic write keeps; zero for a new document.
    DocumentHeader previous = {};
    // When valid, the document is written protected with it, under a new
    // nonce from `random`.
    const ProtectedKey* key = nullptr;
    ProtectedRandomBytes random = nullptr;
    void* randomContext = nullptr;
    const AccountRecord* records = nullptr;
    uint32_t count = 0;
    // The code page a classic document's texts are written in.
    TextCodec classic = {};
    // When known, the file must be this one, bytes and entry, when the
    // write begins (under its lock, before the backup), and still this
    // entry just before it is replaced; otherwise nothing is written and
    // `changedOutside` is set.
    FileIdentity expected = {};
    // Compare the bytes too at that moment, not only the entry (for a writer
    // that cannot hold the file against others while it writes).
    bool compareContent = false;
    // Refused when the path exists (a new document of the companion).
    bool mustCreate = false;
    // A backup that was due and failed stops the write (the companion's
    // rule; the window goes on without one).
    bool requireBackup = false;
    // Stopped writers' temporaries are looked for beside the file first: a
    // writer that writes one file again and again looks once, then only
    // after a write that failed.
    bool sweepTemporaries = true;
};

struct WriteOutcome {
    StoreFault fault;
    bool changedOutside = false;
    FileIdentity identity = {}; // the written file's, after success; else what was found
    // After success, the header the document now has in memory: a classic
    // one as written, a protected one as header_in_memory.h has it.
    DocumentHeader header = {};
};

WriteOutcome WriteDocumentFile(FileOperations& files, WorkMemory& memory,
                               const WriteRequest& request);

// "Backup of <name>" beside the document, when it exists and is not marked
// read-only, through a temporary file and a rename; protected with the
// request's key when a classic document is about to become protected. The
// fault (BackupFailed, or out of memory) when one was due and not made.
// When the request expects a file, the bytes read for the backup are
// checked against it first: `changedOutside`, and nothing written, when
// another writer has changed it; `found` is what it was then.
StoreFault BackupDocumentFile(FileOperations& files, WorkMemory& memory,
                              const WriteRequest& request, bool& changedOutside,
                              FileIdentity& found);
std::string BackupPath(const std::string& path, const char* separators);

// The store's own temporary files left in `folder` by a writer that was
// stopped: a document's, or an export's, whose writer is gone. A running
// writer's, and files that do not look like a document's, stay.
void RemoveStaleTemporaries(FileOperations& files, const std::string& folder);
