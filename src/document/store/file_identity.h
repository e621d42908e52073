// What a document file was when it was last read or written, to tell
// whether someone else has changed it since. Plain data, zero when nothing
// is known, so that it can live in the zero-filled document.
#pragma once
#include <cstdint>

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
