// Document file operations that fail at a chosen step and byte, for the
// tests that prove every failed save leaves the document as it was.
#pragma once
#include "document/store/platform/win32_file_operations.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

enum class Step { None, Write, CreateTemporary, Flush, ReadShort, ReadDifferent, Replace, Backup };

struct Fault {
    Step step = Step::None;
    uint64_t atByte = 0; // Write: the bytes that reach the disk before it fills
    uint64_t written = 0;
};

// The platform's operations, but for the step of `fault`; the faults touch
// only the document's temporary file (not the backup's, written first
// through its own, nor the write lock).
class FailingFileOperations : public Win32FileOperations {
  public:
    Fault fault;
    Handle CreateLockFile(const std::string& path) override;
    Handle Open(const std::string& path, OpenMode mode) override;
    Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                           std::string& path) override;
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override;
    bool Flush(Handle file) override;
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override;
    bool Replace(const std::string& temporary, const std::string& target) override;

  private:
    bool Refuse(DWORD code);
    Handle temporary_ = kNoHandle;
    bool documentNext_ = false; // the next temporary is the document's, not its backup's
};

// The operations the failing tests put in, and their fault.
extern FailingFileOperations failingFiles;
extern Fault& fault;

// Boxes answered without showing them (Yes to a question, OK otherwise);
// the message numbers they carried, in order. Texts given as such (number 0)
// are left out.
struct BoxShown;
extern std::vector<unsigned> answeredMessages;
INT_PTR AnswerEveryBox(const BoxShown& box);

// Whether a temporary file of the write was left in the folder.
bool TemporaryFileLeft(const std::string& folderPattern);
