// A write through the store that stops its own process at a chosen step, as
// a kill or a signal from outside would stop it there; the native companion
// and the Windows build each give the platform's operations and the way to
// end. The document gets one account more.
#pragma once
#include "document/store/cipher.h"
#include "document/store/document_store.h"

#include <cstdio>
#include <cstring>
#include <string>

enum class WriterStop { None, Created, MidWrite, Flushed, ReadBack, Replaced };

// created, mid-write, flushed, read-back, replaced, of the document's
// temporary file; each with "backup-" before it, of the backup's, which is
// written first. Anything else: no stop.
inline bool StopsBackup(const std::string& step) {
    return step.rfind("backup-", 0) == 0;
}

inline WriterStop WriterStopNamed(std::string step) {
    if (StopsBackup(step))
        step.erase(0, 7);
    return step == "created"     ? WriterStop::Created
           : step == "mid-write" ? WriterStop::MidWrite
           : step == "flushed"   ? WriterStop::Flushed
           : step == "read-back" ? WriterStop::ReadBack
           : step == "replaced"  ? WriterStop::Replaced
                                 : WriterStop::None;
}

// `Files` are the platform's operations; `end` never returns.
template <class Files> class StoppingFiles : public Files {
  public:
    using Handle = FileOperations::Handle;
    // The document exists, so that its backup's temporary file comes first.
    StoppingFiles(WriterStop stop, bool backup, void (*end)())
        : stop_(stop), end_(end), index_(backup ? 0 : 1) {}

    Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                           std::string& path) override {
        const Handle made = Files::CreateTemporary(folder, kind, path);
        if (made_++ != index_)
            return made;
        temporary_ = made;
        if (stop_ == WriterStop::Created)
            end_();
        return temporary_;
    }
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override {
        if (stop_ == WriterStop::MidWrite && file == temporary_ && size > 1) {
            Files::Write(file, from, size / 2, put);
            end_();
        }
        return Files::Write(file, from, size, put);
    }
    bool Flush(Handle file) override {
        const bool flushed = Files::Flush(file);
        if (stop_ == WriterStop::Flushed && file == temporary_)
            end_();
        return flushed;
    }
    bool Replace(const std::string& temporary, const std::string& target) override {
        const bool ours = made_ == index_ + 1;
        if (ours && stop_ == WriterStop::ReadBack)
            end_(); // read back and compared, not yet renamed
        const bool replaced = Files::Replace(temporary, target);
        if (ours && stop_ == WriterStop::Replaced)
            end_(); // before the marks are put back
        return replaced;
    }

  private:
    WriterStop stop_;
    void (*end_)();
    Handle temporary_ = FileOperations::kNoHandle;
    int index_;
    int made_ = 0;
};

// Reads the document with this password and writes it back with one
// account more; 0 when written, 3 when unread, 4 when the write failed.
inline int WriteOneMore(FileOperations& files, WorkMemory& memory, const char* path,
                        const char* password) {
    ReadRequest asked;
    asked.path = path;
    asked.digest = PasswordDigest(password);
    const ReadOutcome read = ReadDocumentFile(files, memory, asked);
    if (read.fault)
        return 3;
    static AccountRecord records[kMaxRecords];
    DecodeStagedRecords(read, records);
    DocumentHeader header = read.header;
    const uint32_t count = header.recordCount;
    snprintf(records[count].accountName, sizeof records[count].accountName, "added %u", count);
    WriteRequest request;
    request.path = path;
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = records;
    request.count = count + 1;
    request.expected = read.identity;
    request.compareContent = true;
    const WriteOutcome written = WriteDocumentFile(files, memory, request);
    return written.fault || written.changedOutside ? 4 : 0;
}
