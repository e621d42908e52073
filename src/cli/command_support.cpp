/*
 * Loads, keys and writes documents for the commands, and turns failures into one line on the error
 * stream and an exit code that callers pass on. LoadWithPassword checks the file, then reads it
 * with the session's key or with a password; both ways end in TakeRead, which fills a
 * LoadedDocument. That object carries digest, key, code page and file identity on to WriteBack,
 * which refuses to write if the file has changed since. KeyDocument must give a document its kind
 * and key before a write that changes them. The rest finds accounts, finishes output and lists
 * conflict copies.
 */
#include "cli/command_support.h"

#include "accounts/system_random.h"
#include "cli/document_session.h"
#include "cli/exit_codes.h"
#include "cli/unicode_text.h"
#include "document/store/cipher.h"
#include "document/store/cipher_keys.h"
#include "document/key_cost.h"
#include "document/store/conflict_copies.h"
#include "document/store/document_format.h"
#include "win/file_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// Scripts may depend on these meanings, so ExitCodeFor and the Fail calls below have to keep to
// them.
const char* const kExitCodeHelp =
    "Exit codes:\n"
    "  0  success (verify: a sound document)\n"
    "  1  any other failure\n"
    "  2  bad arguments, no password given, a new password refused\n"
    "  3  the document or the CSV file does not exist\n"
    "  4  wrong password\n"
    "  5  damaged: not a Cofferly document, cut short, too many records\n"
    "  6  locked: in use by another program, access denied, marked read-only\n"
    "  7  writing failed; the document is unchanged\n"
    "  8  import refused: the CSV does not fit or holds what a document cannot\n"
    "  9  no account of that name (search: none matches)\n"
    " 10  the file to create, or the account to add, already exists\n"
    " 11  the document was changed by another program since it was read; nothing written\n";

// Returns the code it was given, so a caller can report and return in one statement. The message
// is printed as it comes, which is why account names go through TerminalSafe or Shown beforehand.
int Fail(CommandIo io, int code, const std::string& message) {
    io.err << "cofferly-cli: " << message << '\n';
    return code;
}

// There is no default label, so a compiler can warn when a new FaultKind has no case here.
int ExitCodeFor(FaultKind kind) {
    switch (kind) {
    case FaultKind::NotFound: return kExitNotFound;
    case FaultKind::Locked:
    case FaultKind::ReadOnly: return kExitLocked;
    case FaultKind::WrongPassword: return kExitWrongPassword;
    case FaultKind::Damaged: return kExitDamaged;
    case FaultKind::WriteFailed: return kExitWriteFailed;
    case FaultKind::Other: break;
    }
    return kExitFailure;
}

namespace {

// The code and the message come from the same FaultReport, so they cannot disagree. The writing
// functions also pass the records they tried to write; reads leave them out.
int Report(CommandIo io, const StoreFault& fault, bool writing,
           const WrittenRecords& written = {}) {
    const FaultReport report = DescribeFault(CompanionFiles(), fault, writing, written);
    return Fail(io, ExitCodeFor(report.kind), report.message);
}

// The first character of the password that the code page cannot hold.
char32_t NotInCodePage(const SecretString& password, const TextCodec& codec) {
    // Receives the converted password, so it is a SecretString as well. The conversion is run for
    // the code point it stops at, and its output is dropped.
    SecretString converted(2 * password.size() + 1, '\0');
    size_t written = 0;
    return Utf8ToCodePage(codec, password.data(), password.size(), &converted[0], converted.size(),
                          written)
        .codePoint;
}

// A wrong password that the legacy code page could not even hold: the
// document may well be one of another system's code page.
int WrongCodePage(CommandIo io, const std::string& path, const SecretString& password,
                  const TextCodec& codec) {
    const std::string codePage = std::to_string(codec.codePage);
    return Fail(io, kExitWrongPassword,
                path + ": wrong password for a document of code page " + codePage +
                    ", which cannot hold the password's " +
                    CodePointName(NotInCodePage(password, codec)) +
                    "; a document written on a system of another code page opens with "
                    "--code-page N (1251 Cyrillic, 1253 Greek, 932 Japanese, 936 Chinese...)");
}

// Not a document at all: no password is needed to say so. The store's read
// says the same after the prompt, should the file change in between.
int RefuseNonDocument(CommandIo io, FileOperations& files, const std::string& path) {
    FileStatus status;
    // A failed Examine is not taken for a missing file; the code goes on, and Open can then report
    // the system's own error.
    if (files.Examine(path, status) && !status.exists)
        return Fail(io, kExitNotFound,
                    path + ": cannot open: " + ErrorText(files.Code(StandardError::NotFound)));
    if (status.directory)
        return Fail(io, kExitFailure, path + ": is a folder, not a document");
    const FileOperations::Handle file = files.Open(path, OpenMode::Read);
    if (file == FileOperations::kNoHandle)
        return Report(io, StoreFault::Of(StoreFailure::OpenFailed, path, files.LastError()), false);
    uint32_t signature = 0, got = 0;
    const bool read = files.Read(file, &signature, sizeof signature, got);
    files.Close(file);
    // An empty file or one of 3 bytes ends here, as the signature takes 4. If the read itself
    // fails, both tests are passed over and kExitOk is returned, which leaves the error to the
    // full read that follows.
    if (read && got < sizeof signature)
        return Fail(io, kExitDamaged, path + ": not a Cofferly document (shorter than a header)");
    if (read && signature != kDocumentSignature && signature != kProtectedSignature)
        return Fail(io, kExitDamaged, path + ": not a Cofferly document (no document signature)");
    return kExitOk;
}

} // namespace

// The checks that need no password come first, so that nobody types one for a file that cannot be
// opened anyway. On success the document is filled in; otherwise the fault has been reported and
// the caller just returns the code.
int LoadWithPassword(CommandIo io, const DocumentOptions& options, LoadedDocument& loaded) {
    const std::string& path = options.path;
    FileOperations& files = CompanionFiles();
    if (!CodePageKnown(options.codePage))
        return Fail(io, kExitUsage,
                    "--code-page " + std::to_string(options.codePage) +
                        ": not a code page this system converts");
    if (int code = RefuseNonDocument(io, files, path))
        return code;
    // The session's key fits its own document only, so a second file named in a command still asks
    // for its password. Paths are compared as text: another spelling of the same file asks too.
    if (options.session && options.session->path == path)
        return ReadWithSessionKey(io, *options.session, loaded);
    KdfParameters key;
    // The key parameters are used below only when this is true. Reading them ahead of the prompt
    // lets a 32-bit program, where sizeof(void*) is 4, refuse a key that is too large before it
    // asks.
    const bool protectedKey = PeekKdfParameters(files, path, key);
    if (protectedKey && KdfBeyondAddressSpace(key, sizeof(void*)))
        return Fail(io, kExitFailure,
                    path + ": its key takes " + std::to_string(KdfMemoryMiB(key)) +
                        " MiB of memory; a 32-bit program cannot open a document asking that "
                        "much: use the 64-bit build of cofferly-cli");

    std::string error;
    const std::string prompt =
        options.quiet ? std::string() : "Password for " + PathFileName(path, kAnySeparator) + ": ";
    if (!ReadPassword(options.passwordFd, prompt.c_str(), loaded.password, error))
        return Fail(io, kExitUsage, error);
    // A costly key keeps the command silent for a minute and more.
    if (protectedKey && KdfCostly(key))
        io.err << "cofferly-cli: " << path << ": deriving the key (" << KdfParametersText(key)
               << ", more than four times the usual); this takes a while" << std::endl;
    return ReadWithPassword(io, options, loaded);
}

namespace {

// What every successful read gives the command.
void TakeRead(const ReadOutcome& read, const ReadRequest& request, LoadedDocument& loaded) {
    loaded.header = read.header;
    // The digest that matched, or a protected document's of the password.
    loaded.digest = read.header.passwordDigest;
    loaded.kind = read.kind;
    // Only a classic document depends on the code page it was read with. A protected one gets
    // 1252, the same that KeyDocument sets when it makes such a document classic.
    loaded.codec =
        read.kind == DocumentKind::Classic ? request.legacy : CompanionCodec(kCodePage1252);
    loaded.legacy = read.legacy;
    loaded.identity = read.identity;
    loaded.fileSize = read.identity.size;
    DecodeStagedRecords(read, loaded.table.Records());
    loaded.table.SetCount(read.header.recordCount);
}

} // namespace

// Reads the session's document again without asking: the digest and key kept since it was opened
// take the password's place. loaded.password is not filled in here, so a caller that needs the
// password itself must get it another way.
int ReadWithSessionKey(CommandIo io, const DocumentSession& session, LoadedDocument& loaded) {
    SecretWorkMemory memory;
    ReadRequest request;
    request.path = session.path;
    request.digest = session.digest;
    request.key = &loaded.key;
    // Given for a classic session too: a file that has become protected
    // since is then refused without a derivation of no password.
    request.knownKey = &session.key;
    request.legacy = CompanionCodec(session.codePage);
    const ReadOutcome read = ReadDocumentFile(CompanionFiles(), memory, request);
    // Comes before the general fault test so that the message can speak of the session. A read
    // that succeeds still counts as a failure if the document has turned from classic to protected
    // or back, since what the session keeps then belongs to the former kind.
    if (read.fault.kind == StoreFailure::WrongPassword ||
        (!read.fault && read.kind != session.kind))
        return Fail(io, kExitWrongPassword,
                    session.path +
                        ": the session's key no longer opens it: its password or protection was "
                        "changed, or the file damaged, since the session opened it; quit, and "
                        "open it again");
    if (read.fault)
        return Report(io, read.fault, false);
    TakeRead(read, request, loaded);
    return kExitOk;
}

// Expects the password in loaded.password. With reportWrongPassword false a wrong password gives
// its exit code without a message, so the caller can handle it in its own way; other faults are
// still reported.
int ReadWithPassword(CommandIo io, const DocumentOptions& options, LoadedDocument& loaded,
                     bool reportWrongPassword) {
    const std::string& path = options.path;
    FileOperations& files = CompanionFiles();
    const SecretString& password = loaded.password;
    SecretWorkMemory memory;
    ReadRequest request;
    request.path = path;
    // The request borrows these bytes, so loaded.password must stay unchanged until
    // ReadDocumentFile returns.
    request.password = reinterpret_cast<const unsigned char*>(password.data());
    request.passwordLength = password.size();
    request.key = &loaded.key;
    request.legacy = CompanionCodec(options.codePage);
    const ReadOutcome read = ReadDocumentFile(files, memory, request);
    if (read.fault.kind == StoreFailure::WrongPassword && !reportWrongPassword)
        return kExitWrongPassword;
    // Has to precede the general fault test, which would report a plain wrong password and lose
    // the hint about the code page.
    if (read.fault.kind == StoreFailure::WrongPassword && read.passwordNotInCodePage)
        return WrongCodePage(io, path, password, request.legacy);
    if (read.fault)
        return Report(io, read.fault, false);
    TakeRead(read, request, loaded);
    return kExitOk;
}

namespace {

// Counts code points, not bytes, by skipping UTF-8 continuation bytes, whose top bits are 10. The
// letter é is C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the result is 1.
size_t Characters(const SecretString& text) {
    size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Why a new password is refused; empty when it is not.
std::string NewPasswordProblem(const SecretString& password) {
    // Both limits are inclusive and count characters, so a password in Cyrillic is not called too
    // long for taking two bytes a letter.
    const size_t length = Characters(password);
    if (length < kMinPasswordLength)
        return "the new password is too short: at least " + std::to_string(kMinPasswordLength) +
               " characters";
    if (length > kMaxPasswordLength)
        return "the new password is too long: at most " + std::to_string(kMaxPasswordLength) +
               " characters, as the program's password dialogs take";
    return {};
}

} // namespace

int AskNewPassword(CommandIo io, int fd, SecretString& password) {
    std::string error;
    // On a terminal a mistake is asked again, three tries in all, as the
    // program's dialogs do.
    for (int attempt = 1;; ++attempt) {
        SecretString again;
        if (!ReadPassword(fd, "New password: ", password, error))
            return Fail(io, kExitUsage, error);
        std::string problem = NewPasswordProblem(password);
        // The repeat guards against a slip in blind typing, so a password read from a descriptor
        // is not asked for twice. One that already breaks a length rule is refused before the
        // repeat.
        if (problem.empty() && fd == kTerminal) {
            if (!ReadPassword(fd, "New password again: ", again, error))
                return Fail(io, kExitUsage, error);
            if (again != password)
                problem = "the new passwords do not match";
        }
        if (problem.empty())
            return kExitOk;
        // A descriptor gets one try. On the terminal, attempt 1 announces 2 more tries, attempt 2
        // announces 1 more try, and attempt 3 ends here.
        if (fd != kTerminal || attempt == 3)
            return Fail(io, kExitUsage, problem + "; nothing changed");
        io.err << "cofferly-cli: " << problem << "; again (" << 3 - attempt
               << (attempt == 2 ? " more try)\n" : " more tries)\n");
    }
}

// Goes to the error stream, so it does not mix with a listing or export on standard output.
void NoteClassic(CommandIo io, const std::string& path, const LoadedDocument& document) {
    if (document.kind == DocumentKind::Classic)
        io.err << "cofferly-cli: " << path
               << ": classic: opens without its password for anyone who has the file and "
                  "the program (convert --protection strong protects it)\n";
}

const char* const kClassicWarning =
    "a classic document keeps casual eyes out, but not someone who has the file and a copy of "
    "the program, and several passwords open it; a protected document opens only with its "
    "password";

// Any word but "classic" gives the protected kind.
DocumentKind ProtectionKind(const std::string& protection) {
    return protection == "classic" ? DocumentKind::Classic : DocumentKind::Protected;
}

// Changes the document in memory only; WriteBack or WriteNewDocument must follow to store it. A
// failure can leave it with the new kind and no key, so the caller must not write it then.
int KeyDocument(CommandIo io, const SecretString& password, DocumentKind kind,
                LoadedDocument& document) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(password.data());
    // Must run before the kind is overwritten, as it compares with the old one. A document that
    // was classic already keeps its own code page.
    if (kind == DocumentKind::Classic && document.kind != DocumentKind::Classic)
        document.codec = CompanionCodec(kCodePage1252);
    document.kind = kind;
    document.key.Clear();
    if (kind == DocumentKind::Classic) {
        // The digest counts the first 254 characters, as the dialogs take them.
        if (DigestInCodePage(bytes, password.size(), document.codec, document.digest))
            return kExitOk;
        return Fail(io, kExitUsage,
                    "the password holds " + CodePointName(NotInCodePage(password, document.codec)) +
                        ", which a classic document (code page " +
                        std::to_string(document.codec.codePage) +
                        ") cannot hold; a protected document takes any; nothing changed");
    }
    // Taken over the UTF-8 bytes, so unlike the classic digest it cannot fail on a character that
    // a code page lacks.
    document.digest = Utf8PasswordDigest(bytes, password.size());
    // The new key has the default cost, whatever parameters the document had before.
    switch (DeriveNewProtectedKey(bytes, password.size(), kDefaultKdfParameters, SystemRandomBytes,
                                  nullptr, document.key)) {
    case KeyResult::Ok: return kExitOk;
    case KeyResult::OutOfMemory:
        return Fail(io, kExitFailure,
                    "out of memory for the key (" + std::to_string(kDefaultKdfMemoryKiB / 1024) +
                        " MiB)");
    case KeyResult::RandomFailed:
        return Fail(io, kExitFailure, "the system's random source failed");
    case KeyResult::Failed: break;
    }
    return Fail(io, kExitFailure, "the key could not be derived: the cipher library failed");
}

namespace {

int ChangedOutside(CommandIo io, const std::string& path) {
    return Fail(io, kExitChangedOutside,
                path + ": changed by another program since it was read; nothing written");
}

} // namespace

// Writes a loaded document over the file it came from. Call it with the object that the read
// filled in, since the identity in it is what shows a change by another program.
int WriteBack(CommandIo io, const std::string& path, LoadedDocument& loaded) {
    FileOperations& files = CompanionFiles();
    // Seen before the backup is made: the backup is then still the file as
    // it was before the last write of ours or theirs.
    FileIdentity now;
    // Only Changed stops the write here. Other results go on to WriteDocumentFile, which gets the
    // same identity in request.expected.
    if (CompareWithDisk(files, path, loaded.identity, now) == DiskState::Changed)
        return ChangedOutside(io, path);
    WriteRequest request;
    request.path = path;
    request.digest = loaded.digest;
    request.previous = loaded.header;
    request.records = loaded.table.Records();
    request.count = loaded.table.Count();
    request.expected = loaded.identity;
    // No lock of ours keeps the window out, so the bytes are compared again
    // just before the rename.
    request.compareContent = true;
    request.requireBackup = true;
    request.classic = loaded.codec;
    // A classic document is written without key or random source, so both stay unset for it.
    if (loaded.kind == DocumentKind::Protected) {
        request.key = &loaded.key;
        request.random = SystemRandomBytes;
    }
    SecretWorkMemory memory;
    const WriteOutcome written = WriteDocumentFile(files, memory, request);
    // Tested ahead of the fault so that a change by another program gets its own exit code instead
    // of that of a failed write.
    if (written.changedOutside)
        return ChangedOutside(io, path);
    if (written.fault)
        return Report(io, written.fault, true, {request.records, request.count, loaded.kind});
    // Moves on to the file just written. Without this, a second WriteBack of the same object would
    // take our own write for another program's change.
    loaded.identity = written.identity;
    if (loaded.legacy && loaded.kind == DocumentKind::Classic)
        io.err << "cofferly-cli: converted to version " << kCurrentMajorVersion << '.'
               << kCurrentMinorVersion << "; the backup keeps the old file\n";
    return kExitOk;
}

int WriteNewDocument(CommandIo io, const std::string& path, LoadedDocument& document) {
    WriteRequest request;
    request.path = path;
    request.digest = document.digest;
    request.records = document.table.Records();
    request.count = document.table.Count();
    // An existing file must not be replaced. There is no earlier file here, so unlike WriteBack
    // this sets no expected identity and asks for no backup.
    request.mustCreate = true;
    request.classic = document.codec;
    if (document.kind == DocumentKind::Protected) {
        request.key = &document.key;
        request.random = SystemRandomBytes;
    }
    SecretWorkMemory memory;
    const WriteOutcome written = WriteDocumentFile(CompanionFiles(), memory, request);
    if (written.fault) {
        FileStatus status;
        // Looks at the path after the failure to tell an existing file from a disk fault. A fault
        // that carries a problem is reported as such, even if the path exists.
        if (!written.fault.problem && CompanionFiles().Examine(path, status) && status.exists)
            return Fail(io, kExitExists, path + ": already exists; not changed");
        return Report(io, written.fault, true, {request.records, request.count, document.kind});
    }
    return kExitOk;
}

// Ends a command that wrote to standard output. With failed true, a write has gone wrong already,
// and the caller must come here before another call changes errno.
int FinishOutput(CommandIo io, bool failed) {
    int error = errno;
    if (!failed) {
        // Most output is still in the buffer: the flush is the write that fails.
        errno = 0;
        // Since errno was set to 0 just before, a flush that fails without setting it adds no
        // stale reason to the message.
        if (io.out.flush())
            return kExitOk;
        error = errno;
    }
    // Resets the stream's error state, which would otherwise make later writes to the same stream
    // fail at once.
    io.out.clear();
    return Fail(io, kExitFailure,
                std::string("standard output: writing failed") +
                    (error ? std::string(": ") + strerror(error) : std::string()));
}

// Gives the indexes of the matching records in rising order. Exact matches win; only when there
// are none are both sides compared in NFC. So a typed é (C3 A9) finds a name stored as e with a
// combining accent (65 CC 81), but the two spellings are not mixed when one matches exactly.
std::vector<uint32_t> AccountsNamed(const LoadedDocument& document, std::string_view name) {
    std::vector<uint32_t> named;
    for (uint32_t i = 0; i < document.Count(); ++i)
        if (FieldText(document.Records()[i], AccountField::AccountName) == name)
            named.push_back(i);
    SecretString wanted, each;
    if (!named.empty() || !NormalizeNfc(name, wanted))
        return named;
    // A record whose name cannot be normalized is skipped, not treated as an error.
    for (uint32_t i = 0; i < document.Count(); ++i)
        if (NormalizeNfc(FieldText(document.Records()[i], AccountField::AccountName), each) &&
            each == wanted)
            named.push_back(i);
    return named;
}

// Sets index on success and leaves it alone otherwise. A name goes before a number: with an
// account called "12", the argument 12 means that account and not the twelfth record. Several
// accounts of one name are refused, since picking one could change or show the wrong one.
int FindAccount(CommandIo io, const std::string& path, const LoadedDocument& document,
                const std::string& account, uint32_t& index) {
    const std::vector<uint32_t> named = AccountsNamed(document, account);
    const size_t found = named.size();
    if (found > 1)
        return Fail(io, kExitUsage,
                    path + ": " + std::to_string(found) + " accounts are named \"" +
                        TerminalSafe(account) + "\"; give its number from list --numbers");
    if (found == 1) {
        index = named.front();
        return kExitOk;
    }
    // At most 5 digits, so std::stoul sees no more than 99999 and cannot overflow or throw.
    const bool digits = !account.empty() && account.size() < 6 &&
                        account.find_first_not_of("0123456789") == std::string::npos;
    // Numbers start at 1 and indexes at 0: "1" gives index 0, "0" is refused, and with 40 records
    // "40" gives index 39 while "41" is no account.
    if (digits && std::stoul(account) >= 1 && std::stoul(account) <= document.Count()) {
        index = static_cast<uint32_t>(std::stoul(account) - 1);
        return kExitOk;
    }
    return Fail(io, kExitNoSuchAccount,
                path + ": no account named \"" + TerminalSafe(account) + "\"" +
                    (digits ? " nor of that number" : ""));
}

// Writes by length, so a null character within the text does not cut it short.
void Write(std::ostream& out, const SecretString& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The result is an ordinary string that is not wiped, so this is for names and messages, not for
// passwords.
std::string Shown(std::string_view utf8) {
    const SecretString shown = DisplayText(utf8, false);
    return std::string(shown.data(), shown.size());
}

std::vector<std::string> ConflictCopiesBeside(const std::string& path) {
    FileOperations& files = CompanionFiles();
    const std::string folder = files.FolderOf(path);
    // Sorted, so that the merge order does not follow the folder's.
    std::vector<std::string> names = FileNamesIn(folder);
    std::sort(names.begin(), names.end());
    std::vector<std::string> copies;
    // Folder and name are joined without a separator, so the folder text must bring its own.
    for (const ConflictCopy& copy :
         FindConflictCopies(files.FileNameOf(path), names, ComputerName()))
        copies.push_back(folder + copy.name);
    return copies;
}

// Prints one line for each copy found and changes no file.
void MentionConflictCopies(CommandIo io, const std::string& path) {
    for (const std::string& copy : ConflictCopiesBeside(path))
        io.err << "cofferly-cli: " << TerminalSafe(copy)
               << ": a sync tool's conflict copy of this document; cofferly-cli merge "
                  "--conflicts brings its accounts in\n";
}
