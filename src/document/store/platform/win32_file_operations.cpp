#include "document/store/platform/win32_file_operations.h"

#include <windows.h>

#include <cstdio>

namespace {

HANDLE Native(FileOperations::Handle file) {
    return reinterpret_cast<HANDLE>(file);
}

FileOperations::Handle Ours(HANDLE file) {
    return file == INVALID_HANDLE_VALUE ? FileOperations::kNoHandle
                                        : reinterpret_cast<FileOperations::Handle>(file);
}

uint64_t Wide(DWORD high, DWORD low) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool Missing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// A handle this file opens for a moment, closed when it goes.
class ScopedFile {
  public:
    explicit ScopedFile(HANDLE handle) : handle_(handle) {}
    ~ScopedFile() {
        if (*this)
            CloseHandle(handle_);
    }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// A FindFirstFileA search, closed when it goes.
class ScopedSearch {
  public:
    ScopedSearch(const std::string& pattern, WIN32_FIND_DATAA& found)
        : handle_(FindFirstFileA(pattern.c_str(), &found)) {}
    ~ScopedSearch() {
        if (*this)
            FindClose(handle_);
    }
    ScopedSearch(const ScopedSearch&) = delete;
    ScopedSearch& operator=(const ScopedSearch&) = delete;
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// Opened with no access: enough to ask what a path is.
HANDLE OpenForQuery(const std::string& path) {
    return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

bool Win32FileOperations::Result(bool succeeded) {
    if (!succeeded)
        error_ = GetLastError();
    return succeeded;
}

uint32_t Win32FileOperations::Code(StandardError error) const {
    switch (error) {
    case StandardError::EndOfFile: return ERROR_HANDLE_EOF;
    case StandardError::DiskFull: return ERROR_DISK_FULL;
    case StandardError::AccessDenied: return ERROR_ACCESS_DENIED;
    case StandardError::WriteFault: return ERROR_WRITE_FAULT;
    case StandardError::NotFound: return ERROR_FILE_NOT_FOUND;
    case StandardError::Exists: return ERROR_FILE_EXISTS;
    case StandardError::Busy: return ERROR_SHARING_VIOLATION;
    }
    return ERROR_GEN_FAILURE;
}

// Attributes, size and last-write time only: GetFileInformationByHandle
// costs more than half a millisecond under Wine (it asks for the volume),
// and the checksum of the bytes tells a changed file without a file index.
bool Win32FileOperations::Examine(const std::string& path, FileStatus& status) {
    status = FileStatus{};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        status.exists = true;
        status.attributes = data.dwFileAttributes;
        status.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        status.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        status.size = Wide(data.nFileSizeHigh, data.nFileSizeLow);
        status.writeTime =
            Wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
        return true;
    }
    const DWORD code = GetLastError();
    if (Missing(code))
        return true;
    // A device or a pipe has no attributes of its own: opened with no
    // access, it says what it is.
    const ScopedFile file(OpenForQuery(path));
    if (!file || GetFileType(file.get()) == FILE_TYPE_DISK) {
        error_ = code;
        return false;
    }
    // NUL, CON, a named pipe: written in place, never replaced.
    status.exists = true;
    status.special = true;
    return true;
}

bool Win32FileOperations::Identify(Handle file, FileStatus& status) {
    status = FileStatus{};
    LARGE_INTEGER size;
    FILETIME written;
    if (!Result(GetFileSizeEx(Native(file), &size) != 0 &&
                GetFileTime(Native(file), nullptr, nullptr, &written) != 0))
        return false;
    status.exists = true;
    status.size = static_cast<uint64_t>(size.QuadPart);
    status.writeTime = Wide(written.dwHighDateTime, written.dwLowDateTime);
    return true;
}

FileOperations::Handle Win32FileOperations::Open(const std::string& path, OpenMode mode) {
    if (mode == OpenMode::WriteThrough) {
        HANDLE device = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        Result(device != INVALID_HANDLE_VALUE);
        return Ours(device);
    }
    const DWORD access = mode == OpenMode::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    // Readers share with readers (whose access may include writing, never
    // used); the hold of a file about to be replaced shares with no one.
    const DWORD share = mode == OpenMode::HoldExisting ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Result(file != INVALID_HANDLE_VALUE);
    return Ours(file);
}

bool Win32FileOperations::Read(Handle file, void* into, uint32_t size, uint32_t& got) {
    DWORD done = 0;
    const bool read = Result(ReadFile(Native(file), into, size, &done, nullptr) != 0);
    got = done;
    return read;
}

bool Win32FileOperations::Write(Handle file, const void* from, uint32_t size, uint32_t& put) {
    DWORD done = 0;
    const bool written = Result(WriteFile(Native(file), from, size, &done, nullptr) != 0);
    put = done;
    return written;
}

bool Win32FileOperations::Seek(Handle file, uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return Result(SetFilePointerEx(Native(file), to, nullptr, FILE_BEGIN) != 0);
}

bool Win32FileOperations::SetEnd(Handle file) {
    return Result(SetEndOfFile(Native(file)) != 0);
}

bool Win32FileOperations::Flush(Handle file) {
    return Result(FlushFileBuffers(Native(file)) != 0);
}

bool Win32FileOperations::Close(Handle file) {
    return Result(CloseHandle(Native(file)) != 0);
}

namespace {

// Far past any content: a byte-range lock is mandatory on Windows, and
// this one must never stand in a reader's way.
constexpr DWORD kMarkHigh = 0x100;

bool MarkHandle(HANDLE file) {
    OVERLAPPED at = {};
    at.OffsetHigh = kMarkHigh;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

// Another world's writer opens the store's own files to judge them, and
// the one that made a temporary renames it while it is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

FileOperations::Handle Win32FileOperations::CreateTemporary(const std::string& folder,
                                                            TemporaryKind kind, std::string& path) {
    static uint32_t counter = 0;
    const uint32_t seed = GetTickCount() * 2654435761u ^ GetCurrentProcessId() << 16;
    for (int attempt = 0; attempt < 64; ++attempt) {
        path = folder + TemporaryName(kind, seed + counter++ * 0x9E3779B9u);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            MarkHandle(file);
            return Ours(file);
        }
        error_ = GetLastError();
        if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS)
            break;
    }
    path.clear();
    return kNoHandle;
}

bool Win32FileOperations::Replace(const std::string& temporary, const std::string& target) {
    // One rename at the host; ReplaceFileA under Wine takes three steps and
    // leaves a moment without the document.
    return Result(MoveFileExA(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
}

void Win32FileOperations::RestoreStatus(const std::string& target, const FileStatus& was) {
    // The rename leaves the new file's attributes: the old ones come back,
    // where they differ (setting them costs a quarter of a millisecond).
    if (was.exists && GetFileAttributesA(target.c_str()) != was.attributes)
        SetFileAttributesA(target.c_str(), was.attributes);
}

bool Win32FileOperations::Copy(const std::string& from, const std::string& to) {
    return Result(CopyFileA(from.c_str(), to.c_str(), FALSE) != 0);
}

bool Win32FileOperations::Remove(const std::string& path) {
    return Result(DeleteFileA(path.c_str()) != 0);
}

namespace {

// The path of the file an open handle reaches, links followed (Wine
// resolves host links here); empty when it cannot be told.
std::string ResolvedPathOf(HANDLE file) {
    char final[MAX_PATH + 8];
    const DWORD length = GetFinalPathNameByHandleA(file, final, sizeof final,
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= sizeof final)
        return "";
    std::string resolved(final, length);
    if (resolved.compare(0, 4, "\\\\?\\") == 0)
        resolved.erase(0, 4);
    return resolved;
}

std::string ResolvedPath(const std::string& path) {
    const ScopedFile file(OpenForQuery(path));
    return file ? ResolvedPathOf(file.get()) : "";
}

} // namespace

std::string Win32FileOperations::FinalPath(const std::string& path) {
    const std::string resolved = ResolvedPath(path);
    // Only a link resolves to another name; a path that differs in case or
    // form alone stays as the user gave it.
    if (resolved.empty() || lstrcmpiA(resolved.c_str(), path.c_str()) == 0)
        return path;
    return resolved;
}

void Win32FileOperations::ListTemporaries(const std::string& folder,
                                          void (*each)(const std::string& path, void* context),
                                          void* context) {
    WIN32_FIND_DATAA found;
    const ScopedSearch search(folder + "~cfy*.tmp", found);
    if (!search)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            IsTemporaryName(found.cFileName))
            each(folder + found.cFileName, context);
    } while (FindNextFileA(search.get(), &found));
}

bool Win32FileOperations::RemoveIfWriterGone(const std::string& path) {
    // Under Wine, deleting a host link deletes the file it points to: a
    // temporary name that leads anywhere but to itself is not ours.
    std::string folder = FolderOf(path);
    if (folder.empty())
        folder = ".";
    else if (folder.size() > 1 && folder[folder.size() - 2] != ':')
        folder.pop_back(); // the folder itself, not what is inside it
    std::string inFolder = ResolvedPath(folder);
    const std::string resolved = ResolvedPath(path);
    if (!inFolder.empty() && inFolder.back() != '\\')
        inFolder += '\\';
    if (resolved.empty() || inFolder.empty() ||
        lstrcmpiA(resolved.c_str(), (inFolder + FileNameOf(path)).c_str()) != 0) {
        error_ = ERROR_ACCESS_DENIED;
        return false;
    }
    // A running writer's mark stands; one that is gone has left it free.
    const ScopedFile file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!Result(static_cast<bool>(file)))
        return false;
    if (!MarkHandle(file.get()) || !SameFile(Ours(file.get()), path)) {
        error_ = ERROR_SHARING_VIOLATION;
        return false;
    }
    return Result(DeleteFileA(path.c_str()) != 0);
}

FileOperations::Handle Win32FileOperations::CreateLockFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!Result(file != INVALID_HANDLE_VALUE)) {
        if (error_ == ERROR_ALREADY_EXISTS)
            error_ = ERROR_FILE_EXISTS;
        return kNoHandle;
    }
    MarkHandle(file);
    return Ours(file);
}

FileOperations::Handle Win32FileOperations::OpenLockFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Result(file != INVALID_HANDLE_VALUE);
    return Ours(file);
}

bool Win32FileOperations::MarkLive(Handle file) {
    if (MarkHandle(Native(file)))
        return true;
    error_ = ERROR_LOCK_VIOLATION;
    return false;
}

bool Win32FileOperations::SameFile(Handle file, const std::string& path) {
    const ScopedFile named(OpenForQuery(path));
    BY_HANDLE_FILE_INFORMATION open, there;
    return named && GetFileInformationByHandle(Native(file), &open) &&
           GetFileInformationByHandle(named.get(), &there) &&
           open.dwVolumeSerialNumber == there.dwVolumeSerialNumber &&
           open.nFileIndexHigh == there.nFileIndexHigh && open.nFileIndexLow == there.nFileIndexLow;
}

std::string Win32FileOperations::WriterName() {
    // The same for the whole run, and asked at every write.
    if (writerName_.empty())
        writerName_ = FindWriterName();
    return writerName_;
}

std::string Win32FileOperations::FindWriterName() {
    char host[256] = {};
    DWORD size = sizeof host;
    if (!GetComputerNameExA(ComputerNameDnsHostname, host, &size))
        host[0] = '\0';
    char program[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string name(program, length < MAX_PATH ? length : 0);
    name = name.substr(name.find_last_of("\\/") + 1);
    return "process " + std::to_string(GetCurrentProcessId()) + " on " + host + " (" +
           (name.empty() ? "cofferly" : name) + ")";
}

void Win32FileOperations::Pause(uint32_t milliseconds) {
    Sleep(milliseconds);
}
