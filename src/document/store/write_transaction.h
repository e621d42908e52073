// The safe-write transaction itself, which the document write and the
// export write share: inside the store only.
#pragma once
#include "document/store/file_identity.h"
#include "document/store/file_operations.h"
#include "document/store/safe_write.h"
#include "document/store/work_memory.h"

#include <cstddef>
#include <string>

// The bytes of one write: what comes first (the header), then the area of
// units (records) that a failure is counted in.
struct Image {
    const unsigned char* head;
    size_t headSize;
    const unsigned char* area;
    size_t areaSize;
    size_t unit;
};

struct WritePlan {
    const std::string& path;   // as the user knows it, for the faults
    const std::string& target; // the file itself, links followed
    Image image;
    const FileIdentity* expected;
    bool compareContent;
    bool mustCreate;
    // An export: owner-only whatever the file it replaces allowed.
    bool freshStatus;
    TemporaryKind kind = TemporaryKind::Document;
    // The marks the new file takes when not the held file's (a backup takes
    // its document's).
    const FileStatus* marks = nullptr;
    // Stopped writers' temporaries are looked for before the temporary is
    // made, when the writer asks: a backup goes beside its document, whose
    // write looks.
    bool sweepTemporaries = true;
    // The written file's identity, for the next write's check: a
    // document's only, a backup or an export is never checked.
    bool identifies = false;
};

class OpenFile;

// Held without sharing until it is replaced, so no other program has it
// open while it is written; readers are waited for a short while. False
// when that fails for another reason than the file being gone.
bool HoldExisting(FileOperations& files, const std::string& target, const FileStatus& found,
                  OpenFile& existing);

// The temporary file, its content written, flushed and read back, then
// renamed over the target, which `existing` holds when it is there. The
// caller holds the target's write lock.
WriteOutcome WriteImageFile(FileOperations& files, WorkMemory& memory, const WritePlan& plan,
                            const FileStatus& found, OpenFile& existing);
