// The commands that write: import, convert, passwd, new; and generate.
#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "document/store/document_format.h"

#include <filesystem>

#include "cli/account_import.h"
#include "cli/csv_reader.h"
#include "cli/json_import.h"

#include <memory>

namespace {

// A protected document of version 4.0, whose texts are in a legacy code
// page: any write makes it 4.1.
bool OlderProtected(const LoadedDocument& document) {
    return document.kind == DocumentKind::Protected &&
           document.header.MinorVersion < kProtectedMinorVersion;
}

} // namespace

// With a protection named, the document is brought to that kind; without one, it keeps its kind
// and only an older version is written anew. Each helper returns 0 for success, so any other code
// ends the command before the steps after it.
int ConvertCommand(CommandIo io, const DocumentOptions& options, const std::string& protection) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    if (!protection.empty()) {
        const DocumentKind kind = ProtectionKind(protection);
        // The same kind alone is not enough to stop: a legacy document or an older protected one
        // is still written, to bring its version up.
        if (kind == document.kind && !document.legacy && !OlderProtected(document)) {
            io.out << options.path << ": already " << protection << "; nothing to convert\n";
            return kExitOk;
        }
        if (kind != document.kind) {
            // KeyDocument works on the document that holds this password, so it is given a copy
            // that cannot change under it.
            const SecretString password = document.password;
            if (int code = KeyDocument(io, password, kind, document))
                return code;
        }
        // Also reached without new keying, when the kind is right and just the version is old.
        if (int code = WriteBack(io, options.path, document))
            return code;
        io.out << options.path << ": " << document.table.Count() << " accounts written "
               << (kind == DocumentKind::Protected ? "protected" : "classic") << "\n";
        if (kind == DocumentKind::Classic)
            io.err << "cofferly-cli: " << kClassicWarning << "\n";
        return kExitOk;
    }
    // Must come before the test of `legacy`: an older protected document without that flag would
    // otherwise be reported as having nothing to convert.
    if (OlderProtected(document)) {
        if (int code = WriteBack(io, options.path, document))
            return code;
        io.out << options.path << ": " << document.table.Count() << " accounts written as version "
               << kProtectedMajorVersion << '.' << kProtectedMinorVersion << "\n";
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

// The document must open with its present password before a new one is asked for. Keying changes
// it in memory only until WriteBack, so a failure in an earlier step returns without a write.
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
    // Checked before the password is asked for, so that nobody types one for a document that
    // cannot be made.
    if (std::filesystem::exists(options.path))
        return Fail(io, kExitExists, options.path + ": already exists; not changed");
    SecretString password;
    if (int code = AskNewPassword(io, options.passwordFd, password))
        return code;
    // Its table has a count of 0 and has taken no memory for records.
    LoadedDocument empty;
    if (int code = KeyDocument(io, password, ProtectionKind(protection), empty))
        return code;
    if (int code = WriteNewDocument(io, options.path, empty))
        return code;
    io.out << options.path << ": new empty document\n";
    return kExitOk;
}

int GenerateCommand(CommandIo io, unsigned length) {
    // As large as the password field of a record, so a generated password with its zero fits there
    // too.
    char password[sizeof(AccountRecord::Password)];
    if (!GenerateRandomPassword(length, SystemRandomBytes, nullptr, password, sizeof password))
        return Fail(io, kExitFailure, "the system's random source failed");
    io.out << password << '\n';
    WipeMemory(password, sizeof password);
    // Output may sit in the stream's buffer until now, so a full disk or a closed pipe may show
    // only here; the exit code then tells a script that it got no password.
    return io.out.flush() ? kExitOk : kExitFailure;
}

namespace {

// 64 * 1048576 = 67108864 bytes, the limit given to the readers of both source formats.
constexpr size_t kLargestSource = 64u << 20;
// In rows: a source of 600 reports at 256 and at 512. It is also the size above which
// ImportCommand announces the writing.
constexpr size_t kProgressStep = 256;

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void List(CommandIo io, const ListedLines& listed) {
    for (const std::string& line : listed.lines)
        io.err << "  " << line << '\n';
    // Lines beyond those kept are known only by their number.
    if (listed.unlisted)
        io.err << "  and " << listed.unlisted << " more\n";
}

// Each column and where its texts went.
void ReportColumns(CommandIo io, const std::string& source, const ImportPlan& plan,
                   const ColumnMapping& mapping) {
    io.out << source << ": columns:\n";
    for (const ColumnReport& column : plan.columns) {
        io.out << "  \"" << column.title << "\": ";
        switch (column.use) {
        case ColumnUse::Field: io.out << FieldName(column.field); break;
        case ColumnUse::Notes:
            io.out << "kept in the notes as \"" << column.title << ": ...\"";
            break;
        case ColumnUse::LeftOut: io.out << "left out, as --columns asked"; break;
        case ColumnUse::Empty: io.out << "ignored: empty in every row"; break;
        }
        io.out << '\n';
    }
    if (mapping.nameFromSite)
        io.out << "  AccountName: the host of the web site (no column names the accounts)\n";
}

// What the row callback keeps from one call to the next, passed to it as the context pointer. The
// references belong to ImportCommand and must outlive the reading; `rules` has to be filled in
// before the first row, when the planner is made from it.
struct ImportReading {
    CommandIo io;
    const std::string& columns;
    const ImportRules& rules;
    const LoadedDocument& document;
    bool progress;
    CsvRow header;
    ColumnMapping mapping;
    // Null until the header row is mapped, which is how TakeRow tells the header from the rows
    // after it. Declared after the header and the mapping it is built from, so it is destroyed
    // before them.
    std::unique_ptr<ImportPlanner> planner;
    std::string error;
};

// Takes the rows of CSV and JSON alike. The first is the header: it is mapped to fields and the
// planner is built on it, together with the accounts already in the document. Each later row goes
// to the planner. False asks the reader to stop; after a failed mapping the reason is in
// reading.error.
bool TakeRow(CsvRow& row, void* context) {
    ImportReading& reading = *static_cast<ImportReading*>(context);
    if (!reading.planner) {
        // The caller's row is left moved from, so the header must be read from `reading`
        // afterwards.
        reading.header = std::move(row);
        if (!MapColumns(reading.header, reading.columns, reading.mapping, reading.error))
            return false;
        reading.planner = std::make_unique<ImportPlanner>(
            reading.header, reading.mapping, reading.rules, reading.document.Records(),
            static_cast<uint32_t>(reading.document.Count()));
        return true;
    }
    const bool more = reading.planner->Add(row);
    const size_t done = reading.planner->RowsRead();
    if (reading.progress && done % kProgressStep == 0)
        reading.io.err << "cofferly-cli: import: " << done << " rows checked\n";
    return more;
}

#ifndef COFFERLY_CLI_NO_IMPORT
// Lets the file reader, which takes a plain function and a context, feed the stream object.
bool FeedCsv(std::string_view piece, void* context) {
    return static_cast<CsvStream*>(context)->Feed(piece);
}

// Every row through the planner; an empty text, or why nothing is imported.
std::string ReadCsvSource(const std::string& source, ImportReading& reading, FaultKind& kind) {
    CsvStream stream(TakeRow, &reading);
    std::string unread =
        StreamInputFile(CompanionFiles(), source, kLargestSource, FeedCsv, &stream, kind);
    if (!unread.empty())
        return unread;
    // Until here `kind` was for StreamInputFile to set. The file has now been read, so what
    // follows is a fault of its content, which ImportCommand turns into kExitImportRefused.
    kind = FaultKind::Damaged;
    if (!stream.Stopped())
        stream.Finish();
    // The order picks the message: a CSV fault with its line first, then a header that could not
    // be mapped. With neither and still no planner, no header row ever came, as with an empty
    // file. An empty answer therefore means that the planner exists, and ImportCommand uses it
    // without a check.
    if (stream.Failure().failed)
        return source + ": line " + std::to_string(stream.Failure().line) + ": " +
               stream.Failure().message + "; nothing imported";
    if (!reading.error.empty())
        return source + ": " + reading.error + "; nothing imported";
    if (!reading.planner)
        return source + ": no header row; nothing imported";
    return {};
}
#endif

// Unlike CSV, the text is read whole, since it is gone through twice: once for the names that make
// up a header, once for the rows. The header is handed to TakeRow as if it were a first CSV row,
// so that the rest of the import is the same for both.
std::string ReadJsonSource(const std::string& source, ImportReading& reading, FaultKind& kind) {
    SecretString text;
    std::string unread = ReadInputFile(CompanionFiles(), source, kLargestSource, text, kind);
    if (!unread.empty())
        return unread;
    kind = FaultKind::Damaged;
    std::string error;
    CsvRow header;
    // The steps depend on their order: TakeRow moves `header` into `reading`, and the rows are
    // then laid out by reading.header. If `error` is empty at a failure, TakeRow's own reason is
    // used.
    if (!ReadJsonHeader(text, header, error) || !TakeRow(header, &reading) ||
        !ReadJsonRows(text, reading.header, TakeRow, &reading, error))
        return source + ": " + (error.empty() ? reading.error : error) + "; nothing imported";
    return {};
}

// Any name other than the two tested, an empty one included, means Skip.
Duplicates DuplicatesRule(const std::string& name) {
    return name == "keep"      ? Duplicates::Keep
           : name == "replace" ? Duplicates::Replace
                               : Duplicates::Skip;
}

std::string Summary(const std::string& path, const ImportPlan& plan, const ImportOptions& import,
                    uint32_t total) {
    // The plan's accounts are either appended or put over old ones: 10 accounts with 7 appended
    // leave 3 replaced. That is why "replace" has no clause of its own for duplicates below.
    const size_t replaced = plan.accounts.size() - plan.Appended();
    std::string summary =
        path + ": " + Counted(plan.Appended(), "account", "accounts") + " imported";
    if (replaced)
        summary += ", " + Counted(replaced, "account", "accounts") + " replaced";
    if (plan.duplicates && import.duplicates == "skip")
        summary += ", " + Counted(plan.duplicates, "duplicate", "duplicates") +
                   " of accounts already there skipped (--duplicates keep or replace)";
    if (plan.duplicates && import.duplicates == "keep")
        summary += ", " + Counted(plan.duplicates, "duplicate", "duplicates") + " kept";
    if (plan.refusedRows)
        summary += ", " + Counted(plan.refusedRows, "row", "rows") + " refused";
    return summary + ", " + std::to_string(total) + " in all\n";
}

} // namespace

// Reads the source into a plan first and touches the table only when the plan stands. Refused
// rows, unless they may be skipped, end the command before a new password is asked for, a record
// changed or a file written.
int ImportCommand(CommandIo io, const DocumentOptions& options, const ImportOptions& import) {
#ifdef COFFERLY_CLI_NO_IMPORT
    if (import.from != "json")
        return Fail(io, kExitUsage, "--from: only json can be imported by this build");
#endif
    LoadedDocument document;
    if (import.createNew) {
        // For a new document `document` stays empty, so the planner gets no earlier accounts to
        // compare with.
        if (std::filesystem::exists(options.path))
            return Fail(io, kExitExists, options.path + ": already exists; import without --new");
    } else if (int code = LoadWithPassword(io, options, document)) {
        return code;
    }

    ImportRules rules;
    // A new document is protected unless asked, and keeps any text.
    rules.fields = import.createNew ? FieldRules{ProtectionKind(import.protection),
                                                 CompanionCodec(kCodePage1252)}
                                    : document.Rules();
    rules.cut = import.cut;
    rules.replaceUnmappable = import.replaceUnmappable;
    rules.duplicates = DuplicatesRule(import.duplicates);
    rules.unit = import.from == "json" ? "entry" : "line";
    // The values follow the order of the members; the planner starts as null and is made by
    // TakeRow.
    ImportReading reading{io, import.columns, rules, document, true, {}, {}, nullptr, {}};
    FaultKind kind = FaultKind::Other;
#ifdef COFFERLY_CLI_NO_IMPORT
    const std::string unread = ReadJsonSource(import.source, reading, kind);
#else
    const std::string unread = import.from == "json" ? ReadJsonSource(import.source, reading, kind)
                                                     : ReadCsvSource(import.source, reading, kind);
#endif
    // A fault in the content has its own exit code; a file that could not be read gets the one for
    // its kind.
    if (!unread.empty())
        return Fail(io, kind == FaultKind::Damaged ? kExitImportRefused : ExitCodeFor(kind),
                    unread);

    // The plan belongs to the planner, so `reading` must live until the summary is written.
    ImportPlan& plan = reading.planner->Finish();
    ReportColumns(io, import.source, plan, reading.mapping);
    if (plan.refusedRows && !import.skipRefused) {
        Fail(io, kExitImportRefused,
             import.source + ": " + Counted(plan.refusedRows, "row", "rows") +
                 " refused; nothing imported (--skip-refused imports the others):");
        List(io, plan.refused);
        if (plan.outsideCodePage)
            io.err << "  (a classic document keeps only the characters of its code page: "
                      "--replace-unmappable stores ? for the others, a protected document keeps "
                      "them all)\n";
        return kExitImportRefused;
    }
    // Only reached with skipRefused set: the refused rows are listed and the others go on.
    if (plan.refusedRows) {
        io.err << "cofferly-cli: " << import.source << ": "
               << Counted(plan.refusedRows, "row", "rows") << " refused and left out:\n";
        List(io, plan.refused);
    }
    if (plan.changed.Count()) {
        io.err << "cofferly-cli: " << import.source << ": changed to fit:\n";
        List(io, plan.changed);
    }

    if (import.createNew) {
        SecretString password;
        if (AskNewPassword(io, options.passwordFd, password) != kExitOk)
            return kExitUsage;
        if (int code = KeyDocument(io, password, ProtectionKind(import.protection), document))
            return code;
    }
    RecordTable& table = document.table;
    for (size_t i = 0; i < plan.accounts.size(); ++i) {
        // `replaces` runs parallel to `accounts`: below zero means a new account, otherwise it is
        // the index of the record to overwrite. With -1 and 4, the first account goes to the end
        // and the second over record 4. Appending moves no record, so the indexes stay right
        // throughout the loop.
        if (plan.replaces[i] < 0)
            table.Append(plan.accounts[i]);
        else
            table.Records()[plan.replaces[i]] = plan.accounts[i];
    }
    // A new document is written even without a single account, while an existing one is left alone
    // when the plan has none to bring in.
    if (import.createNew) {
        if (int code = WriteNewDocument(io, options.path, document))
            return code;
    } else if (!plan.accounts.empty()) {
        if (plan.rowsRead > kProgressStep)
            io.err << "cofferly-cli: import: writing " << options.path << '\n';
        if (int code = WriteBack(io, options.path, document))
            return code;
    }
    // The total is counted after the merge, so it includes the accounts that were there before.
    io.out << Summary(options.path, plan, import, table.Count());
    return kExitOk;
}
