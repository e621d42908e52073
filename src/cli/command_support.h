// What the commands share: reporting, opening a document with its
// password, asking for a new password, and writing a changed document.
#pragma once
#include "cli/commands.h"
#include "cli/document_image.h"
#include "cli/document_store.h"

#include <string>
#include <string_view>

// "cofferly-cli: <message>" on the error stream; returns `code`.
int Fail(CommandIo io, int code, const std::string& message);
int ExitCodeFor(FileFault fault);

// A document opened for one command: the file (locked), its bytes as read
// and its records deciphered.
struct OpenDocument {
    DocumentFile file;
    SecretBytes content;
    OpenedDocument document;
    uint32_t digest = 0;
};

// Reads and locks the document, asks for its password and checks it in the
// reader's order. Returns kExitOk or the exit code after reporting.
int OpenWithPassword(CommandIo io, const DocumentOptions& options, bool forChange,
                     OpenDocument& open);

// A new access password: at least 4 characters, at most the 254 that the
// program's dialogs take. Asked twice on a terminal, one line from a file
// descriptor.
int AskNewPassword(CommandIo io, int fd, uint32_t& digest);

// Writes the records back over the opened document, backup first.
int WriteBack(CommandIo io, OpenDocument& open, uint32_t digest);

// A text of the document as UTF-8 for a terminal: control characters other
// than tab show as '?', so a hostile file cannot drive the terminal; line
// breaks are kept only when asked.
SecretString DisplayText(std::string_view text, bool keepLineBreaks);
