// The commands that write: import, convert, passwd, new; and generate.
#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "document/store/document_format.h"

#include <filesystem>

#ifndef COFFERLY_CLI_NO_IMPORT
#include "cli/account_import.h"
#include "cli/csv_reader.h"
#endif

int ConvertCommand(CommandIo io, const DocumentOptions& options, const std::string& protection) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    if (!protection.empty()) {
        const DocumentKind kind = ProtectionKind(protection);
        if (kind == document.kind && !document.legacy) {
            io.out << options.path << ": already " << protection << "; nothing to convert\n";
            return kExitOk;
        }
        if (kind != document.kind) {
            const SecretString password = document.password;
            if (int code = KeyDocument(io, password, kind, document))
                return code;
        }
        if (int code = WriteBack(io, options.path, document))
            return code;
        io.out << options.path << ": " << document.table.Count() << " accounts written "
               << (kind == DocumentKind::Protected ? "protected" : "classic") << "\n";
        if (kind == DocumentKind::Classic)
            io.err << "cofferly-cli: " << kClassicWarning << "\n";
        return kExitOk;
    }
    if (!document.legacy) {
        io.out << options.path << ": already version " << document.header.MajorVersion << '.'
               << document.header.MinorVersion << "; nothing to convert\n";
        return kExitOk;
    }
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": " << document.table.Count() << " accounts written as version "
           << kCurrentMajorVersion << '.' << kCurrentMinorVersion << "\n";
    return kExitOk;
}

int PasswdCommand(CommandIo io, const DocumentOptions& options) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    SecretString password;
    if (int code = AskNewPassword(io, options.passwordFd, password))
        return code;
    // The kind stays; a protected document gets a new salt with its key.
    if (int code = KeyDocument(io, password, document.kind, document))
        return code;
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": access password changed\n";
    return kExitOk;
}

int NewCommand(CommandIo io, const DocumentOptions& options, const std::string& protection) {
    if (std::filesystem::exists(options.path))
        return Fail(io, kExitExists, options.path + ": already exists; not changed");
    SecretString password;
    if (int code = AskNewPassword(io, options.passwordFd, password))
        return code;
    LoadedDocument empty;
    if (int code = KeyDocument(io, password, ProtectionKind(protection), empty))
        return code;
    if (int code = WriteNewDocument(io, options.path, empty))
        return code;
    io.out << options.path << ": new empty document\n";
    return kExitOk;
}

int GenerateCommand(CommandIo io, unsigned length) {
    char password[sizeof(AccountRecord::Password)];
    if (!GenerateRandomPassword(length, SystemRandomBytes, nullptr, password, sizeof password))
        return Fail(io, kExitFailure, "the system's random source failed");
    io.out << password << '\n';
    WipeMemory(password, sizeof password);
    return io.out.flush() ? kExitOk : kExitFailure;
}

#ifdef COFFERLY_CLI_NO_IMPORT
int ImportCommand(CommandIo io, const DocumentOptions&, const ImportOptions&) {
    return Fail(io, kExitUsage, "import is not part of this build");
}
#else
namespace {

constexpr size_t kLargestSource = 64u << 20;

void ListLines(CommandIo io, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        io.err << "  " << line << '\n';
}

constexpr size_t kProgressStep = 256;

void ReportProgress(size_t done, size_t total, void* context) {
    CommandIo& io = *static_cast<CommandIo*>(context);
    io.err << "cofferly-cli: import: " << done << " of " << total << " rows\n";
}

} // namespace

int ImportCommand(CommandIo io, const DocumentOptions& options, const ImportOptions& import) {
    if (import.from != "csv")
        return Fail(io, kExitUsage, "--from: only csv can be imported");
    LoadedDocument document;
    if (import.createNew) {
        if (std::filesystem::exists(options.path))
            return Fail(io, kExitExists, options.path + ": already exists; import without --new");
    } else if (int code = LoadWithPassword(io, options, document)) {
        return code;
    }

    SecretString text;
    FaultKind readFault;
    const std::string unread =
        ReadInputFile(CompanionFiles(), import.source, kLargestSource, text, readFault);
    if (!unread.empty())
        return Fail(io, ExitCodeFor(readFault), unread);
    std::vector<CsvRow> rows;
    const CsvFailure failure = ReadCsv(text, rows);
    if (failure.failed)
        return Fail(io, kExitImportRefused,
                    import.source + ": line " + std::to_string(failure.line) + ": " +
                        failure.message + "; nothing imported");
    if (rows.empty())
        return Fail(io, kExitImportRefused, import.source + ": no header row; nothing imported");
    ColumnMapping mapping;
    std::string error;
    if (!MapColumns(rows.front(), import.columns, mapping, error))
        return Fail(io, kExitImportRefused, import.source + ": " + error + "; nothing imported");

    RecordTable& table = document.table;
    const bool progress = rows.size() > kProgressStep;
    ImportPlan plan = PlanImport(rows, mapping, table.Count(), import.cut,
                                 progress ? ReportProgress : nullptr, &io, kProgressStep);
    if (!plan.refused.empty()) {
        Fail(io, kExitImportRefused,
             import.source + ": " + std::to_string(plan.refused.size()) +
                 (plan.refused.size() == 1 ? " row" : " rows") +
                 " a document cannot hold; nothing imported:");
        ListLines(io, plan.refused);
        return kExitImportRefused;
    }
    if (!import.cut && (!plan.tooLong.empty() || !plan.surplus.empty())) {
        Fail(io, kExitImportRefused,
             import.source + ": does not fit; nothing imported (--cut cuts the long texts and "
                             "leaves the surplus accounts out):");
        ListLines(io, plan.tooLong);
        ListLines(io, plan.surplus);
        return kExitImportRefused;
    }
    if (!plan.tooLong.empty() || !plan.surplus.empty()) {
        io.err << "cofferly-cli: " << import.source << ": cut to fit:\n";
        ListLines(io, plan.tooLong);
        ListLines(io, plan.surplus);
    }

    if (import.createNew) {
        SecretString password;
        if (AskNewPassword(io, options.passwordFd, password) != kExitOk)
            return kExitUsage;
        if (int code = KeyDocument(io, password, ProtectionKind(import.protection), document))
            return code;
    }
    for (const AccountRecord& record : plan.accounts)
        table.Append(record);
    if (progress)
        io.err << "cofferly-cli: import: writing " << options.path << '\n';
    if (import.createNew) {
        if (int code = WriteNewDocument(io, options.path, document))
            return code;
    } else if (int code = WriteBack(io, options.path, document)) {
        return code;
    }
    io.out << options.path << ": " << plan.accounts.size() << " accounts imported, "
           << table.Count() << " in all\n";
    return kExitOk;
}
#endif
