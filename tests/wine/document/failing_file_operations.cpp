/*
 * Passes file calls on to Win32FileOperations but makes the step chosen in fault fail. The faults
 * are meant for the document's own temporary, not its backup's, so documentNext_ is armed by the
 * lock or by the hold on the document, and the next CreateTemporary uses it up and keeps the
 * handle in temporary_. Write, Flush and Read compare against that handle, while Replace goes by
 * the target's name.
 */
#include "wine/document/failing_file_operations.h"

#include "document/store/write_lock.h"
#include "wine/support/box_answers.h"

FailingFileOperations failingFiles;
// An alias of the member, so what a test sets here is what the calls below read.
Fault& fault = failingFiles.fault;

bool FailingFileOperations::Refuse(DWORD code) {
    error_ = code;
    return false;
}

// A document's write holds the document, when there is one, just before it
// makes its temporary; its backup's temporary comes before that hold. With
// no document there, the write makes no backup.
FileOperations::Handle FailingFileOperations::CreateLockFile(const std::string& path) {
    // Cutting off as many characters as LockPath adds leaves the document's path, which works only
    // while LockPath appends a fixed suffix.
    const std::string document = path.substr(0, path.size() - LockPath("").size());
    documentNext_ = GetFileAttributesA(document.c_str()) == INVALID_FILE_ATTRIBUTES;
    return Win32FileOperations::CreateLockFile(path);
}

FileOperations::Handle FailingFileOperations::Open(const std::string& path, OpenMode mode) {
    if (mode == OpenMode::HoldExisting)
        documentNext_ = true;
    return Win32FileOperations::Open(path, mode);
}

FileOperations::Handle FailingFileOperations::CreateTemporary(const std::string& folder,
                                                              TemporaryKind kind,
                                                              std::string& path) {
    if (!documentNext_) {
        // Forgetting the old handle keeps a backup's temporary free of faults even if Windows
        // reuses the handle's value.
        temporary_ = kNoHandle;
        return Win32FileOperations::CreateTemporary(folder, kind, path);
    }
    documentNext_ = false;
    if (fault.step == Step::CreateTemporary) {
        Refuse(ERROR_ACCESS_DENIED);
        path.clear();
        return kNoHandle;
    }
    temporary_ = Win32FileOperations::CreateTemporary(folder, kind, path);
    return temporary_;
}

bool FailingFileOperations::Write(Handle file, const void* from, uint32_t size, uint32_t& put) {
    if (file != temporary_)
        return Win32FileOperations::Write(file, from, size, put);
    // With atByte 10 and 8 bytes written, a write of 4 puts 2 and fails as disk full; the next one
    // puts 0. A write ending exactly at atByte succeeds. The count runs on across saves, so each
    // needs a fresh Fault.
    if (fault.step == Step::Write && fault.written + size > fault.atByte) {
        const auto part = static_cast<uint32_t>(fault.atByte - fault.written);
        put = 0;
        if (part)
            Win32FileOperations::Write(file, from, part, put);
        fault.written += put;
        return Refuse(ERROR_DISK_FULL);
    }
    const bool written = Win32FileOperations::Write(file, from, size, put);
    fault.written += put;
    return written;
}

bool FailingFileOperations::Flush(Handle file) {
    if (fault.step == Step::Flush && file == temporary_)
        return Refuse(ERROR_WRITE_FAULT);
    return Win32FileOperations::Flush(file);
}

bool FailingFileOperations::Read(Handle file, void* into, uint32_t size, uint32_t& got) {
    const bool read = Win32FileOperations::Read(file, into, size, got);
    // Spoils only data really read: an empty read is left alone, so got cannot wrap below 0.
    // ReadShort hides the last byte, ReadDifferent flips its lowest bit.
    if (read && file == temporary_ && got) {
        if (fault.step == Step::ReadShort)
            --got;
        if (fault.step == Step::ReadDifferent)
            static_cast<unsigned char*>(into)[got - 1] ^= 0x01;
    }
    return read;
}

bool FailingFileOperations::Replace(const std::string& temporary, const std::string& target) {
    // rfind from position 0 tests just the prefix, so "Backup of keys.cfy" fails under
    // Step::Backup and "keys.cfy" under Step::Replace.
    const bool backup = FileNameOf(target).rfind("Backup of ", 0) == 0;
    if (fault.step == (backup ? Step::Backup : Step::Replace))
        return Refuse(ERROR_ACCESS_DENIED);
    return Win32FileOperations::Replace(temporary, target);
}

std::vector<unsigned> answeredMessages;

INT_PTR AnswerEveryBox(const BoxShown& box) {
    if (box.number)
        answeredMessages.push_back(box.number);
    return box.buttons == 2 ? IDYES : 1;
}

// Whatever matches counts, so the pattern must not match the document itself. A search that fails
// for another reason, such as a missing folder, also gives false.
bool TemporaryFileLeft(const std::string& folderPattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folderPattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}
