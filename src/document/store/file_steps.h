// The steps every read and write of the store is made of: work memory and
// open files that release themselves, whole transfers, and a fault made
// of a kind and its facts. Inside the store only.
#pragma once
#include "document/store/file_identity.h"
#include "document/store/file_operations.h"
#include "document/store/protected_format.h"
#include "document/store/store_fault.h"
#include "document/store/work_memory.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The largest document file of either kind.
constexpr size_t kClassicWholeDocument =
    sizeof(DocumentHeader) + kMaxRecords * sizeof(ClassicAccountRecord);
constexpr size_t kWholeDocument = ProtectedDocumentSize(kMaxRecords) > kClassicWholeDocument
                                      ? ProtectedDocumentSize(kMaxRecords)
                                      : kClassicWholeDocument;

// An area of the work memory for one step, released when the step ends.
class Area {
  public:
    Area(WorkMemory& memory, WorkUse use, size_t size)
        : memory_(memory), use_(use), bytes_(size ? memory.Take(use, size) : nullptr) {}
    ~Area() {
        if (bytes_ && !kept_)
            memory_.Release(use_);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    unsigned char* Bytes() const { return bytes_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    unsigned char* Keep() {
        kept_ = true;
        return bytes_;
    }

  private:
    WorkMemory& memory_;
    WorkUse use_;
    unsigned char* bytes_;
    bool kept_ = false;
};

// An open file, closed when the step ends unless closed before.
class OpenFile {
  public:
    OpenFile(FileOperations& files, FileOperations::Handle handle)
        : files_(files), handle_(handle) {}
    ~OpenFile() {
        if (*this)
            files_.Close(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    explicit operator bool() const { return handle_ != FileOperations::kNoHandle; }
    FileOperations::Handle get() const { return handle_; }
    bool Close() {
        const FileOperations::Handle handle = handle_;
        handle_ = FileOperations::kNoHandle;
        return files_.Close(handle);
    }
    // The handle, no longer closed by this.
    FileOperations::Handle Release() {
        const FileOperations::Handle handle = handle_;
        handle_ = FileOperations::kNoHandle;
        return handle;
    }
    void Reset(FileOperations::Handle handle) {
        if (*this)
            files_.Close(handle_);
        handle_ = handle;
    }

  private:
    FileOperations& files_;
    FileOperations::Handle handle_;
};

// One read or write of a whole span: how far it got, and the code that
// stopped it (the call's own, or the end of the file or a full disk when
// the call moved fewer bytes than asked).
struct Transfer {
    size_t done = 0;
    uint32_t code = 0;
    bool complete = false;
};

Transfer ReadExactly(FileOperations& files, FileOperations::Handle file, void* into, size_t size);
Transfer WriteExactly(FileOperations& files, FileOperations::Handle file, const void* from,
                      size_t size);

// The record number (from 1) that a transfer stopped in.
inline uint64_t FailedRecord(size_t done, size_t recordSize) {
    return done / recordSize + 1;
}

// Adds what the identity's checksum covers from an open file, from where it
// stands, `done` bytes already counted: at most a whole document.
bool ChecksumRest(FileOperations& files, FileOperations::Handle file, size_t done, Checksum& sum);
// The same from the file's start.
bool ChecksumOpenFile(FileOperations& files, FileOperations::Handle file, uint64_t& checksum);

// Everything of the identity but the checksum.
void TakeEntry(const FileStatus& status, FileIdentity& identity);

// A file marked read-only, a folder, or one there that must be new.
inline StoreFault RefusedFault(FileOperations& files, const std::string& path) {
    return StoreFault::Of(StoreFailure::Refused, path, files.Code(StandardError::AccessDenied));
}
// Out of memory for `size` bytes.
StoreFault NoMemoryFault(StoreFailure kind, uint64_t size);
// A code page the platform does not know is refused before anything is
// read or written in it.
bool CodePageKnown(const TextCodec& codec);
