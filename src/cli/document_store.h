// The files a command reads and writes. A document is held locked for the
// whole command (a shared lock to read, an exclusive one to change it, and
// on Windows the program's own share modes), and every write goes to a
// temporary file beside the target that is flushed, read back and compared
// before it replaces the target in one step; a failure leaves the target
// as it was and removes the temporary file.
#pragma once
#include "cli/secret_memory.h"

#include <string>

enum class FileFault { None, NotFound, Locked, ReadOnly, Exists, Failed };

struct FileResult {
    FileFault fault = FileFault::None;
    std::string message; // one line, starting with the path
    explicit operator bool() const { return fault == FileFault::None; }
};

class DocumentFile {
  public:
    DocumentFile() = default;
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // Opens and locks the document and reads all of it.
    FileResult Open(const std::string& path, bool forChange, SecretBytes& content);
    // Writes `image` over the document: first "Backup of <name>" beside it
    // from `previous` (the content read), then the document itself. A file
    // marked read-only is refused, and gets no backup.
    FileResult Replace(const SecretBytes& previous, const SecretBytes& image);

  private:
    void Close();
    std::string path_;
    int fd_ = -1;
};

// The backup path for a document: "Backup of " before its file name.
std::string BackupPathFor(const std::string& path);

// A new document; refused when the path exists.
FileResult CreateDocument(const std::string& path, const SecretBytes& image);

// An export: readable by the owner only, replaced in one step, no backup.
FileResult WriteExportFile(const std::string& path, const SecretString& text);

// A whole file into memory, refused above `limit` bytes.
FileResult ReadInputFile(const std::string& path, size_t limit, SecretString& content);
