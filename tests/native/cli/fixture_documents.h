// Document files for the tests, made with the program's own pure writer
// pieces (BuildHeader, RecordCipher), not with the code under test; and a
// runner for the command line with passwords on a pipe.
#pragma once
#include "document/account_document.h"
#include "document/store/text_encoding.h"

#include <string>
#include <vector>

// Texts and passwords as UTF-8, as in memory.
struct Account {
    std::string name, login, password, site, comments;
};

AccountRecord MakeRecord(const Account& account);

// A current classic document, exactly as the program's writer lays it out:
// its texts and password's digest in code page 1252.
std::vector<unsigned char> CurrentDocument(const std::string& password,
                                           const std::vector<Account>& accounts);
// A legacy document of the given version (512-byte records, no web site).
std::vector<unsigned char> LegacyDocument(const std::string& password,
                                          const std::vector<Account>& accounts, uint16_t major = 3,
                                          uint16_t minor = 4);
// The code-page-1252 bytes of a UTF-8 text, as a classic record keeps it.
std::string InCodePage1252(const std::string& utf8);

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
void WriteText(const std::string& path, const std::string& text);

// A fresh empty folder per test, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  private:
    std::string folder_;
};

// The line list, show and export give on standard error for a classic
// document.
std::string ClassicNote(const std::string& path);

struct CliResult {
    int code;
    std::string out, err;
};

// Runs cofferly-cli with these arguments; `passwordLines` go down a pipe
// named with --password-fd (none given when empty).
CliResult RunCofferlyCli(std::vector<std::string> args,
                         const std::vector<std::string>& passwordLines = {});
