// The store's file operations over files held in memory, for the native
// tests and the fuzz targets: the store's own read and write run on them
// exactly as on a disk, without one.
#pragma once
#include "document/store/file_operations.h"

#include <map>
#include <string>
#include <vector>

class MemoryFileOperations : public FileOperations {
  public:
    // Public so that a test can put files in place beforehand and inspect the bytes afterwards.
    std::map<std::string, std::vector<unsigned char>> files;

    uint32_t LastError() const override { return error_; }
    uint32_t Code(StandardError error) const override { return 100 + static_cast<int>(error); }
    bool Examine(const std::string& path, FileStatus& status) override;
    bool Identify(Handle file, FileStatus& status) override;
    Handle Open(const std::string& path, OpenMode mode) override;
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override;
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override;
    bool Seek(Handle file, uint64_t offset) override;
    bool SetEnd(Handle file) override;
    bool Flush(Handle) override { return true; }
    bool Close(Handle file) override;
    Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                           std::string& path) override;
    bool Replace(const std::string& temporary, const std::string& target) override;
    void KeepStatus(Handle, const std::string&, const FileStatus&) override {}
    void RestoreStatus(const std::string&, const FileStatus&) override {}
    bool Copy(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    std::string FinalPath(const std::string& path) override { return path; }
    void ListTemporaries(const std::string&, void (*)(const std::string&, void*), void*) override {}
    bool RemoveIfWriterGone(const std::string& path) override { return Remove(path); }
    // One writer at a time: a lock file is made, and never found standing.
    Handle CreateLockFile(const std::string& path) override;
    Handle OpenLockFile(const std::string& path) override {
        return Open(path, OpenMode::ReadWrite);
    }
    bool MarkLive(Handle) override { return true; }
    bool SameFile(Handle, const std::string&) override { return true; }
    std::string WriterName() override { return "process 1 on memory (tests)"; }
    void Pause(uint32_t) override {}
    const char* Separators() const override { return "/"; }

  private:
    // Holds the path, not the bytes, so an open handle does not follow a file that Replace moves.
    struct Open_ {
        std::string path;
        uint64_t at = 0;
    };
    std::map<Handle, Open_> open_;
    // Counts up and is not reused after Close, so a stale handle cannot reach a newer file.
    Handle next_ = 1;
    uint32_t error_ = 0;
    unsigned temporaries_ = 0;
};
