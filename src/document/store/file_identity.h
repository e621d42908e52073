// What a document file was when it was last read or written, to tell
// whether someone else has changed it since, and the checksum of its bytes
// that the identity keeps. The identity is plain data, zero when nothing
// is known, so that it can live in the zero-filled document.
#pragma once
#include "document/store/file_operations.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct FileIdentity {
    int32_t known; // 0: nothing was read or written yet
    int32_t exists;
    uint64_t size;
    uint64_t writeTime;
    uint64_t volume;
    uint64_t index;
    uint64_t checksum; // of the file's bytes, as far as a document goes
};

// Everything but the checksum agrees.
bool SameEntry(const FileIdentity& a, const FileIdentity& b);
bool SameFile(const FileIdentity& a, const FileIdentity& b);

enum class DiskState { Unchanged, Changed, Unreadable };

// Compares the file at `path` with what it was; Unreadable when it exists
// but cannot be read now (another program holds it), which the write then
// reports itself. `now` gets what it is.
DiskState CompareWithDisk(FileOperations& files, const std::string& path, const FileIdentity& was,
                          FileIdentity& now);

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
