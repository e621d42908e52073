// The few file operations the document store needs, so that one read and one
// write serve the window and the companion alike: the program and the
// Windows companion run them on Win32, the native companion on POSIX, and a
// test can make any of them fail at a chosen point.
#pragma once
#include <cstdint>
#include <string>

// What the store knows of a file, and what it must find unchanged before it
// writes over it. Times and ids are in the platform's own units.
struct FileStatus {
    bool exists = false;
    bool readOnly = false; // marked read-only (no write permission at all)
    bool directory = false;
    bool special = false; // neither a regular file nor a folder: a device, pipe or socket
    uint64_t size = 0;
    uint64_t writeTime = 0;
    uint64_t volume = 0;     // device or volume serial
    uint64_t index = 0;      // inode or file index
    uint32_t attributes = 0; // Win32 attributes, or the POSIX mode
    uint32_t owner = 0;
    uint32_t group = 0;
};

// Codes the store itself gives a failure, in the platform's numbering.
enum class StandardError { EndOfFile, DiskFull, AccessDenied, WriteFault, NotFound, Exists, Busy };

// What a temporary file of the store holds: a document's next content (or
// its backup's), or an export's plain text.
enum class TemporaryKind { Document, Export };

enum class OpenMode {
    Read,         // reading, shared with other readers, no writer
    ReadWrite,    // the read of a document that may be written: shared with other readers
    HoldExisting, // the document about to be replaced, held without sharing
    WriteThrough, // writing an existing special file in place, neither created nor cut
};

class FileOperations {
  public:
    using Handle = intptr_t;
    static constexpr Handle kNoHandle = -1;

    virtual ~FileOperations() = default;

    // The platform's code of the last failed call.
    virtual uint32_t LastError() const = 0;
    virtual uint32_t Code(StandardError error) const = 0;

    // True with `exists` false when the path names nothing.
    virtual bool Examine(const std::string& path, FileStatus& status) = 0;
    virtual bool Identify(Handle file, FileStatus& status) = 0;

    virtual Handle Open(const std::string& path, OpenMode mode) = 0;
    virtual bool Read(Handle file, void* into, uint32_t size, uint32_t& got) = 0;
    virtual bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) = 0;
    virtual bool Seek(Handle file, uint64_t offset) = 0;
    virtual bool SetEnd(Handle file) = 0;
    virtual bool Flush(Handle file) = 0;
    virtual bool Close(Handle file) = 0;

    // A new file of the store's own in `folder` (which ends in a separator or
    // is empty), created exclusively for reading and writing and marked live
    // (MarkLive) until it is closed; its name goes to `path`. Named by
    // `TemporaryName`.
    virtual Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                                   std::string& path) = 0;
    // `temporary` takes the name `target` in one step, replacing what was
    // there, while it is still open; durable once it returns.
    virtual bool Replace(const std::string& temporary, const std::string& target) = 0;
    // The replaced file's marks (attributes; mode, owner and group) on the
    // file that replaced it.
    virtual void KeepStatus(Handle temporary, const std::string& target, const FileStatus& was) = 0;
    virtual void RestoreStatus(const std::string& target, const FileStatus& was) = 0;
    virtual bool Copy(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;

    // The path of the file itself when `path` goes through symbolic links,
    // so that a write replaces the file and leaves the link a link.
    virtual std::string FinalPath(const std::string& path) = 0;
    // The names in `folder` that look like the store's temporary files.
    virtual void ListTemporaries(const std::string& folder,
                                 void (*each)(const std::string& path, void* context),
                                 void* context) = 0;
    // Removes a temporary file whose writer is gone (its mark is free);
    // false when its writer still runs, or it is gone.
    virtual bool RemoveIfWriterGone(const std::string& path) = 0;

    // The write lock beside a document, created exclusively (the code of
    // StandardError::Exists when another writer's is there) and marked live.
    virtual Handle CreateLockFile(const std::string& path) = 0;
    // Another writer's lock file, opened to be judged and perhaps taken over.
    virtual Handle OpenLockFile(const std::string& path) = 0;
    // The mark of a running writer on a file it made: a byte-range lock far
    // past the content, which Wine keeps as a POSIX record lock, so that the
    // native and the Wine writer see each other's, and which the system
    // drops however the writer ends. False when another writer holds it.
    virtual bool MarkLive(Handle file) = 0;
    // `file` is still the one that `path` names.
    virtual bool SameFile(Handle file, const std::string& path) = 0;
    // This writer for a lock file: process id, host and program.
    virtual std::string WriterName() = 0;
    virtual void Pause(uint32_t milliseconds) = 0;

    // The characters that end a folder in a path.
    virtual const char* Separators() const = 0;
    // Up to and including the last separator, empty without one; and what
    // follows it, the whole path without one.
    std::string FolderOf(const std::string& path) const;
    std::string FileNameOf(const std::string& path) const;
};

// The store's temporary names: "~cfy" (a document's) or "~cfx" (an
// export's, plain text), eight hex digits, ".tmp".
bool IsTemporaryName(const std::string& fileName);
bool IsExportTemporaryName(const std::string& fileName);
std::string TemporaryName(TemporaryKind kind, uint32_t tag);
