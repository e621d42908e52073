// What every command of cofferly-cli is given: where it prints (results on
// `out`, one clear line per failure on `err`) and the document it works on.
// Each command returns an exit code.
#pragma once
#include "cli/account_fields.h"
#include "cli/password_input.h"

#include <ostream>
#include <string>

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

struct DocumentSession;

struct DocumentOptions {
    std::string path;
    int passwordFd = kTerminal;
    // The code page of a classic document's texts and password, and of a
    // protected one of version 4.0: that of the system it was written on.
    uint32_t codePage = kCodePage1252;
    // No prompt and no notes on standard error; failures are still said.
    bool quiet = false;
    // In an open session: its document is read with the kept key, and no
    // password is asked.
    const DocumentSession* session = nullptr;
};
