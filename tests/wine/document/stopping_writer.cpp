// A write through the store that ends its own process at a chosen step, as
// a kill from outside would end it there:
//   wine_stopping_writer PATH PASSWORD STEP
// STEP: created, mid-write, flushed, read-back, replaced (none: no stop).
// The document gets one account more. Ended by a stop, the process exits
// with kStoppedExit.
#include "cli/companion_files.h"
#include "document/store/cipher.h"
#include "document/store/document_store.h"
#include "document/win32_file_operations.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kStoppedExit = 77;

enum class Stop { None, Created, MidWrite, Flushed, ReadBack, Replaced };

class StoppingFiles : public Win32FileOperations {
  public:
    explicit StoppingFiles(Stop stop) : stop_(stop) {}

    Handle CreateTemporary(const std::string& folder, std::string& path) override {
        temporary_ = Win32FileOperations::CreateTemporary(folder, path);
        if (stop_ == Stop::Created)
            End();
        return temporary_;
    }
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override {
        if (stop_ == Stop::MidWrite && file == temporary_ && size > 1) {
            Win32FileOperations::Write(file, from, size / 2, put);
            End();
        }
        return Win32FileOperations::Write(file, from, size, put);
    }
    bool Flush(Handle file) override {
        const bool flushed = Win32FileOperations::Flush(file);
        if (stop_ == Stop::Flushed && file == temporary_)
            End();
        return flushed;
    }
    bool Close(Handle file) override {
        if (stop_ == Stop::ReadBack && file == temporary_)
            End(); // read back and compared, not yet renamed
        return Win32FileOperations::Close(file);
    }
    bool Replace(const std::string& temporary, const std::string& target) override {
        const bool replaced = Win32FileOperations::Replace(temporary, target);
        if (stop_ == Stop::Replaced)
            End(); // before the attributes are put back
        return replaced;
    }

  private:
    static void End() { TerminateProcess(GetCurrentProcess(), kStoppedExit); }
    Stop stop_;
    Handle temporary_ = kNoHandle;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const std::string step = argv[3];
    const Stop stop = step == "created"     ? Stop::Created
                      : step == "mid-write" ? Stop::MidWrite
                      : step == "flushed"   ? Stop::Flushed
                      : step == "read-back" ? Stop::ReadBack
                      : step == "replaced"  ? Stop::Replaced
                                            : Stop::None;
    StoppingFiles files(stop);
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
    const WriteOutcome written = WriteDocumentFile(files, memory, request);
    return written.fault || written.changedOutside ? 4 : 0;
}
