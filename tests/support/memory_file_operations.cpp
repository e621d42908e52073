/*
 * Keeps each file as a byte vector under its path, and each open handle as a path and a position.
 * Reads and writes look the bytes up by path at every call, so a handle sees whatever Replace or
 * Copy has since put there. A handle must still be open when used, since `at` throws on an unknown
 * one.
 */
#include "support/memory_file_operations.h"

#include <cstring>

// A missing file is an answer, not a failure: true, with `status` at its defaults.
bool MemoryFileOperations::Examine(const std::string& path, FileStatus& status) {
    status = FileStatus{};
    auto found = files.find(path);
    if (found == files.end())
        return true;
    status.exists = true;
    status.size = found->second.size();
    // Hashed from the path alone, so it stays the same when the content is replaced.
    status.index = std::hash<std::string>()(path);
    return true;
}

bool MemoryFileOperations::Identify(Handle file, FileStatus& status) {
    return Examine(open_.at(file).path, status);
}

FileOperations::Handle MemoryFileOperations::Open(const std::string& path, OpenMode) {
    if (!files.count(path)) {
        error_ = Code(StandardError::NotFound);
        return kNoHandle;
    }
    open_[next_] = {path, 0};
    return next_++;
}

bool MemoryFileOperations::Read(Handle file, void* into, uint32_t size, uint32_t& got) {
    Open_& open = open_.at(file);
    const std::vector<unsigned char>& bytes = files[open.path];
    // A position past the end leaves 0 instead of wrapping round. With 10 bytes, position 8 and
    // size 4, 2 are read.
    const uint64_t left = open.at < bytes.size() ? bytes.size() - open.at : 0;
    got = static_cast<uint32_t>(left < size ? left : size);
    if (got)
        memcpy(into, bytes.data() + open.at, got);
    open.at += got;
    return true;
}

bool MemoryFileOperations::Write(Handle file, const void* from, uint32_t size, uint32_t& put) {
    Open_& open = open_.at(file);
    std::vector<unsigned char>& bytes = files[open.path];
    // Grows but never cuts: 4 bytes written at 8 into 10 make 12. A gap left by Seek fills with
    // zeros.
    if (bytes.size() < open.at + size)
        bytes.resize(open.at + size);
    memcpy(bytes.data() + open.at, from, size);
    open.at += size;
    put = size;
    return true;
}

bool MemoryFileOperations::Seek(Handle file, uint64_t offset) {
    open_.at(file).at = offset;
    return true;
}

bool MemoryFileOperations::SetEnd(Handle file) {
    Open_& open = open_.at(file);
    files[open.path].resize(open.at);
    return true;
}

bool MemoryFileOperations::Close(Handle file) {
    open_.erase(file);
    return true;
}

FileOperations::Handle MemoryFileOperations::CreateTemporary(const std::string& folder,
                                                             TemporaryKind kind,
                                                             std::string& path) {
    path = folder + TemporaryName(kind, temporaries_++);
    // Makes the empty entry, without which Open would find nothing.
    files[path];
    return Open(path, OpenMode::ReadWrite);
}

bool MemoryFileOperations::Replace(const std::string& temporary, const std::string& target) {
    files[target] = std::move(files[temporary]);
    files.erase(temporary);
    return true;
}

FileOperations::Handle MemoryFileOperations::CreateLockFile(const std::string& path) {
    if (files.count(path)) {
        error_ = Code(StandardError::Exists);
        return kNoHandle;
    }
    files[path];
    return Open(path, OpenMode::ReadWrite);
}

bool MemoryFileOperations::Copy(const std::string& from, const std::string& to) {
    files[to] = files[from];
    return true;
}

bool MemoryFileOperations::Remove(const std::string& path) {
    return files.erase(path) != 0;
}
