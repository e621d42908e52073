/*
 * Carries out whole-file reads and writes on top of a small set of platform primitives, defined
 * once for Windows and once for POSIX under the same names. The primitives report failure through
 * errno on both systems, and Failure turns that code into a FileFault and a message.
 * DocumentFile::Open must come before Replace, since Replace works on the path that Open stored.
 * Every write, be it a document, a backup or an export, goes through WriteSafely, and every read
 * goes through ReadAll, which WriteSafely also uses to check its own output.
 */
#include "cli/document_store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>

namespace {

#ifdef _WIN32
constexpr int kBinary = _O_BINARY;
// Used as a set of characters by find_last_of, so a path may mix both kinds of slash.
constexpr char kSeparators[] = "\\/";

// The program opens a document without sharing; these modes meet it.
int OpenDocumentFd(const std::string& path, bool forChange) {
    int fd = -1;
    _sopen_s(&fd, path.c_str(), _O_RDONLY | _O_BINARY, forChange ? _SH_DENYRW : _SH_DENYWR,
             _S_IREAD);
    return fd;
}

int CreateExclusive(const std::string& path, int) {
    int fd = -1;
    _sopen_s(&fd, path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW,
             _S_IREAD | _S_IWRITE);
    return fd;
}

int SyncFd(int fd) {
    return _commit(fd);
}

void SyncFolder(const std::string&) {} // MOVEFILE_WRITE_THROUGH covers it

bool MoveOver(const std::string& from, const std::string& to, bool replace) {
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExA(from.c_str(), to.c_str(), flags))
        return true;
    // Translated to errno because WriteSafely reads the reason from there. ERROR_ACCESS_DENIED,
    // for instance, becomes EACCES, which FaultOf then reports as Locked.
    DWORD code = GetLastError();
    errno = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS        ? EEXIST
            : code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ? EACCES
                                                                             : EIO;
    return false;
}

bool MarkedReadOnly(const struct stat& info) {
    return (info.st_mode & _S_IWRITE) == 0;
}
#else
constexpr int kBinary = 0;
constexpr char kSeparators[] = "/";

int OpenDocumentFd(const std::string& path, bool forChange) {
    // Each pass opens the path afresh, since a descriptor for a replaced file can never become one
    // for the new file. Three passes bound the wait when writers keep replacing it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        // LOCK_NB makes a held lock an immediate failure instead of a wait. The code is saved
        // because close may change errno, and EWOULDBLOCK becomes EBUSY, the one code for which
        // Failure says that another program has the file open.
        if (flock(fd, (forChange ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            int code = errno;
            close(fd);
            errno = code == EWOULDBLOCK ? EBUSY : code;
            return -1;
        }
        // A writer may have replaced the file between the open and the
        // lock: the lock must be on the file the path names now.
        struct stat held, named;
        // Device and inode together identify a file. If they differ, or the path is gone, the lock
        // is on a file nobody will open by this name again, so it is dropped and the loop tries
        // once more.
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        close(fd);
    }
    errno = EBUSY;
    return -1;
}

int CreateExclusive(const std::string& path, int mode) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // open takes the umask's bits away: a mode of 0664 under umask 022 would give 0644.
    if (fd >= 0)
        fchmod(fd, static_cast<mode_t>(mode)); // the target's own mode, whatever the umask
    return fd;
}

int SyncFd(int fd) {
    return fsync(fd);
}

// A rename is an entry in the folder, so the folder needs its own fsync to survive a power cut.
// Errors are ignored because the new file is already in place by then.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool MoveOver(const std::string& from, const std::string& to, bool replace) {
    if (replace)
        return rename(from.c_str(), to.c_str()) == 0;
    // link refuses an existing name, where rename would replace it.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    // After link the file has two names, and this drops the temporary one. The result is not
    // checked, since the target already exists in full.
    unlink(from.c_str());
    return true;
}

bool MarkedReadOnly(const struct stat& info) {
    // Read-only means that nobody has a write bit: 0444 counts, 0464 does not.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}
#endif

// Owns one descriptor and closes it on every way out of a scope. Copying is forbidden because two
// owners would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes early so that the caller can see an error, as a write may be reported as failed only
    // at close. The field is cleared first, so the destructor does not close the number again even
    // when this call fails.
    int Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

  private:
    int fd_;
};

// Access denied and busy share one fault, so the message text is what tells them apart. Codes not
// listed become Failed.
FileFault FaultOf(int code) {
    switch (code) {
    case ENOENT: return FileFault::NotFound;
    case EEXIST: return FileFault::Exists;
    case EACCES:
    case EPERM:
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return FileFault::Locked;
    default: return FileFault::Failed;
    }
}

// The code is passed by value, so errno is captured before building strings or running destructors
// can change it.
FileResult Failure(const std::string& path, const char* what, int code) {
    FileResult result;
    result.fault = FaultOf(code);
    if (result.fault == FileFault::Locked && code == EBUSY)
        result.message = path + ": locked: another program has it open";
    else
        result.message = path + ": " + what + ": " + strerror(code);
    return result;
}

FileResult Failure(const std::string& path, FileFault fault, const std::string& text) {
    FileResult result;
    result.fault = fault;
    result.message = path + ": " + text;
    return result;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        // The count is capped at 1 GiB because the Windows call takes an unsigned int and returns
        // an int. 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const auto put = ::write(fd, data, chunk);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message;
            // without it the loop would also never end.
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// Reads to the end; false on an error or past `limit` bytes (errno EFBIG).
// Straight into the buffer, sized from the file when it tells its size.
template <class Buffer> bool ReadAll(int fd, size_t limit, Buffer& into) {
    into.clear();
    // The starting size for input that reports no size, such as a pipe.
    size_t expected = 65536;
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        if (static_cast<unsigned long long>(info.st_size) > limit) {
            errno = EFBIG;
            return false;
        }
        // For a file of 1000 bytes the buffer is 1001: the first read fills 1000, the next has
        // room for one byte and returns 0, and the buffer never has to grow.
        expected = static_cast<size_t>(info.st_size) + 1; // one more to see the end
    }
    size_t filled = 0;
    into.resize(expected);
    for (;;) {
        if (filled == into.size()) {
            // A full buffer larger than the limit means that too much was read already. Checking
            // before doubling keeps the buffer from growing beyond twice the limit.
            if (into.size() > limit) {
                errno = EFBIG;
                return false;
            }
            into.resize(into.size() * 2);
        }
        const size_t room = into.size() - filled;
        const auto got = ::read(fd, &into[filled], room > (1u << 30) ? (1u << 30) : room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    // Catches what the check in the loop cannot: with a limit of 1000, a pipe of 5000 bytes ends
    // inside the first 65536-byte buffer without filling it.
    if (filled > limit) {
        errno = EFBIG;
        return false;
    }
    into.resize(filled);
    return true;
}

// Keeps the trailing separator, so a file name can be appended directly: "docs/a.dat" gives
// "docs/". A bare name gives ".", which callers that build paths turn back into an empty prefix.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh name beside the target that no other file has.
int CreateTemporary(const std::string& target, int mode, std::string& temporary) {
    // The counter separates names made within this process, the clock ticks those of different
    // processes.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    // For "docs/a.dat" the name comes out like "docs/.a.dat.123456-0.tmp". It must be in the
    // target's own folder, since a rename cannot cross file systems.
    const std::string prefix =
        (folder == "." ? std::string() : folder) + "." + FileNameOf(target) + ".";
    const auto ticks =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            prefix + std::to_string(ticks % 1000000u) + "-" + std::to_string(counter++) + ".tmp";
        int fd = CreateExclusive(temporary, mode);
        // Another name is tried only when this one is taken; any other error would meet the next
        // name too. After the last attempt errno is still EEXIST for the caller.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The one write path: temporary file, flush, read back and compare, then
// the temporary file takes the target's name.
FileResult WriteSafely(const std::string& path, const unsigned char* data, size_t size, int mode,
                       bool replace) {
    std::string temporary;
    int created = CreateTemporary(path, mode, temporary);
    if (created < 0)
        return Failure(path, "cannot create a temporary file beside it", errno);
    // Deletes the temporary file on every early return. It is declared before the Fd blocks, so
    // the file is closed before it is removed, which Windows requires.
    struct Remover {
        const std::string& path;
        bool keep = false;
        ~Remover() {
            if (!keep)
                ::remove(path.c_str());
        }
    } remover{temporary};
    {
        Fd file(created);
        if (!WriteAll(file.Get(), data, size))
            return Failure(path, "writing failed", errno);
        // Must precede the move: otherwise a crash could leave the target's name on a file whose
        // contents never reached the disk.
        if (SyncFd(file.Get()) != 0)
            return Failure(path, "flushing failed", errno);
        if (file.Close() != 0)
            return Failure(path, "closing failed", errno);
    }
    {
        Fd file(::open(temporary.c_str(), O_RDONLY | kBinary));
        SecretBytes readBack;
        // The limit of one byte more than was written lets a file that is one byte too long be
        // read and then fail the size comparison below.
        if (file.Get() < 0 || !ReadAll(file.Get(), size + 1, readBack))
            return Failure(path, "reading back failed", errno);
        // The size test keeps memcmp from being called for empty data, whose pointer may be null.
        if (readBack.size() != size || (size && memcmp(readBack.data(), data, size) != 0))
            return Failure(path, FileFault::Failed,
                           "the written file does not read back the same; nothing replaced");
    }
    if (!MoveOver(temporary, path, replace))
        return Failure(path, "replacing failed", errno);
    // The temporary name was given up by the move, so there is nothing left to delete.
    remover.keep = true;
    SyncFolder(FolderOf(path));
    return {};
}

} // namespace

std::string BackupPathFor(const std::string& path) {
    const std::string folder = FolderOf(path);
    return (folder == "." ? std::string() : folder) + "Backup of " + FileNameOf(path);
}

DocumentFile::~DocumentFile() {
    Close();
}

// Closing also gives up the lock. The field is reset so that a second call does nothing.
void DocumentFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

FileResult DocumentFile::Open(const std::string& path, bool forChange, SecretBytes& content) {
    Close();
    path_ = path;
    fd_ = OpenDocumentFd(path, forChange);
    if (fd_ < 0)
        return Failure(path, "cannot open", errno);
    struct stat info;
    // On POSIX a folder opens for reading without complaint, so it has to be recognised here to
    // get a clear message.
    if (fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode))
        return Failure(path, FileFault::Failed, "is a folder, not a document");
    // A document is at most its header and 1024 records of 1024 bytes; a
    // longer file is read as far as that and judged by its header.
    constexpr size_t kLargest = 256 + 1024 * 1024;
    // The limit is 64 times 1,048,832, that is 67,125,248 bytes; ReadAll fails on anything longer.
    // The descriptor stays open afterwards, so the lock lasts until Close.
    if (!ReadAll(fd_, 64 * kLargest, content))
        return Failure(path, "reading failed", errno);
    return {};
}

FileResult DocumentFile::Replace(const SecretBytes& previous, const SecretBytes& image) {
    struct stat info;
    // Looked up again by path, so a read-only mark set since Open is still honoured.
    if (stat(path_.c_str(), &info) != 0)
        return Failure(path_, "cannot examine", errno);
    if (MarkedReadOnly(info))
        return Failure(path_, FileFault::ReadOnly, "the file is marked read-only; not changed");
    // The permission bits are carried over to both the backup and the new document, because each
    // is a newly created file.
    const int mode = static_cast<int>(info.st_mode & 0777);
    // The backup must be complete before the document is touched. It replaces an earlier backup of
    // the same name, and its fault is passed on if it fails.
    FileResult backup =
        WriteSafely(BackupPathFor(path_), previous.data(), previous.size(), mode, true);
    if (!backup)
        return Failure(path_, backup.fault,
                       "no backup could be made (" + backup.message + "); not changed");
#ifdef _WIN32
    // Windows cannot replace a file that is still open, even by this process.
    Close();
#endif
    // On POSIX the lock is still held here, but it belongs to the old file; once this returns, the
    // path names a new one.
    return WriteSafely(path_, image.data(), image.size(), mode, true);
}

FileResult CreateDocument(const std::string& path, const SecretBytes& image) {
    struct stat info;
    // Refuses early, before anything is written. A file that appears after this check is still
    // refused, because the last argument below makes MoveOver fail on an existing name.
    if (stat(path.c_str(), &info) == 0)
        return Failure(path, FileFault::Exists, "already exists; not changed");
    return WriteSafely(path, image.data(), image.size(), 0600, false);
}

FileResult WriteExportFile(const std::string& path, const SecretString& text) {
    // The mode applies even over an existing export with wider permissions, since a new file takes
    // its name.
    return WriteSafely(path, reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0600,
                       true);
}

FileResult ReadInputFile(const std::string& path, size_t limit, SecretString& content) {
    Fd file(::open(path.c_str(), O_RDONLY | kBinary));
    if (file.Get() < 0)
        return Failure(path, "cannot open", errno);
    if (!ReadAll(file.Get(), limit, content)) {
        // The shift turns bytes into whole megabytes: 16,777,216 is shown as 16.
        if (errno == EFBIG)
            return Failure(path, FileFault::Failed,
                           "larger than " + std::to_string(limit >> 20) + " MB; not read");
        return Failure(path, "reading failed", errno);
    }
    return {};
}
