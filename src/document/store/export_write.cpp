#include "document/store/export_write.h"

#include "document/store/file_steps.h"
#include "document/store/safe_write.h"
#include "document/store/write_lock.h"
#include "document/store/write_transaction.h"

namespace {

// A device or a pipe is written in place: a file renamed over it would
// replace /dev/null or the pipe's name with a plain file of the text.
StoreFault WriteThroughSpecialFile(FileOperations& files, const std::string& path,
                                   const std::string& target, const unsigned char* bytes,
                                   size_t size) {
    OpenFile file(files, files.Open(target, OpenMode::WriteThrough));
    if (!file)
        return StoreFault::Of(StoreFailure::OpenFailed, path, files.LastError());
    const Transfer put = WriteExactly(files, file.get(), bytes, size);
    if (!put.complete)
        return StoreFault::Of(StoreFailure::HeaderWriteFailed, path, put.code);
    if (!file.Close())
        return StoreFault::Of(StoreFailure::CloseFailed, path, files.LastError());
    return {};
}

} // namespace

StoreFault WriteWholeFile(FileOperations& files, WorkMemory& memory, const std::string& path,
                          const unsigned char* bytes, size_t size) {
    const std::string target = files.FinalPath(path);
    FileStatus found;
    if (!files.Examine(target, found))
        found = FileStatus{};
    if (found.exists && found.special)
        return WriteThroughSpecialFile(files, path, target, bytes, size);
    if (found.exists && (found.readOnly || found.directory))
        return RefusedFault(files, path);
    WriteLock lock(files);
    if (StoreFault fault = lock.Take(path, target))
        return fault;
    OpenFile existing(files, FileOperations::kNoHandle);
    if (!HoldExisting(files, target, found, existing))
        return StoreFault::Of(StoreFailure::OpenFailed, path, files.LastError());
    const Image image{bytes, size, nullptr, 0, 1};
    const WritePlan plan{path, target, image, nullptr, false, false, true, TemporaryKind::Export};
    return WriteImageFile(files, memory, plan, found, existing).fault;
}
