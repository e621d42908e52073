// The one read of a document file, classic or protected, for the window and
// the companion alike. It shows nothing: it returns the fault, and the
// caller reports it once the file is closed again. A failed read changes
// nothing the caller holds.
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

// A classic document is keyed by the digest of its password; a protected
// one by a key that Argon2id derives from the password itself.
enum class DocumentKind { Classic, Protected };

struct ReadRequest {
    std::string path;
    // The digest of the password, for a caller that has only that (a
    // classic document); unused when the password is given.
    uint32_t digest = 0;
    bool readOnly = false;
    // The password (UTF-8 in normal form C, no terminating zero), and where
    // a protected document's key goes, to be kept for its next write: the
    // key of version 4.1, whatever version was read.
    const unsigned char* password = nullptr;
    size_t passwordLength = 0;
    ProtectedKey* key = nullptr;
    // A protected document opened with a key kept from an earlier read of
    // another copy of it, when its salt and parameters are the file's: no
    // password and no derivation. `key` is then left as it was.
    const ProtectedKey* openingKey = nullptr;
    // The code page of the texts and the password of a classic document
    // and of a protected one of version 4.0.
    TextCodec legacy = {};
};

struct ReadOutcome {
    StoreFault fault;
    // The file is a legacy one to be converted: the caller asks first, and
    // only on Yes reports `fault` (a failure after that point) or takes the
    // records over.
    bool legacy = false;
    DocumentKind kind = DocumentKind::Classic;
    // A classic document's header as read; a protected one's as it looks
    // in memory (header_in_memory.h).
    DocumentHeader header = {};
    // The header's RecordCount records as stored (a protected document's
    // already deciphered), in the staging area, which the caller releases.
    unsigned char* staging = nullptr;
    FileIdentity identity = {};
    // The code page the texts were read in: the legacy one for a classic
    // document and for 4.0, UTF-8 for 4.1.
    TextCodec texts;
    // The password holds a character the legacy code page cannot: no
    // classic or 4.0 document can match it there.
    bool passwordNotInCodePage = false;
    ProtectedHeader protectedHeader = {};
};

// Opens, checks and reads the whole file, in the reader's order: open,
// rewind, header, signature, password, record count, legacy, size, memory,
// records, close.
ReadOutcome ReadDocumentFile(FileOperations& files, WorkMemory& memory, const ReadRequest& request);

// Deciphers the staged records of a successful read into `records`, which
// has room for the header's RecordCount.
void DecodeStagedRecords(const ReadOutcome& read, AccountRecord* records);

// The digest a document of this kind keeps of a password given as UTF-8:
// of its bytes in the code page for a classic document (false when the
// code page cannot hold it), of the UTF-8 bytes themselves otherwise.
bool DigestInCodePage(const unsigned char* utf8, size_t length, const TextCodec& codec,
                      uint32_t& digest);
uint32_t Utf8PasswordDigest(const unsigned char* utf8, size_t length);
