// What the commands share: reporting, reading a document with its password,
// asking for a new password, and writing a document through the store.
#pragma once
#include "cli/commands.h"
#include "cli/companion_files.h"
#include "cli/record_table.h"
#include "cli/terminal_text.h"

#include <string>
#include <string_view>
#include <vector>

// "cofferly-cli: <message>" on the error stream; returns `code`.
int Fail(CommandIo io, int code, const std::string& message);
int ExitCodeFor(FaultKind kind);

// A document read for one command: its header, its records deciphered, and
// what the file was, so that a write can tell whether another program has
// changed it since.
struct LoadedDocument {
    DocumentHeader header = {};
    RecordTable table;
    DocumentKind kind = DocumentKind::Classic;
    // The keys a write uses: the password's digest for a classic document,
    // the derived key (with its salt) for a protected one; and the password
    // itself for the length of the command, should it change the kind.
    uint32_t digest = 0;
    ProtectedKey key;
    SecretString password;
    bool legacy = false;
    // The code page a classic document's texts are written in: the one it
    // was read in, or 1252 for a new one and for one converted to classic.
    TextCodec codec;
    FileIdentity identity = {};
    uint64_t fileSize = 0;
    uint64_t Count() const { return table.Count(); }
    const AccountRecord* Records() const { return table.Records(); }
    // What its fields take.
    FieldRules Rules() const { return {kind, codec}; }
};

// Asks for the password and reads the document through the store, in the
// reader's order; a file that is not a document is refused before the
// prompt. Returns kExitOk or the exit code after reporting.
int LoadWithPassword(CommandIo io, const DocumentOptions& options, LoadedDocument& loaded);

// The read of LoadWithPassword for a session's document: with the kept
// key, no password asked, no key derived.
int ReadWithSessionKey(CommandIo io, const DocumentSession& session, LoadedDocument& loaded);

// The read of LoadWithPassword with `loaded.password` already given; a
// wrong password is reported only when `reportWrongPassword`, so that the
// caller may ask another.
int ReadWithPassword(CommandIo io, const DocumentOptions& options, LoadedDocument& loaded,
                     bool reportWrongPassword = true);

// A new access password: at least kMinPasswordLength characters, at most
// the 254 that the program's dialogs take. Asked twice on a terminal, one
// line from a file descriptor. UTF-8 in normal form C, as read.
int AskNewPassword(CommandIo io, int fd, SecretString& password);

// Keys the document with this password for a document of `kind`: the
// digest, and for a protected one a key with a new salt (the slow step).
// A document that becomes classic is written in code page 1252; a classic
// password must be one its code page holds.
int KeyDocument(CommandIo io, const SecretString& password, DocumentKind kind,
                LoadedDocument& document);

// Writes the records back over the loaded document with its keys, backup
// first; refused when another program has changed the file since it was
// read.
int WriteBack(CommandIo io, const std::string& path, LoadedDocument& loaded);

// A new document of the keyed records; refused when the path exists.
int WriteNewDocument(CommandIo io, const std::string& path, LoadedDocument& document);

// "strong" (the default) or "classic", as --protection takes it.
DocumentKind ProtectionKind(const std::string& protection);

// What a classic document gives up against a protected one.
extern const char* const kClassicWarning;

// One line on standard error when a command shows a classic document's
// records: a classic file may have been put in place of a protected one.
void NoteClassic(CommandIo io, const std::string& path, const LoadedDocument& document);

// The end of a command's output: flushed, or one line saying it was lost
// (a full disk, a closed pipe). `failed` when a write failed already.
int FinishOutput(CommandIo io, bool failed = false);

// The accounts of this name: those of exactly its bytes, else those that
// are the same text in normal form C (typed decomposed, kept composed).
std::vector<uint32_t> AccountsNamed(const LoadedDocument& document, std::string_view name);

// The account a command names: the name, else the number that list
// --numbers shows. Returns kExitOk or the exit code after reporting.
int FindAccount(CommandIo io, const std::string& path, const LoadedDocument& document,
                const std::string& account, uint32_t& index);

// The text on the stream as it is, zeros and all.
void Write(std::ostream& out, const SecretString& text);

// An account's name as a message quotes it.
std::string Shown(std::string_view utf8);

// The sync tools' conflict copies beside the document, as paths.
std::vector<std::string> ConflictCopiesBeside(const std::string& path);
// One line on the error stream for each of them.
void MentionConflictCopies(CommandIo io, const std::string& path);
