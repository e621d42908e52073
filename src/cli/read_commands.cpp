// The commands that only read a document: list, show, export, verify.
#include "cli/account_fields.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/text_export.h"
#include "document/store/document_format.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Writes by length, so the secret is not copied into an ordinary string and a NUL does not end it.
void Write(std::ostream& out, const SecretString& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Values start in column 14: "AccountName" has 11 letters, then a colon and 2 spaces. A label may
// have at most 13 letters, since the subtraction is unsigned and would wrap.
void ShowField(std::ostream& out, const char* label, const SecretString& value) {
    const std::string pad = std::string(13 - strlen(label), ' ');
    out << label << ':' << pad;
    // Each further line of the value is indented by the same 14 spaces. An empty value still ends
    // its line, because the test for the last piece comes after the line feed is written.
    for (size_t start = 0;;) {
        const size_t end = value.find('\n', start);
        out.write(
            value.data() + start,
            static_cast<std::streamsize>((end == SecretString::npos ? value.size() : end) - start));
        out << '\n';
        if (end == SecretString::npos)
            break;
        out << std::string(14, ' ');
        start = end + 1;
    }
}

// Compares the files themselves, so another spelling of the path or a link to the same file is
// caught. An error gives false, which lets an output file that does not exist yet pass.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

int ListCommand(CommandIo io, const DocumentOptions& options, bool numbers) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    // Gathered in a SecretString and written in one go after the loop.
    SecretString names;
    for (uint32_t i = 0; i < document.Count(); ++i) {
        // Numbers start at 1, while Records() is indexed from 0.
        if (numbers)
            names += std::to_string(i + 1) + "  ";
        names += DisplayText(FieldText(document.Records()[i], AccountField::AccountName), false);
        names.push_back('\n');
    }
    Write(io.out, names);
    return FinishOutput(io);
}

int ShowCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                bool showPassword) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    int shown = 0;
    // Several accounts can share a name; each is shown, with an empty line between them.
    for (uint32_t i : AccountsNamed(document, name)) {
        const AccountRecord& record = document.Records()[i];
        if (shown++)
            io.out << '\n';
        ShowField(io.out, "AccountName", DisplayText(record.AccountName, false));
        ShowField(io.out, "LoginName", DisplayText(record.LoginName, false));
        // The stored password is turned into display text only when it was asked for.
        ShowField(io.out, "Password",
                  showPassword ? DisplayText(record.Password, false)
                               : SecretString("(hidden; --password shows it)"));
        ShowField(io.out, "WebSite", DisplayText(record.WebSite, false));
        ShowField(io.out, "Comments", DisplayText(record.Comments, true));
    }
    // The name comes from the command line and goes into a terminal message, hence TerminalSafe.
    if (!shown)
        return Fail(io, kExitNoSuchAccount,
                    options.path + ": no account named \"" + TerminalSafe(name) + "\"");
    return FinishOutput(io);
}

int ExportCommand(CommandIo io, const DocumentOptions& options, const std::string& format,
                  const std::string& outputPath, bool raw) {
    const CsvCells cells = raw ? CsvCells::Raw : CsvCells::Guarded;
    // Tested before the document is loaded, so that a refused path costs no password prompt. An
    // empty path or "-" means the output stream and has no file to compare.
    if (!outputPath.empty() && outputPath != "-" &&
        (SameFile(outputPath, options.path) ||
         SameFile(outputPath, BackupPath(options.path, CompanionFiles().Separators()))))
        return Fail(io, kExitUsage, outputPath + ": would replace the document or its backup");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    if (outputPath.empty() || outputPath == "-") {
        // In pieces: a megabyte of output need not be held at once.
        const ExportSink toStream = [](const SecretString& piece, void* context) {
            Write(*static_cast<std::ostream*>(context), piece);
            return static_cast<bool>(*static_cast<std::ostream*>(context));
        };
        // Any format other than "json" is written as CSV here and below; raw affects CSV alone.
        const bool ok =
            format == "json"
                ? ExportJsonTo(document.Records(), static_cast<uint32_t>(document.Count()),
                               toStream, &io.out)
                : ExportCsvTo(document.Records(), static_cast<uint32_t>(document.Count()), toStream,
                              &io.out, cells);
        return ok ? FinishOutput(io) : FinishOutput(io, true);
    }
    // WriteWholeFile takes one buffer, so for a file the whole export is built first, unlike the
    // pieces above.
    const SecretString text =
        format == "json"
            ? ExportJson(document.Records(), static_cast<uint32_t>(document.Count()))
            : ExportCsv(document.Records(), static_cast<uint32_t>(document.Count()), cells);
    SecretWorkMemory memory;
    const StoreFault fault =
        WriteWholeFile(CompanionFiles(), memory, outputPath,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (fault) {
        // The fault is turned into both a message and an exit code, so that scripts can tell the
        // kinds of failure apart.
        const FaultReport report = DescribeFault(CompanionFiles(), fault, true);
        return Fail(io, ExitCodeFor(report.kind), report.message);
    }
    return kExitOk;
}

int VerifyCommand(CommandIo io, const DocumentOptions& options) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    // A protected document needs no size check here; loading it with success is what the word
    // "sound" rests on.
    if (document.kind == DocumentKind::Protected) {
        // MemoryKiB is shown in whole MiB, rounded down: 65536 gives 64.
        const KdfParameters& key = document.key.Parameters;
        io.out << options.path << ": sound, protected (version " << document.header.MajorVersion
               << '.' << document.header.MinorVersion << ": Argon2id with " << key.MemoryKiB / 1024
               << " MiB, " << key.Iterations << (key.Iterations == 1 ? " pass, " : " passes, ")
               << key.Parallelism << (key.Parallelism == 1 ? " lane" : " lanes")
               << "; AES-256-GCM), " << document.Count()
               << (document.Count() == 1 ? " account" : " accounts") << '\n';
        return FinishOutput(io);
    }
    // A classic document's size follows from its header, so bytes past the last record show as a
    // difference: 1012 bytes where 1000 are expected reports 12.
    const uint64_t expected = ExpectedFileSize(document.header);
    if (document.fileSize != expected)
        return Fail(io, kExitDamaged,
                    options.path + ": damaged: " + std::to_string(document.fileSize - expected) +
                        " bytes follow the last record");
    io.out << options.path << ": sound, classic, version " << document.header.MajorVersion << '.'
           << document.header.MinorVersion << ", " << document.Count()
           << (document.Count() == 1 ? " account" : " accounts");
    // An older version is still sound; the hint is added to the same line and the command
    // succeeds.
    if (document.legacy)
        io.out << " (an older version: cofferly-cli convert makes it " << kCurrentMajorVersion
               << '.' << kCurrentMinorVersion << ")";
    io.out << '\n';
    return FinishOutput(io);
}
