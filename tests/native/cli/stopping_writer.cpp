// A companion write that stops itself at a chosen step, as a kill or a
// signal from outside would stop it there:
//   stopping_writer PATH PASSWORD STEP SIGNAL
// STEP: created, mid-write, flushed, read-back, replaced (none: no stop); SIGNAL: a number
// (9 for SIGKILL). The document gets one account more.
#include "cli/posix_file_operations.h"
#include "cli/companion_files.h"
#include "document/store/cipher.h"
#include "document/store/document_store.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Stop { None, Created, MidWrite, Flushed, ReadBack, Replaced };

class StoppingFiles : public PosixFileOperations {
  public:
    StoppingFiles(Stop stop, int signal) : stop_(stop), signal_(signal) {}

    Handle CreateTemporary(const std::string& folder, std::string& path) override {
        temporary_ = PosixFileOperations::CreateTemporary(folder, path);
        if (stop_ == Stop::Created)
            End();
        return temporary_;
    }
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override {
        if (stop_ == Stop::MidWrite && file == temporary_ && size > 1) {
            PosixFileOperations::Write(file, from, size / 2, put);
            End();
        }
        return PosixFileOperations::Write(file, from, size, put);
    }
    bool Flush(Handle file) override {
        const bool flushed = PosixFileOperations::Flush(file);
        if (stop_ == Stop::Flushed && file == temporary_)
            End();
        return flushed;
    }
    bool Close(Handle file) override {
        if (stop_ == Stop::ReadBack && file == temporary_)
            End(); // read back and compared, not yet renamed
        return PosixFileOperations::Close(file);
    }
    bool Replace(const std::string& temporary, const std::string& target) override {
        const bool replaced = PosixFileOperations::Replace(temporary, target);
        if (stop_ == Stop::Replaced)
            End();
        return replaced;
    }

  private:
    void End() { raise(signal_); }
    Stop stop_;
    int signal_;
    Handle temporary_ = kNoHandle;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string step = argv[3];
    const Stop stop = step == "created"     ? Stop::Created
                      : step == "mid-write" ? Stop::MidWrite
                      : step == "flushed"   ? Stop::Flushed
                      : step == "read-back" ? Stop::ReadBack
                      : step == "replaced"  ? Stop::Replaced
                                            : Stop::None;
    RemoveTemporaryOnSignals();
    StoppingFiles files(stop, atoi(argv[4]));
    SecretWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {argv[1], PasswordDigest(argv[2])});
    if (read.fault)
        return 3;
    static AccountRecord records[MaxRecords];
    DecodeStagedRecords(read, records);
    DocumentHeader header = read.header;
    const uint32_t count = header.RecordCount;
    snprintf(records[count].AccountName, sizeof records[count].AccountName, "added %u", count);
    WriteRequest request;
    request.path = argv[1];
    request.header = &header;
    request.records = records;
    request.count = count + 1;
    request.expected = read.identity;
    request.compareContent = true;
    const WriteOutcome written = WriteDocumentFile(files, memory, request);
    return written.fault || written.changedOutside ? 4 : 0;
}
