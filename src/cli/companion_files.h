// The companion's files: the document store's operations and code pages for
// this platform, secret work memory for it, and the words of the store's
// faults.
#pragma once
#include "cli/secret_memory.h"
#include "document/store/document_store.h"

#include <string>
#include <string_view>
#include <vector>

// POSIX natively, Win32 in cofferly-cli.exe.
FileOperations& CompanionFiles();

// The code pages other than 1252: iconv natively, Windows' own in
// cofferly-cli.exe.
CodePageConverter& CompanionCodePages();
// A code page as --code-page names it, with the converter for it.
TextCodec CompanionCodec(uint32_t codePage);
// This system converts the code page.
bool CodePageKnown(uint32_t codePage);

// Fresh blocks, wiped when released.
class SecretWorkMemory : public WorkMemory {
  public:
    unsigned char* Take(WorkUse use, size_t size) override;
    void Release(WorkUse use) override;

  private:
    SecretBytes areas_[static_cast<int>(WorkUse::Count)];
};

// How a fault ends the command.
enum class FaultKind { NotFound, Locked, ReadOnly, WrongPassword, Damaged, WriteFailed, Other };

struct FaultReport {
    FaultKind kind;
    std::string message; // one line, starting with the path
};

// The records a write was given, to name the account of a text it refused.
struct WrittenRecords {
    const AccountRecord* records = nullptr;
    uint32_t count = 0;
    DocumentKind kind = DocumentKind::Classic;
};

// The store's fault in the companion's words; `writing` when it came from a
// write, whose failures leave the document unchanged.
FaultReport DescribeFault(FileOperations& files, const StoreFault& fault, bool writing,
                          const WrittenRecords& written = {});

// The platform's words for one of its error codes.
std::string ErrorText(uint32_t code);

// An input file in pieces to `each`, which returns false to stop reading;
// refused above `limit` bytes. An empty text when it was read, else the
// reason.
using PieceSink = bool (*)(std::string_view piece, void* context);
std::string StreamInputFile(FileOperations& files, const std::string& path, size_t limit,
                            PieceSink each, void* context, FaultKind& kind);

// The names of the files in `folder` (which ends in a separator or is
// empty), in no particular order; empty when it cannot be listed.
std::vector<std::string> FileNamesIn(const std::string& folder);

// `from` takes the name `to`, which must not exist; false with the
// platform's code otherwise.
bool RenameWithoutReplacing(const std::string& from, const std::string& to, uint32_t& error);

// This computer's name, which OneDrive gives the copies it keeps apart.
std::string ComputerName();

// A whole input file into memory, refused above `limit` bytes; an empty
// text when it was read, else the reason.
std::string ReadInputFile(FileOperations& files, const std::string& path, size_t limit,
                          SecretString& content, FaultKind& kind);
