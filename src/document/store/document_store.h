// The one read and the one write of a document file, for the window and the
// companion alike. Neither shows anything: each returns the fault with its
// message number and arguments, and the caller reports it once the file is
// closed again. A failed read changes nothing the caller holds; a failed
// write leaves the file on disk as it was.
#pragma once
#include "document/account_document.h"
#include "document/store/file_identity.h"
#include "document/store/file_operations.h"
#include "document/store/protected_format.h"
#include "document/store/store_fault.h"
#include "document/store/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>

enum class DiskState { Unchanged, Changed, Unreadable };

// Compares the file at `path` with what it was; Unreadable when it exists
// but cannot be read now (another program holds it), which the write then
// reports itself. `now` gets what it is.
DiskState CompareWithDisk(FileOperations& files, const std::string& path, const FileIdentity& was,
                          FileIdentity& now);

// Memory for the read's staging and the write's image and read-back: the
// window keeps one area of each use for the whole run, the companion takes
// fresh wiped blocks. Every area is wiped when released.
enum class WorkUse { ReadStaging, WriteImage, WriteReadBack, Count };

class WorkMemory {
  public:
    virtual ~WorkMemory() = default;
    // `size` bytes, or nullptr when none can be had; kept until Release.
    virtual unsigned char* Take(WorkUse use, size_t size) = 0;
    virtual void Release(WorkUse use) = 0;
};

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
    // A protected document's header holds its RecordCount and the digest of
    // the password that opened it, so that both kinds look alike in memory.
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

struct WriteRequest {
    std::string path;
    // Built for the write of a classic document: the writer's fields are
    // stored over it, the digest is the caller's.
    DocumentHeader* header = nullptr;
    // When valid, the document is written protected with it, under a new
    // nonce from `random`.
    const ProtectedKey* key = nullptr;
    ProtectedRandomBytes random = nullptr;
    void* randomContext = nullptr;
    const AccountRecord* records = nullptr;
    uint32_t count = 0;
    // The code page a classic document's texts are written in.
    TextCodec classic = {};
    // When known, the file must still be this one just before it is
    // replaced; otherwise nothing is written and `changedOutside` is set.
    FileIdentity expected = {};
    // Compare the bytes too at that moment, not only the entry (for a writer
    // that cannot hold the file against others while it writes).
    bool compareContent = false;
    // Refused when the path exists (a new document of the companion).
    bool mustCreate = false;
    // A backup that was due and failed stops the write (the companion's
    // rule; the window goes on without one).
    bool requireBackup = false;
};

struct WriteOutcome {
    StoreFault fault;
    bool changedOutside = false;
    FileIdentity identity = {}; // the written file's, after success; else what was found
};

// Backup, temporary file beside the real file, write, flush, read back and
// compare, then one rename over the document, whose marks are kept.
WriteOutcome WriteDocumentFile(FileOperations& files, WorkMemory& memory,
                               const WriteRequest& request);

// Any other file the companion writes (an export): the same temporary file,
// flush, read back and rename, no backup.
StoreFault WriteWholeFile(FileOperations& files, WorkMemory& memory, const std::string& path,
                          const unsigned char* bytes, size_t size);

// "Backup of <name>" beside the document, when it exists and is not marked
// read-only; false when one was due and could not be made.
bool BackupDocumentFile(FileOperations& files, const std::string& path);
std::string BackupPath(const std::string& path, const char* separators);

// The store's own temporary files left beside `path` by a writer that was
// stopped; files that another writer holds, or that do not look like a
// document, stay.
void RemoveStaleTemporaries(FileOperations& files, const std::string& folder);

// The checksum of the identity: quick, not cryptographic.
class Checksum {
  public:
    Checksum();
    void Add(const unsigned char* bytes, size_t size);
    uint64_t Value() const;

  private:
    void Step(const unsigned char* block);
    uint64_t lane_[4];
    unsigned char block_[32] = {};
    size_t pending_ = 0;
    uint64_t total_ = 0;
};
