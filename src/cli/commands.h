// The commands of cofferly-cli, each given its parsed options; they print
// results on `out`, one clear line per failure on `err`, and return an
// exit code.
#pragma once
#include "cli/account_fields.h"
#include "cli/password_input.h"

#include <ostream>
#include <string>
#include <vector>

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

struct DocumentOptions {
    std::string path;
    int passwordFd = kTerminal;
    // The code page of a classic document's texts and password, and of a
    // protected one of version 4.0: that of the system it was written on.
    uint32_t codePage = kCodePage1252;
};

int ShowCommand(CommandIo io, const DocumentOptions& document, const std::string& name,
                bool showPassword);
// `raw`: CSV cells exactly as the texts are, even those a spreadsheet would
// run as formulas.
int ExportCommand(CommandIo io, const DocumentOptions& document, const std::string& format,
                  const std::string& outputPath, bool raw);
int VerifyCommand(CommandIo io, const DocumentOptions& document);

struct ImportOptions {
    std::string source;
    std::string from = "csv";
    std::string columns;
    bool createNew = false;
    bool cut = false; // the notes only
    bool skipRefused = false;
    bool replaceUnmappable = false;
    std::string duplicates = "skip";   // skip, keep or replace
    std::string protection = "strong"; // of a new document: strong or classic
};

int ImportCommand(CommandIo io, const DocumentOptions& document, const ImportOptions& options);
// `protection` empty: a legacy document to the current version; else the
// kind to convert to, "strong" or "classic".
int ConvertCommand(CommandIo io, const DocumentOptions& document, const std::string& protection);
int PasswdCommand(CommandIo io, const DocumentOptions& document);
int NewCommand(CommandIo io, const DocumentOptions& document, const std::string& protection);
int GenerateCommand(CommandIo io, unsigned length);

// The fields that add and edit take as options (UTF-8), each with whether
// it was given; the password is never one of them.
struct AccountEdit {
    std::string account; // edit, rm: the name, or the number from list --numbers
    std::string text[kAccountFieldCount];
    bool given[kAccountFieldCount] = {};
    bool askPassword = false; // edit --password
    unsigned generate = 0;    // a random password of this length instead
    bool yes = false;         // rm without asking
};

int ListCommand(CommandIo io, const DocumentOptions& document, bool numbers);
int ShowFieldsCommand(CommandIo io, const DocumentOptions& document, const std::string& name,
                      const std::vector<std::string>& fields);
int SearchCommand(CommandIo io, const DocumentOptions& document, const std::string& term,
                  bool allFields);
int ClipCommand(CommandIo io, const DocumentOptions& document, const std::string& name,
                unsigned seconds);
int AddCommand(CommandIo io, const DocumentOptions& document, const AccountEdit& edit);
int EditCommand(CommandIo io, const DocumentOptions& document, const AccountEdit& edit);
int RemoveCommand(CommandIo io, const DocumentOptions& document, const AccountEdit& edit);
