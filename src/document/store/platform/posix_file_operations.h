// The document store's file operations on POSIX, for the native companion.
// A document is held with flock against other companions only, which Wine
// processes never see; what both worlds see is the write lock file and the
// byte-range marks of running writers (POSIX record locks, which Wine's
// own byte-range locks become).
#pragma once
#include "document/store/file_operations.h"

class PosixFileOperations : public FileOperations {
  public:
    uint32_t LastError() const override { return error_; }
    uint32_t Code(StandardError error) const override;
    bool Examine(const std::string& path, FileStatus& status) override;
    bool Identify(Handle file, FileStatus& status) override;
    Handle Open(const std::string& path, OpenMode mode) override;
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override;
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override;
    bool Seek(Handle file, uint64_t offset) override;
    bool SetEnd(Handle file) override;
    bool Flush(Handle file) override;
    bool Close(Handle file) override;
    Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                           std::string& path) override;
    bool Replace(const std::string& temporary, const std::string& target) override;
    void KeepStatus(Handle temporary, const std::string& target, const FileStatus& was) override;
    void RestoreStatus(const std::string&, const FileStatus&) override {}
    bool Copy(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    std::string FinalPath(const std::string& path) override;
    void ListTemporaries(const std::string& folder,
                         void (*each)(const std::string& path, void* context),
                         void* context) override;
    bool RemoveIfWriterGone(const std::string& path) override;
    Handle CreateLockFile(const std::string& path) override;
    Handle OpenLockFile(const std::string& path) override;
    bool MarkLive(Handle file) override;
    bool SameFile(Handle file, const std::string& path) override;
    std::string WriterName() override;
    void Pause(uint32_t milliseconds) override;
    const char* Separators() const override { return "/"; }

  protected:
    bool Result(bool succeeded);
    uint32_t error_ = 0;

  private:
    std::string FindWriterName();
    std::string writerName_;
};

// SIGINT, SIGTERM and SIGHUP remove the temporary file of a write under way
// before the process ends as the signal would end it.
void RemoveTemporaryOnSignals();
