/*
 * Gives the commands their platform layer, chosen at compile time for Windows or POSIX: file
 * operations, code pages, work memory for secrets, directory listing and renaming. It also turns
 * failures into words. A store fault goes to DescribeFault, which picks a kind and builds the
 * message, handing failed opens to OpenFault and refused texts to RefusedText. Input files run
 * through StreamInputFile in pieces, and ReadInputFile builds on it to collect a whole file.
 * System error codes are fetched right after the failing call, before cleanup can overwrite them.
 */
#include "cli/companion_files.h"

#include "cli/account_fields.h"
#include "cli/terminal_text.h"
#include "win/file_paths.h"

#include <memory>

#ifdef _WIN32
#include "document/win32_code_page_converter.h"
#include "document/store/platform/win32_file_operations.h"

#include <windows.h>
#else
#include "cli/posix_code_pages.h"
#include "document/store/platform/posix_file_operations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// One object for the whole process, built on the first call. Callers get a reference and must not
// delete it.
FileOperations& CompanionFiles() {
#ifdef _WIN32
    static Win32FileOperations files(kAnySeparator);
#else
    static PosixFileOperations files;
#endif
    return files;
}

// Like CompanionFiles, a single object made on first use. Each TextCodec from CompanionCodec
// carries its address, so it has to outlive them, which the static storage sees to.
CodePageConverter& CompanionCodePages() {
#ifdef _WIN32
    static Win32CodePageConverter codePages;
#else
    static IconvCodePages codePages;
#endif
    return codePages;
}

TextCodec CompanionCodec(uint32_t codePage) {
    return {codePage, &CompanionCodePages()};
}

// Tries the code page by converting one letter. Only the answer that the code page is unknown
// counts against it; another fault would still mean that a converter exists.
bool CodePageKnown(uint32_t codePage) {
    char probe[8];
    size_t written = 0;
    return CodePageToUtf8(CompanionCodec(codePage), "A", 1, probe, sizeof probe, written).fault !=
           TextFault::UnknownCodePage;
}

// Each use has one area of its own, so a second Take for the same use replaces the first block and
// its old pointer must not be used again. The block comes zeroed. Running out of memory gives null
// instead of an exception.
unsigned char* SecretWorkMemory::Take(WorkUse use, size_t size) {
    SecretBytes& area = areas_[static_cast<int>(use)];
    try {
        area.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return area.data();
}

// The temporary takes over the block and is destroyed at the end of the statement, which frees the
// memory at once. A clear() would keep the block allocated.
void SecretWorkMemory::Release(WorkUse use) {
    SecretBytes().swap(areas_[static_cast<int>(use)]);
}

std::string ErrorText(uint32_t code) {
#ifdef _WIN32
    char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    // System messages end in a full stop and a line break. They are cut so that the text can stand
    // inside a longer line: "Access is denied.\r\n" becomes "Access is denied". If nothing is
    // left, the number is given instead.
    while (length && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                      text[length - 1] == ' ' || text[length - 1] == '.'))
        --length;
    return length ? std::string(text, length) : "error " + std::to_string(code);
#else
    return strerror(static_cast<int>(code));
#endif
}

namespace {

// The words stand in parentheses in the message for a damaged protected document. A fault without
// a case of its own gets the general sentence about the length.
std::string ProtectedFaultText(ProtectedFault fault) {
    switch (fault) {
    case ProtectedFault::UnknownVersion: return "a version this program does not know";
    case ProtectedFault::UnknownKdf: return "a key derivation this program does not know";
    case ProtectedFault::UnknownCipher: return "a cipher this program does not know";
    case ProtectedFault::ParametersOutOfBounds: return "key parameters out of bounds";
    case ProtectedFault::BadPayloadLength: return "a payload length no document has";
    case ProtectedFault::RecordCountMismatch: return "its record count disagrees with its length";
    default: break;
    }
    return "its length does not match its header";
}

// Refused access counts as busy too, so when reading, a file closed by its permissions is also
// reported as Locked. OpenFault must therefore sort out the read-only case for writes before it
// asks here.
bool Busy(FileOperations& files, uint32_t code) {
#ifdef _WIN32
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED;
#else
    return code == EBUSY || code == EACCES || code == EPERM;
#endif
}

// A text that the write refused: the account and field, and why.
std::string RefusedText(const StoreFault& fault, const WrittenRecords& written) {
    const RecordProblem& problem = fault.problem;
    const AccountField field = problem.field;
    // Records count from 0 inside and from 1 for the user, so record 2 is called account 3.
    std::string where = "account " + std::to_string(problem.record + 1);
    // The name can be given only when the caller passed the records of the write. With the default
    // WrittenRecords the pointer is null and the number must do.
    if (written.records && problem.record < written.count)
        where +=
            " \"" +
            TerminalSafe(FieldText(written.records[problem.record], AccountField::AccountName)) +
            "\"";
    where += std::string(", ") + FieldName(field) + ": ";
    const uint32_t codePage = fault.codePage;
    // The store reports a text fault here, while DescribeFieldProblem words field faults. The
    // fault is translated and keeps its offset and code point, so the message can point at the
    // character. Whatever is not a character outside the code page becomes Malformed.
    if (fault.kind == StoreFailure::TextNotClassic) {
        const FieldRules classic{DocumentKind::Classic, CompanionCodec(codePage)};
        FieldProblem text;
        text.fault = problem.text.fault == TextFault::NotInCodePage ? FieldFault::NotInCodePage
                                                                    : FieldFault::Malformed;
        text.offset = problem.text.offset;
        text.codePoint = problem.text.codePoint;
        return where + DescribeFieldProblem(classic, field, text) +
               ", the only characters a classic document keeps";
    }
    const FieldRules rules{written.kind, CompanionCodec(codePage)};
    const char* kind = written.kind == DocumentKind::Classic ? "a classic" : "a protected";
    // The field is checked again under the rules of the written kind to get the details of the
    // excess. If the records are not at hand, or the check does not find the text too long, the
    // general sentence with the limit follows.
    if (written.records && problem.record < written.count) {
        const FieldProblem text =
            CheckField(rules, field, FieldText(written.records[problem.record], field));
        if (text.fault == FieldFault::TooLong)
            return where + DescribeFieldProblem(rules, field, text) + " in " + kind + " document";
    }
    return where + "too long for " + kind + " document, which holds " +
           LengthText(rules, FieldLimit(rules, field));
}

// A file that could not be opened, or made beside the document.
FaultReport OpenFault(FileOperations& files, const StoreFault& fault, bool writing,
                      const std::string& unchanged) {
    // The tests run from the most specific to the most general, and the first that fits decides
    // the kind and so how the command ends.
    const std::string& path = fault.path;
    const uint32_t code = fault.code;
    if (code == files.Code(StandardError::NotFound))
        return {FaultKind::NotFound, path + ": cannot open: " + ErrorText(code)};
    // Must come before Busy, which accepts refused access as well and would report the file as
    // locked. When only reading, the code falls through to that test.
    if (writing && code == files.Code(StandardError::AccessDenied))
        return {FaultKind::ReadOnly, path + ": the file is marked read-only; not changed"};
#ifndef _WIN32
    // Busy knows this code too; taken first, it gets plainer words than the system's own text.
    if (code == EBUSY)
        return {FaultKind::Locked, path + ": locked: another program has it open"};
#endif
    if (Busy(files, code))
        return {FaultKind::Locked, path + ": cannot open: " + ErrorText(code)};
    return {writing ? FaultKind::WriteFailed : FaultKind::Other,
            path + ": cannot open: " + ErrorText(code) + unchanged};
}

} // namespace

// Relies only on what the fault carries, not on the system's last error, so it may be called after
// other calls have been made. The caller passes in `written` the same records that the write was
// given, or a refused text cannot be named.
FaultReport DescribeFault(FileOperations& files, const StoreFault& fault, bool writing,
                          const WrittenRecords& written) {
    const std::string& path = fault.path;
    const std::string error = ErrorText(fault.code);
    // Empty for a read, so the cases can append it without asking which operation failed.
    const std::string unchanged = writing ? "; the document is unchanged" : "";
    const FaultKind failed = writing ? FaultKind::WriteFailed : FaultKind::Other;
    // There is no default, so a compiler that checks switches over enumerations can point out a
    // value without a case. The return after the switch takes such a value at run time.
    switch (fault.kind) {
    case StoreFailure::None: return {FaultKind::Other, path + ": failed"};
    // These three share one path, since a missing file, a read-only one or a locked one can be
    // behind each; the code in the fault tells them apart.
    case StoreFailure::OpenFailed:
    case StoreFailure::Refused:
    case StoreFailure::TemporaryFailed: return OpenFault(files, fault, writing, unchanged);
    case StoreFailure::StatusFailed:
        return {failed, path + ": reading the file's size failed: " + error + unchanged};
    case StoreFailure::RewindFailed:
        return {failed, path + ": seeking failed: " + error + unchanged};
    case StoreFailure::CloseFailed:
        return {failed, path + ": closing failed: " + error + unchanged};
    case StoreFailure::NoMemory:
    case StoreFailure::KeyNoMemory: return {FaultKind::Other, "out of memory" + unchanged};
    case StoreFailure::CipherFailed:
        return {failed, path + ": the cipher library failed" + unchanged};
    case StoreFailure::UnknownCodePage:
        return {FaultKind::Other, path + ": code page " + std::to_string(fault.codePage) +
                                      " is not one this system converts (--code-page)" + unchanged};
    case StoreFailure::HeaderReadFailed:
        return {FaultKind::Other, path + ": reading failed: " + error};
    case StoreFailure::HeaderCut:
        return {FaultKind::Damaged, path + ": not a Cofferly document (shorter than a header)"};
    case StoreFailure::NotADocument:
        return {FaultKind::Damaged, path + ": not a Cofferly document"};
    case StoreFailure::WrongPassword: return {FaultKind::WrongPassword, path + ": wrong password"};
    case StoreFailure::TooManyRecords:
        return {FaultKind::Damaged,
                path + ": damaged: the header counts " + std::to_string(fault.records) +
                    " records, a document holds at most " + std::to_string(kMaxRecords)};
    case StoreFailure::LegacyReadOnly:
        return {FaultKind::Other,
                path + ": an earlier release's document, which is converted only when written"};
    case StoreFailure::FileTooShort:
        return {FaultKind::Damaged, path + ": damaged: the file holds " +
                                        std::to_string(fault.size) + " bytes, its " +
                                        std::to_string(fault.records) + " records need " +
                                        std::to_string(fault.expected)};
    case StoreFailure::RecordReadFailed:
        return {FaultKind::Other,
                path + ": reading record " + std::to_string(fault.record) + " failed: " + error};
    case StoreFailure::ProtectedReadFailed:
        return {FaultKind::Other, path + ": reading failed: " + error};
    case StoreFailure::ProtectedDamaged:
        return {FaultKind::Damaged, path + ": damaged, or written by a newer version (" +
                                        ProtectedFaultText(fault.detail) + ")"};
    // The only cases that look into `written`, to name the account and to measure the text again.
    case StoreFailure::TextNotClassic:
    case StoreFailure::TextTooLong:
        return {FaultKind::Other, path + ": " + RefusedText(fault, written) + "; not changed"};
    case StoreFailure::BackupFailed:
        return {FaultKind::WriteFailed, path + ": no backup could be made (" + fault.backup + ": " +
                                            error + "); not changed"};
    case StoreFailure::HeaderWriteFailed:
    case StoreFailure::RecordWriteFailed:
        return {FaultKind::WriteFailed, path + ": writing failed: " + error + unchanged};
    case StoreFailure::FlushFailed:
        return {FaultKind::WriteFailed, path + ": flushing failed: " + error + unchanged};
    case StoreFailure::ReadBackFailed:
        return {FaultKind::WriteFailed, path + ": reading back failed: " + error + unchanged};
    case StoreFailure::ReadBackDiffers:
        return {FaultKind::WriteFailed,
                path + ": the written file does not read back the same; nothing replaced"};
    case StoreFailure::ReplaceFailed:
        return {FaultKind::WriteFailed, path + ": replacing failed: " + error + unchanged};
    case StoreFailure::Locked:
        return {FaultKind::Locked,
                path + ": locked: being written by " + TerminalSafe(fault.writer) + unchanged};
    }
    return {FaultKind::Other, path + ": failed"};
}

// An empty result means success, and `kind` has a meaning only when the result is not empty.
// `each` runs while the file is open and must not keep the view, because the next read fills the
// same buffer.
std::string StreamInputFile(FileOperations& files, const std::string& path, size_t limit,
                            PieceSink each, void* context, FaultKind& kind) {
    FileStatus status;
    // Only a file that is surely missing ends here. If the status cannot be read, Open is still
    // tried and its error is the one reported.
    if (files.Examine(path, status) && !status.exists) {
        kind = FaultKind::NotFound;
        return path + ": cannot open: " + ErrorText(files.Code(StandardError::NotFound));
    }
    const FileOperations::Handle file = files.Open(path, OpenMode::Read);
    kind = FaultKind::Other;
    if (file == FileOperations::kNoHandle)
        return path + ": cannot open: " + ErrorText(files.LastError());
    // One buffer of 64 KiB serves every read; it is a secret string because the input may hold
    // passwords.
    SecretString piece(65536, '\0');
    std::string failure;
    for (size_t total = 0;;) {
        uint32_t got = 0;
        if (!files.Read(file, &piece[0], static_cast<uint32_t>(piece.size()), got)) {
            failure = path + ": reading failed: " + ErrorText(files.LastError());
            break;
        }
        total += got;
        // Checked before the piece is handed on, so `each` never gets a byte past the limit. With
        // a limit of 1048576, a file of exactly that size passes and one byte more is refused as
        // larger than 1 MB. Earlier pieces may have been delivered by then.
        if (total > limit) {
            failure = path + ": larger than " + std::to_string(limit >> 20) + " MB; not read";
            break;
        }
        // Reading nothing is the end of the file, and a false from `each` is a wish to stop.
        // Neither is a failure, so the result stays empty.
        if (got == 0 || !each(std::string_view(piece.data(), got), context))
            break;
    }
    // Every way out of the loop passes here, so the file is closed once. The failure text is
    // already built, so closing cannot change the error it reports.
    files.Close(file);
    return failure;
}

std::string ReadInputFile(FileOperations& files, const std::string& path, size_t limit,
                          SecretString& content, FaultKind& kind) {
    content.clear();
    // The lambda captures nothing, which lets it become the plain function pointer that PieceSink
    // is; the target string travels through `context`.
    const PieceSink append = [](std::string_view piece, void* context) {
        static_cast<SecretString*>(context)->append(piece.data(), piece.size());
        return true;
    };
    std::string failure = StreamInputFile(files, path, limit, append, &content, kind);
    // A read can fail after some pieces were appended, so a partial text is dropped and the caller
    // sees all or nothing.
    if (!failure.empty())
        content.clear();
    return failure;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    // The star is appended directly, which is why the folder must end in a separator. An empty
    // folder gives "*", the current directory.
    const HANDLE first = FindFirstFileA((folder + "*").c_str(), &found);
    if (first == INVALID_HANDLE_VALUE)
        return names;
    struct CloseSearch {
        void operator()(HANDLE search) const { FindClose(search); }
    };
    // Taken over only after the check above: the invalid handle is not null, so the pointer would
    // try to close it.
    const std::unique_ptr<void, CloseSearch> search(first);
    // FindFirstFileA has already delivered an entry, so the body runs before the next one is
    // fetched.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search.get(), &found));
#else
    struct CloseDirectory {
        void operator()(DIR* directory) const { closedir(directory); }
    };
    // If opendir fails the pointer is null, and unique_ptr does not call its deleter on null.
    const std::unique_ptr<DIR, CloseDirectory> directory(
        opendir(folder.empty() ? "." : folder.c_str()));
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory.get())) {
        struct stat status;
        const std::string path = folder + entry->d_name;
        // stat follows links, so a link to a regular file is listed under the link's name.
        // Folders, dangling links and entries that vanished meanwhile are left out.
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            names.emplace_back(entry->d_name);
    }
#endif
    return names;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, uint32_t& error) {
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    error = GetLastError();
    return false;
#else
    // A link fails when `to` exists; a file system without links gets the
    // check and the rename, which a racing writer alone could defeat.
    if (link(from.c_str(), to.c_str()) == 0) {
        // For a moment the file has both names; removing the old one completes the move.
        if (unlink(from.c_str()) == 0)
            return true;
        // Saved first, because the next unlink may change errno. That unlink takes the new name
        // back, so the file is left under its old name alone.
        error = static_cast<uint32_t>(errno);
        unlink(to.c_str());
        return false;
    }
    // Only these codes, which say that a link is not possible here, lead to the second way.
    // Others, such as EEXIST when `to` is taken, are final.
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) {
        error = static_cast<uint32_t>(errno);
        return false;
    }
    struct stat status;
    // lstat sees a link itself, so even a dangling link at `to` counts as existing; rename would
    // replace it without a word.
    if (lstat(to.c_str(), &status) == 0) {
        error = EEXIST;
        return false;
    }
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = static_cast<uint32_t>(errno);
    return false;
#endif
}

std::string ComputerName() {
#ifdef _WIN32
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // Goes in as the room in the buffer and comes back as the length of the name without its
    // terminator.
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
#else
    char name[256] = {};
    // One byte is held back from a zeroed buffer, so the name is terminated even if the system
    // cuts it without a terminator.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    // The short name, as Windows gives it.
    std::string host(name);
    // "desk.local" becomes "desk". Without a dot, find gives npos and the whole name is kept.
    return host.substr(0, host.find('.'));
#endif
}
