// The commands of cofferly-cli, each given its parsed options; they print
// results on `out`, one clear line per failure on `err`, and return an
// exit code.
#pragma once
#include "cli/password_input.h"

#include <ostream>
#include <string>

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

struct DocumentOptions {
    std::string path;
    int passwordFd = kTerminal;
};

int ListCommand(CommandIo io, const DocumentOptions& document);
int ShowCommand(CommandIo io, const DocumentOptions& document, const std::string& name,
                bool showPassword);
int ExportCommand(CommandIo io, const DocumentOptions& document, const std::string& format,
                  const std::string& outputPath);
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
