#include "document/store/write_lock.h"

#include "document/store/file_steps.h"

std::string LockPath(const std::string& target) {
    return target + ".cfylock";
}

namespace {

// What a lock file says of its writer, one line, printable only.
std::string WriterOf(FileOperations& files, FileOperations::Handle file) {
    char text[256];
    uint32_t got = 0;
    if (!files.Seek(file, 0) || !files.Read(file, text, sizeof text, got))
        got = 0;
    std::string writer;
    for (uint32_t i = 0; i < got && text[i] != '\n'; ++i)
        writer += static_cast<unsigned char>(text[i]) < 0x20 ? '?' : text[i];
    return writer.empty() ? "another writer" : writer;
}

// A lock just made is empty: only a taken-over one is rewritten, and cut
// after the new line, never to nothing first (ext4 writes a file cut to
// nothing out at its close, which under load costs milliseconds).
bool Sign(FileOperations& files, FileOperations::Handle file, bool made) {
    const std::string line = files.WriterName() + "\n";
    if (made)
        return WriteExactly(files, file, line.data(), line.size()).complete;
    return files.Seek(file, 0) && WriteExactly(files, file, line.data(), line.size()).complete &&
           files.SetEnd(file);
}

} // namespace

StoreFault WriteLock::Take(const std::string& path, const std::string& target) {
    lockPath_ = LockPath(target);
    std::string writer;
    for (uint32_t waited = 0, tries = 0;; ++tries) {
        file_ = files_.CreateLockFile(lockPath_);
        if (file_ != FileOperations::kNoHandle) {
            Sign(files_, file_, true);
            return {};
        }
        const uint32_t code = files_.LastError();
        if (code != files_.Code(StandardError::Exists))
            return StoreFault::Of(StoreFailure::TemporaryFailed, path, code);
        OpenFile other(files_, files_.OpenLockFile(lockPath_));
        if (!other) {
            // Removed by its writer in the meantime: made again at once.
            if (files_.LastError() == files_.Code(StandardError::NotFound) && tries < 1000)
                continue;
            return StoreFault::Of(StoreFailure::TemporaryFailed, path, files_.LastError());
        }
        // Its writer is gone: taken over in place, as long as the name
        // still leads to it (another writer may have removed it since).
        if (files_.MarkLive(other.get())) {
            if (files_.SameFile(other.get(), lockPath_) && Sign(files_, other.get(), false)) {
                file_ = other.Release();
                return {};
            }
            continue;
        }
        writer = WriterOf(files_, other.get());
        if (waited >= kLockWaitMilliseconds)
            break;
        other.Close();
        files_.Pause(kLockPollMilliseconds);
        waited += kLockPollMilliseconds;
    }
    StoreFault fault = StoreFault::Of(StoreFailure::Locked, path, files_.Code(StandardError::Busy));
    fault.writer = writer;
    return fault;
}

WriteLock::~WriteLock() {
    if (file_ == FileOperations::kNoHandle)
        return;
    // Removed while still marked, so that no writer waiting for it takes
    // over a name that already leads to the next writer's lock.
    files_.Remove(lockPath_);
    files_.Close(file_);
}
