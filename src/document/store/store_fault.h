// A failure of the document store: what failed, and the facts of it, for
// the caller to report in its own words once the read or write has ended.
// The window maps each kind to its message (document/document_file.cpp),
// the companion to its line and exit code (cli/companion_files.cpp); a new
// kind is one row here and one case in each.
#pragma once
#include "document/store/protected_format.h"
#include "document/store/record_codec.h"

#include <cstdint>
#include <string>

enum class StoreFailure {
    None,
    // Any file the store opens, reads or writes.
    OpenFailed,      // path, code
    Refused,         // path, code: marked read-only, a folder, or there when it must be new
    StatusFailed,    // path, code: the open file's size could not be told
    RewindFailed,    // path, code
    CloseFailed,     // path, code
    NoMemory,        // size: the work memory the file takes
    KeyNoMemory,     // size: the memory the key derivation takes
    CipherFailed,    // path
    UnknownCodePage, // path, codePage (and problem, when a write found it)
    // The reads.
    HeaderReadFailed,    // path, code
    HeaderCut,           // path, code: starts like a document, ends within its header
    NotADocument,        // path
    WrongPassword,       // path
    TooManyRecords,      // path, records
    LegacyReadOnly,      // path: an earlier release's document opened read-only
    FileTooShort,        // path, size, expected, records
    RecordReadFailed,    // path, record, code
    ProtectedReadFailed, // path, code: the rest of a protected document
    ProtectedDamaged,    // path, detail
    // The writes.
    TextNotClassic,    // path, problem, account, codePage
    TextTooLong,       // path, problem, account, codePage
    BackupFailed,      // path, backup, code
    TemporaryFailed,   // path, code: the temporary file could not be made
    HeaderWriteFailed, // path, code
    RecordWriteFailed, // path, record, code
    FlushFailed,       // path, code
    ReadBackFailed,    // path, code
    ReadBackDiffers,   // path, code
    ReplaceFailed,     // path, temporary, code
    Locked,            // path, writer: another writer's lock stood the whole wait
};

struct StoreFault {
    StoreFailure kind = StoreFailure::None;
    std::string path;      // the document as the caller named it
    uint32_t code = 0;     // the platform's code of the failed call
    uint64_t record = 0;   // the record (from 1) a transfer stopped in
    uint32_t records = 0;  // the records the header counts
    uint64_t size = 0;     // bytes: the file's, the memory's, or where the end goes
    uint64_t expected = 0; // bytes the header's records need
    ProtectedFault detail = ProtectedFault::None;
    uint32_t codePage = 0;
    std::string temporary; // the temporary file that was to replace the document
    std::string backup;    // the backup that could not be made
    std::string writer;    // who holds the lock: process, host, program
    // A text the write could not keep: its record and field, and the name
    // of that record's account.
    RecordProblem problem;
    std::string account;

    static StoreFault Of(StoreFailure kind, std::string path, uint32_t code = 0) {
        StoreFault fault;
        fault.kind = kind;
        fault.path = std::move(path);
        fault.code = code;
        return fault;
    }
    explicit operator bool() const { return kind != StoreFailure::None; }
};
