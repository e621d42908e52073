/*
 * Wraps the platform's file calls in a table that can be put in their place, with one chosen step
 * made to fail. Each wrapper compares the global fault with its own step, then either sets a
 * Windows error and reports failure or passes the call on. The read faults instead alter the
 * result of a read that succeeded. The rest answers message boxes without showing them and looks
 * for leftover files.
 */
#include "wine/document/failing_file_calls.h"

#include "ui/box_answer_hook.h"

Fault fault;

namespace {

const DocumentFileCalls& Real() {
    return PlatformFileCalls();
}

HANDLE FailingCreate(const char* path, DWORD access, DWORD disposition) {
    // Only a create with CREATE_ALWAYS is refused; opening a file with another disposition still
    // works under this fault.
    if (fault.step == Step::CreateTemporary && disposition == CREATE_ALWAYS) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return Real().create(path, access, disposition);
}

BOOL FailingWrite(HANDLE file, const void* bytes, DWORD size, DWORD* written) {
    // With atByte 100 and 80 bytes written, a write of 20 passes, but one of 50 puts 20 on disk
    // and then fails. The count runs on across files, and written must not start above atByte or
    // the subtraction wraps.
    if (fault.step == Step::Write && fault.written + size > fault.atByte) {
        DWORD part = static_cast<DWORD>(fault.atByte - fault.written);
        DWORD put = 0;
        if (part)
            Real().write(file, bytes, part, &put);
        fault.written += put;
        *written = put;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    BOOL ok = Real().write(file, bytes, size, written);
    fault.written += *written;
    return ok;
}

BOOL FailingFlush(HANDLE file) {
    if (fault.step == Step::Flush) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return Real().flush(file);
}

BOOL FailingRead(HANDLE file, void* bytes, DWORD size, DWORD* got) {
    BOOL ok = Real().read(file, bytes, size, got);
    // The read still reports success, so only a check of the byte count can notice. A read of zero
    // bytes is left alone, as the count would wrap.
    if (ok && fault.step == Step::ReadShort && *got)
        --*got;
    // Flips the lowest bit of the last byte while count and result stay good, so only comparing
    // contents reveals it.
    if (ok && fault.step == Step::ReadDifferent && *got)
        static_cast<unsigned char*>(bytes)[*got - 1] ^= 0x01;
    return ok;
}

BOOL FailingReplace(const char* replaced, const char* replacement) {
    if (fault.step == Step::Replace) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return Real().replace(replaced, replacement);
}

BOOL FailingMove(const char* from, const char* to) {
    // Shares the Replace step with FailingReplace, so a save cannot get round the fault by moving
    // the file instead.
    if (fault.step == Step::Replace) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return Real().move(from, to);
}

BOOL FailingCopy(const char* from, const char* to) {
    if (fault.step == Step::Backup) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return Real().copy(from, to);
}

BOOL Remove(const char* path) {
    return Real().remove(path);
}

} // namespace

const DocumentFileCalls kFailingCalls = {FailingCreate,  FailingWrite, FailingFlush, FailingRead,
                                         FailingReplace, FailingMove,  FailingCopy,  Remove};

std::vector<unsigned> answeredMessages;

INT_PTR AnswerEveryBox(const BoxShown& box) {
    if (box.number)
        answeredMessages.push_back(box.number);
    return box.buttons == 2 ? IDYES : 1;
}

bool TemporaryFileLeft(const std::string& folderPattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folderPattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // A search handle is released with FindClose, not CloseHandle.
    FindClose(search);
    return true;
}
