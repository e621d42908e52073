#include "cli/command_support.h"

#include "cli/cp1252.h"
#include "cli/exit_codes.h"
#include "document/cipher.h"
#include "document/cipher_keys.h"
#include "document/document_format.h"

#include <cstring>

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
    "  9  show: no account of that name\n"
    " 10  the file to create already exists\n";

int Fail(CommandIo io, int code, const std::string& message) {
    io.err << "cofferly-cli: " << message << '\n';
    return code;
}

int ExitCodeFor(FileFault fault) {
    switch (fault) {
    case FileFault::None: return kExitOk;
    case FileFault::NotFound: return kExitNotFound;
    case FileFault::Locked:
    case FileFault::ReadOnly: return kExitLocked;
    case FileFault::Exists: return kExitExists;
    case FileFault::Failed: break;
    }
    return kExitFailure;
}

namespace {

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int OpenWithPassword(CommandIo io, const DocumentOptions& options, bool forChange,
                     OpenDocument& open) {
    const std::string& path = options.path;
    FileResult opened = open.file.Open(path, forChange, open.content);
    if (!opened)
        return Fail(io, ExitCodeFor(opened.fault), opened.message);
    // Not a document at all: no password is needed to say so.
    DocumentHeader header = {};
    if (open.content.size() < sizeof header)
        return Fail(io, kExitDamaged, path + ": not a Cofferly document (shorter than a header)");
    memcpy(&header, open.content.data(), sizeof header);
    if (header.Signature != kDocumentSignature)
        return Fail(io, kExitDamaged, path + ": not a Cofferly document (no document signature)");

    SecretString password;
    std::string error;
    const std::string prompt = "Password for " + FileName(path) + ": ";
    if (!ReadPassword(options.passwordFd, prompt.c_str(), password, error))
        return Fail(io, kExitUsage, error);
    // The digest counts the first 254 characters, as the dialogs take them.
    open.digest = PasswordDigest(password.c_str());
    switch (OpenDocumentImage(open.content.data(), open.content.size(), open.digest, open.document,
                              !forChange)) {
    case ImageFault::None: return kExitOk;
    case ImageFault::WrongPassword: return Fail(io, kExitWrongPassword, path + ": wrong password");
    case ImageFault::TooManyRecords:
        return Fail(io, kExitDamaged,
                    path + ": damaged: the header counts " +
                        std::to_string(open.document.header.RecordCount) +
                        " records, a document holds at most " + std::to_string(MaxRecords));
    case ImageFault::Truncated:
        return Fail(io, kExitDamaged,
                    path + ": damaged: the file holds " + std::to_string(open.document.actualSize) +
                        " bytes, its " + std::to_string(open.document.header.RecordCount) +
                        " records need " + std::to_string(open.document.expectedSize));
    case ImageFault::NoHeader:
    case ImageFault::BadSignature: break;
    }
    return Fail(io, kExitDamaged, path + ": not a Cofferly document");
}

int AskNewPassword(CommandIo io, int fd, uint32_t& digest) {
    SecretString password, again;
    std::string error;
    if (!ReadPassword(fd, "New password: ", password, error))
        return Fail(io, kExitUsage, error);
    if (fd == kTerminal) {
        if (!ReadPassword(fd, "New password again: ", again, error))
            return Fail(io, kExitUsage, error);
        if (again != password)
            return Fail(io, kExitUsage, "the new passwords do not match; nothing changed");
    }
    if (password.size() < 4)
        return Fail(io, kExitUsage, "the new password is too short: at least 4 characters");
    if (password.size() > kMaxPasswordLength)
        return Fail(io, kExitUsage,
                    "the new password is too long: at most " + std::to_string(kMaxPasswordLength) +
                        " characters, as the program's password dialogs take");
    digest = PasswordDigest(password.c_str());
    return kExitOk;
}

int WriteBack(CommandIo io, OpenDocument& open, uint32_t digest) {
    const SecretBytes image = BuildDocumentImage(open.document.header, digest, open.document.table);
    FileResult written = open.file.Replace(open.content, image);
    if (!written)
        return Fail(io,
                    written.fault == FileFault::ReadOnly || written.fault == FileFault::Locked
                        ? kExitLocked
                        : kExitWriteFailed,
                    written.message);
    if (open.document.legacy)
        io.err << "cofferly-cli: converted to version " << kCurrentMajorVersion << '.'
               << kCurrentMinorVersion << "; the backup keeps the old file\n";
    return kExitOk;
}

SecretString DisplayText(std::string_view text, bool keepLineBreaks) {
    SecretString shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (keepLineBreaks && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            shown.push_back('\n');
        } else if ((c < 0x20 && c != '\t') || c == 0x7F ||
                   (c >= 0x80 && c < 0xA0 &&
                    (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D))) {
            shown.push_back('?');
        } else {
            Cp1252ToUtf8(text.substr(i, 1), shown);
        }
    }
    return shown;
}
