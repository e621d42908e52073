// What the commands share: reporting, reading a document with its password,
// asking for a new password, and writing a document through the store.
#pragma once
#include "cli/commands.h"
#include "cli/companion_files.h"
#include "cli/record_table.h"

#include <string>
#include <string_view>

// "cofferly-cli: <message>" on the error stream; returns `code`.
int Fail(CommandIo io, int code, const std::string& message);
int ExitCodeFor(FaultKind kind);

// A document read for one command: its header, its records deciphered, and
// what the file was, so that a write can tell whether another program has
// changed it since.
struct LoadedDocument {
    DocumentHeader header = {};
    RecordTable table;
    uint32_t digest = 0;
    bool legacy = false;
    FileIdentity identity = {};
    uint64_t fileSize = 0;
    uint64_t Count() const { return table.Count(); }
    const AccountRecord* Records() const { return table.Records(); }
};

// Asks for the password and reads the document through the store, in the
// reader's order; a file that is not a document is refused before the
// prompt. Returns kExitOk or the exit code after reporting.
int LoadWithPassword(CommandIo io, const DocumentOptions& options, LoadedDocument& loaded);

// A new access password: at least kMinimumPasswordLength characters, at most
// the 254 that the program's dialogs take. Asked twice on a terminal, one
// line from a file descriptor.
int AskNewPassword(CommandIo io, int fd, uint32_t& digest);

// Writes the records back over the loaded document, backup first; refused
// when another program has changed the file since it was read.
int WriteBack(CommandIo io, const std::string& path, LoadedDocument& loaded, uint32_t digest);

// A new document with these records; refused when the path exists.
int WriteNewDocument(CommandIo io, const std::string& path, uint32_t digest,
                     const RecordTable& table);

// A text of the document as UTF-8 for a terminal: control characters other
// than tab show as '?', so a hostile file cannot drive the terminal; line
// breaks are kept only when asked.
SecretString DisplayText(std::string_view text, bool keepLineBreaks);
