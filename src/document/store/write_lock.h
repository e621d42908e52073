// The write lock beside a file the store replaces: a file made exclusively
// that names its writer, seen alike by the native and the Wine writer,
// whose own locks never see each other. Held from the backup to the rename,
// so that the check of the file and its replacement are one step for every
// writer. Inside the store only.
#pragma once
#include "document/store/file_operations.h"
#include "document/store/store_fault.h"

#include <string>

// How long a write waits for another writer, or for readers, before it
// says the file is locked.
constexpr uint32_t kLockWaitMilliseconds = 2000;
constexpr uint32_t kLockPollMilliseconds = 20;

std::string LockPath(const std::string& target);

class WriteLock {
  public:
    explicit WriteLock(FileOperations& files) : files_(files) {}
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Waits a short while for a running writer; a lock whose writer is gone
    // is taken over. The fault (Locked names the writer) when it is not had.
    StoreFault Take(const std::string& path, const std::string& target);

  private:
    FileOperations& files_;
    std::string lockPath_;
    FileOperations::Handle file_ = FileOperations::kNoHandle;
};
