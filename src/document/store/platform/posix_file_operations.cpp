#include "document/store/platform/posix_file_operations.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace {

// The temporary file of the write under way, for the signal handler: a
// fixed buffer, since the handler may only make async-signal-safe calls.
char pendingTemporary[4096];

void Register(const std::string& path) {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    if (path.size() < sizeof pendingTemporary)
        memcpy(pendingTemporary, path.c_str(), path.size() + 1);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void Unregister(const std::string& path) {
    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    if (path == pendingTemporary)
        pendingTemporary[0] = '\0';
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void RemovePendingAndEnd(int signal) {
    if (pendingTemporary[0])
        unlink(pendingTemporary);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

int Fd(FileOperations::Handle file) {
    return static_cast<int>(file);
}

void TakeStat(const struct stat& info, FileStatus& status) {
    status.exists = true;
    status.directory = S_ISDIR(info.st_mode);
    status.special = !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    status.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    status.size = static_cast<uint64_t>(info.st_size);
    status.writeTime = static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
                       static_cast<uint64_t>(info.st_mtim.tv_nsec);
    status.volume = info.st_dev;
    status.index = info.st_ino;
    status.attributes = info.st_mode;
    status.owner = info.st_uid;
    status.group = info.st_gid;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

void RemoveTemporaryOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action = {};
        action.sa_handler = RemovePendingAndEnd;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool PosixFileOperations::Result(bool succeeded) {
    if (!succeeded)
        error_ = static_cast<uint32_t>(errno);
    return succeeded;
}

uint32_t PosixFileOperations::Code(StandardError error) const {
    switch (error) {
    case StandardError::EndOfFile: return ENODATA;
    case StandardError::DiskFull: return ENOSPC;
    case StandardError::AccessDenied: return EACCES;
    case StandardError::WriteFault: return EIO;
    case StandardError::NotFound: return ENOENT;
    case StandardError::Exists: return EEXIST;
    case StandardError::Busy: return EBUSY;
    }
    return EIO;
}

bool PosixFileOperations::Examine(const std::string& path, FileStatus& status) {
    status = FileStatus{};
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        return Result(false);
    }
    TakeStat(info, status);
    return true;
}

bool PosixFileOperations::Identify(Handle file, FileStatus& status) {
    status = FileStatus{};
    struct stat info;
    if (!Result(fstat(Fd(file), &info) == 0))
        return false;
    TakeStat(info, status);
    return true;
}

FileOperations::Handle PosixFileOperations::Open(const std::string& path, OpenMode mode) {
    if (mode == OpenMode::WriteThrough) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return Result(fd >= 0) ? fd : kNoHandle;
    }
    // Read only in every other mode: whether the file may be changed is its
    // marks' question, asked before the write, and the write replaces it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (!Result(fd >= 0))
        return kNoHandle;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error_ = EISDIR;
        return kNoHandle;
    }
    // Readers share; only the hold of a file about to be replaced excludes them.
    if (flock(fd, (mode == OpenMode::HoldExisting ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        error_ = errno == EWOULDBLOCK ? EBUSY : static_cast<uint32_t>(errno);
        close(fd);
        return kNoHandle;
    }
    return fd;
}

namespace {

// Moves the whole span with as many calls as the system wants, through an
// interrupted call; false, with errno, when one fails.
template <class Bytes, class Call>
bool MoveAll(int fd, Bytes* bytes, uint32_t size, uint32_t& done, Call call) {
    done = 0;
    while (done < size) {
        const ssize_t part = call(fd, bytes + done, size - done);
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0)
            return false;
        if (part == 0)
            break;
        done += static_cast<uint32_t>(part);
    }
    return true;
}

} // namespace

bool PosixFileOperations::Read(Handle file, void* into, uint32_t size, uint32_t& got) {
    return Result(MoveAll(Fd(file), static_cast<unsigned char*>(into), size, got, ::read));
}

bool PosixFileOperations::Write(Handle file, const void* from, uint32_t size, uint32_t& put) {
    return Result(MoveAll(Fd(file), static_cast<const unsigned char*>(from), size, put, ::write));
}

bool PosixFileOperations::Seek(Handle file, uint64_t offset) {
    return Result(lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) ==
                  static_cast<off_t>(offset));
}

bool PosixFileOperations::SetEnd(Handle file) {
    const off_t at = lseek(Fd(file), 0, SEEK_CUR);
    return Result(at >= 0 && ftruncate(Fd(file), at) == 0);
}

bool PosixFileOperations::Flush(Handle file) {
    return Result(fsync(Fd(file)) == 0);
}

bool PosixFileOperations::Close(Handle file) {
    return Result(close(Fd(file)) == 0);
}

namespace {

// Far past any content, so that it never stands in a reader's way.
constexpr off_t kMarkOffset = off_t(1) << 40;

// An open file description's own record lock: it conflicts with the
// wineserver's locks and with other descriptions in this process, and
// closing another descriptor of the file does not drop it.
bool MarkDescription(int fd) {
    struct flock mark = {};
    mark.l_type = F_WRLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = kMarkOffset;
    mark.l_len = 1;
#ifdef F_OFD_SETLK
    return fcntl(fd, F_OFD_SETLK, &mark) == 0;
#else
    return fcntl(fd, F_SETLK, &mark) == 0;
#endif
}

} // namespace

FileOperations::Handle PosixFileOperations::CreateTemporary(const std::string& folder,
                                                            TemporaryKind kind, std::string& path) {
    static std::minstd_rand names(static_cast<unsigned>(getpid()) ^
                                  static_cast<unsigned>(time(nullptr)));
    for (int attempt = 0; attempt < 64; ++attempt) {
        path = folder + TemporaryName(kind, static_cast<uint32_t>(names()) ^ (names() << 16));
        Register(path);
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Marked while its writer runs, so that another writer's
            // clean-up of stopped writes leaves it alone.
            MarkDescription(fd);
            return fd;
        }
        error_ = static_cast<uint32_t>(errno);
        Unregister(path);
        if (error_ != EEXIST)
            break;
    }
    path.clear();
    return kNoHandle;
}

bool PosixFileOperations::Replace(const std::string& temporary, const std::string& target) {
    if (!Result(rename(temporary.c_str(), target.c_str()) == 0))
        return false;
    Unregister(temporary);
    SyncFolder(FolderOf(target));
    return true;
}

void PosixFileOperations::KeepStatus(Handle temporary, const std::string&, const FileStatus& was) {
    // The owner first: a change of owner clears the set-id bits of the mode.
    const int fd = Fd(temporary);
    if (was.owner != geteuid() || was.group != getegid())
        if (fchown(fd, was.owner, was.group) != 0) {
        } // only the owner's own group or root may give it; the mode still follows
    fchmod(fd, static_cast<mode_t>(was.attributes & 07777));
}

bool PosixFileOperations::Copy(const std::string& from, const std::string& to) {
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (!Result(source >= 0))
        return false;
    struct stat info;
    bool copied = fstat(source, &info) == 0;
    // Never through a link planted under the backup's name.
    const int copy = copied
                         ? open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                                info.st_mode & 0777)
                         : -1;
    copied = copy >= 0;
    if (copied) {
        if (fchown(copy, info.st_uid, info.st_gid) != 0) {
        } // as for the document: the mode follows regardless
        fchmod(copy, info.st_mode & 07777);
        char block[65536];
        for (;;) {
            const ssize_t got = read(source, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                copied = got == 0;
                break;
            }
            uint32_t put = 0;
            if (!Write(copy, block, static_cast<uint32_t>(got), put) ||
                put != static_cast<uint32_t>(got)) {
                copied = false;
                break;
            }
        }
        copied = fsync(copy) == 0 && copied;
        copied = close(copy) == 0 && copied;
    }
    Result(copied);
    close(source);
    return copied;
}

bool PosixFileOperations::Remove(const std::string& path) {
    const bool removed = Result(unlink(path.c_str()) == 0);
    Unregister(path);
    return removed;
}

namespace {

// A link to nothing, followed link by link: the document is made where the
// link points, and the link stays a link. A loop gives the path back, whose
// open then fails.
std::string DanglingTarget(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link;
        if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return at;
        char target[4096];
        const ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return path;
        target[length] = '\0';
        const size_t slash = at.rfind('/');
        at = target[0] == '/' || slash == std::string::npos ? std::string(target)
                                                            : at.substr(0, slash + 1) + target;
    }
    return path;
}

} // namespace

std::string PosixFileOperations::FinalPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return DanglingTarget(path);
    std::string final(resolved);
    free(resolved);
    // Only a link changes what is replaced; any other path stays as given.
    struct stat link;
    return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? final : path;
}

void PosixFileOperations::ListTemporaries(const std::string& folder,
                                          void (*each)(const std::string& path, void* context),
                                          void* context) {
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory))
        if (IsTemporaryName(entry->d_name))
            each(folder + entry->d_name, context);
    closedir(directory);
}

bool PosixFileOperations::RemoveIfWriterGone(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool gone = MarkDescription(fd) && SameFile(fd, path);
    const bool removed = gone && unlink(path.c_str()) == 0;
    close(fd);
    return removed;
}

FileOperations::Handle PosixFileOperations::CreateLockFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (!Result(fd >= 0))
        return kNoHandle;
    MarkDescription(fd);
    return fd;
}

FileOperations::Handle PosixFileOperations::OpenLockFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    return Result(fd >= 0) ? fd : kNoHandle;
}

bool PosixFileOperations::MarkLive(Handle file) {
    if (MarkDescription(Fd(file)))
        return true;
    error_ = EBUSY;
    return false;
}

bool PosixFileOperations::SameFile(Handle file, const std::string& path) {
    struct stat open, named;
    return fstat(Fd(file), &open) == 0 && lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string PosixFileOperations::WriterName() {
    // The same for the whole run, and asked at every write.
    if (writerName_.empty())
        writerName_ = FindWriterName();
    return writerName_;
}

std::string PosixFileOperations::FindWriterName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::string name = length > 0 ? std::string(program, static_cast<size_t>(length)) : "";
    name = name.substr(name.find_last_of('/') + 1);
    return "process " + std::to_string(getpid()) + " on " + host + " (" +
           (name.empty() ? "cofferly-cli" : name) + ")";
}

void PosixFileOperations::Pause(uint32_t milliseconds) {
    struct timespec wait = {static_cast<time_t>(milliseconds / 1000),
                            static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
