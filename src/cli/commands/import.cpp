// import: the accounts of another keeper's CSV export or own file (a KeePass
// database, Bitwarden's JSON, Password Safe's text), or of a JSON export of
// ours.
#include "cli/commands/command_setup.h"
#include "cli/account_import.h"
#include "cli/command_support.h"
#include "cli/csv_reader.h"
#include "cli/exit_codes.h"
#include "cli/importers/native_source.h"
#include "cli/json_import.h"
#include "cli/password_input.h"
#include "win/file_paths.h"

#include <filesystem>
#include <memory>

namespace {

constexpr const char* kImportFormats =
    "the source's format: csv, json (an export of cofferly-cli), kdbx (a KeePass or KeePassXC "
    "database), bitwarden-json (Bitwarden's unencrypted JSON export) or pwsafe-text (Password "
    "Safe's plain-text export); without it found from the file, csv when it shows none of the "
    "others";

// The values here are the defaults of the options. ImportCommand takes its own copy, because it
// fills in from when the format has to be found from the file.
struct ImportOptions {
    std::string source;
    std::string from; // empty: found from the file
    std::string keyFile;
    std::string columns;
    bool createNew = false;
    bool cut = false; // the notes only
    bool skipRefused = false;
    bool replaceUnmappable = false;
    bool keepTimes = false;            // KeePassXC's, in the notes
    std::string duplicates = "skip";   // skip, keep or replace
    std::string protection = "strong"; // of a new document: strong or classic
};

// 64 x 2^20 = 67108864 bytes, the limit given with each read of a source or a key file.
constexpr size_t kLargestSource = 64u << 20;
// Used twice: a progress note after each 256 rows, and a note before writing when more than 256
// rows were read.
constexpr size_t kProgressStep = 256;

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Prints the lines that were kept and then, if there were more, just their number.
void List(CommandIo io, const ListedLines& listed) {
    for (const std::string& line : listed.lines)
        io.err << "  " << line << '\n';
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
        case ColumnUse::Noise:
            // The hint is for KeePassXC alone, since --keep-times concerns its time columns. The
            // name is made a std::string so that == compares the text and not addresses.
            io.out << "left out: " << mapping.noiseOf << "'s own bookkeeping"
                   << (std::string(mapping.noiseOf) == "KeePassXC" ? " (--keep-times keeps it)"
                                                                   : "");
            break;
        case ColumnUse::Empty: io.out << "ignored: empty in every row"; break;
        }
        io.out << '\n';
    }
    if (mapping.nameFromSite)
        io.out << "  AccountName: the host of the web site (no column names the accounts)\n";
}

// What the row callbacks share through their context pointer. It holds references to the columns,
// rules and document, which must outlive it. planner is null until the header has been accepted,
// and error says why a header was not.
struct ImportReading {
    CommandIo io;
    const std::string& columns;
    bool keepTimes;
    const ImportRules& rules;
    const LoadedDocument& document;
    bool progress;
    CsvRow header;
    ColumnMapping mapping;
    std::unique_ptr<ImportPlanner> planner;
    std::string error;
};

// The one way in for rows of every format. The first row is taken as the header: its columns are
// mapped and the planner is made from them. Each later row goes to the planner. False asks the
// reader to stop; if the header was at fault, reading.error holds the reason and planner is still
// null.
bool TakeRow(CsvRow& row, void* context) {
    ImportReading& reading = *static_cast<ImportReading*>(context);
    if (!reading.planner) {
        // The header is moved out of the caller's row, so from here on reading.header is the one
        // to use.
        reading.header = std::move(row);
        if (!MapColumns(reading.header, reading.columns, reading.mapping, reading.error,
                        reading.keepTimes))
            return false;
        reading.planner = std::make_unique<ImportPlanner>(
            reading.header, reading.mapping, reading.rules, reading.document.Records(),
            static_cast<uint32_t>(reading.document.Count()));
        return true;
    }
    const bool more = reading.planner->Add(row);
    const size_t done = reading.planner->RowsRead();
    // Notes appear when the count of rows read reaches 256, 512, 768 and so on.
    if (reading.progress && done % kProgressStep == 0)
        reading.io.err << "cofferly-cli: import: " << done << " rows checked\n";
    return more;
}

// Fits the stream's member function to the plain callback StreamInputFile takes; the context is
// the CsvStream.
bool FeedCsv(std::string_view piece, void* context) {
    return static_cast<CsvStream*>(context)->Feed(piece);
}

// Every row through the planner; an empty text, or why nothing is imported.
std::string ReadCsvSource(const std::string& source, ImportReading& reading, FaultKind& kind) {
    // Pieces of the file go into the stream, and the stream calls TakeRow with each row it
    // completes, so a large file need not be held whole.
    CsvStream stream(TakeRow, &reading);
    std::string unread =
        StreamInputFile(CompanionFiles(), source, kLargestSource, FeedCsv, &stream, kind);
    if (!unread.empty())
        return unread;
    // The file itself has been read by now, so whatever fails from here on lies in its content.
    // ImportCommand turns this kind into kExitImportRefused.
    kind = FaultKind::Damaged;
    // Finish belongs to a file taken to its end and is left out when a row stopped the stream. The
    // three checks come after it because the end of the input can still bring up a failure.
    if (!stream.Stopped())
        stream.Finish();
    // A syntax failure is reported first, with its line; then a header that could not be mapped;
    // last a file that gave no row at all, where planner is still null.
    if (stream.Failure().failed)
        return source + ": line " + std::to_string(stream.Failure().line) + ": " +
               stream.Failure().message + "; nothing imported";
    if (!reading.error.empty())
        return source + ": " + reading.error + "; nothing imported";
    if (!reading.planner)
        return source + ": no header row; nothing imported";
    return {};
}

std::string ReadJsonSource(const std::string& source, ImportReading& reading, FaultKind& kind) {
    // Unlike CSV, the JSON is read whole, since it is gone through twice: once for the header and
    // once for the rows.
    SecretString text;
    std::string unread = ReadInputFile(CompanionFiles(), source, kLargestSource, text, kind);
    if (!unread.empty())
        return unread;
    kind = FaultKind::Damaged;
    std::string error;
    CsvRow header;
    // TakeRow empties header by moving it, so ReadJsonRows is given reading.header. If error is
    // empty the refusal came from TakeRow, and the message is taken from reading.error.
    if (!ReadJsonHeader(text, header, error) || !TakeRow(header, &reading) ||
        !ReadJsonRows(text, reading.header, TakeRow, &reading, error))
        return source + ": " + (error.empty() ? reading.error : error) + "; nothing imported";
    return {};
}

// The first piece of a file, enough for its signatures or its first line.
bool KeepFirstPiece(std::string_view piece, void* context) {
    static_cast<SecretString*>(context)->assign(piece.data(), piece.size());
    // False ends the reading after one piece. FindFormat relies on this stop not being reported as
    // an unreadable file.
    return false;
}

// The format the file shows, or csv; an empty text, or why it is not read.
std::string FindFormat(const std::string& source, std::string& from, FaultKind& kind) {
    SecretString start;
    std::string unread =
        StreamInputFile(CompanionFiles(), source, kLargestSource, KeepFirstPiece, &start, kind);
    if (!unread.empty())
        return unread;
    NativeFormat format;
    // format is used only when a native format was recognised; anything else is treated as CSV.
    from = DetectNativeFormat(start, format) ? NativeFormatName(format) : "csv";
    return {};
}

// A keeper's own file as its table, its password asked (first, before the
// document's) once its header has passed every check.
std::string ReadNativeFile(CommandIo io, const std::string& source, NativeFormat format,
                           const ImportOptions& import, int passwordFd, SourceTable& table,
                           int& code) {
    // The exit code for most refusals, set first so that later returns need only the message.
    // Where another code fits, "return code = X, text" uses the comma operator: it sets code and
    // then returns the text.
    code = kExitImportRefused;
    std::string error;
    SecretString bytes;
    FaultKind kind = FaultKind::Other;
    std::string unread = ReadInputFile(CompanionFiles(), source, kLargestSource, bytes, kind);
    if (!unread.empty())
        return code = ExitCodeFor(kind), unread;
    // Comes before the password prompt, so nobody types a password for a file that would be
    // refused by its header.
    if (!CheckNativeSource(format, bytes, error))
        return source + ": " + error + "; nothing imported";
    SecretString password;
    // Declared out here, not in the block that reads the key file, because key keeps pointers to
    // keyFile and password until ReadNativeSource has run.
    SecretBytes keyFile;
    NativeSourceKey key;
    if (NativeFormatKeyed(format)) {
        if (!import.keyFile.empty()) {
            SecretString keyBytes;
            unread =
                ReadInputFile(CompanionFiles(), import.keyFile, kLargestSource, keyBytes, kind);
            if (!unread.empty())
                return code = ExitCodeFor(kind), "--key-file " + unread;
            keyFile.assign(keyBytes.begin(), keyBytes.end());
            key.keyFile = &keyFile;
        }
        const std::string prompt = "Password for " + PathFileName(source, kAnySeparator) +
                                   (key.keyFile ? " (empty for the key file alone): " : ": ");
        if (!ReadPassword(passwordFd, prompt.c_str(), password, error, PasswordForm::AsTyped))
            return code = kExitUsage, error;
        // A null key.password means there is no password, which differs from an empty one. With a
        // key file and an empty answer it stays null, and the key file opens the database alone.
        // Without a key file an empty answer is passed on as an empty password.
        if (!key.keyFile || !password.empty())
            key.password = &password;
    }
    const NativeFault fault = ReadNativeSource(format, bytes, key, table, error);
    // A wrong password or key file has its own exit code, so a script can tell it from a damaged
    // source.
    if (fault == NativeFault::WrongKey)
        return code = kExitWrongPassword, source + ": " + error;
    if (fault != NativeFault::None)
        return source + ": " + error + "; nothing imported";
    return {};
}

// The table's rows through the planner, as a CSV file's would go.
std::string FeedTable(const std::string& source, SourceTable& table, ImportReading& reading) {
    // Only a header that cannot be mapped is an error here. When a later row returns false the
    // loop just ends, and what the planner noted by then is reported from its plan.
    if (!TakeRow(table.header, &reading))
        return source + ": " + reading.error + "; nothing imported";
    for (CsvRow& row : table.rows)
        if (!TakeRow(row, &reading))
            break;
    return {};
}

// Any other word means skip, which is also the option's default; the parser admits only the three.
Duplicates DuplicatesRule(const std::string& name) {
    return name == "keep"      ? Duplicates::Keep
           : name == "replace" ? Duplicates::Replace
                               : Duplicates::Skip;
}

std::string Summary(const std::string& path, const ImportPlan& plan, const ImportOptions& import,
                    uint32_t total) {
    // The plan's accounts are those appended and those replacing an old one, so 10 accounts with 7
    // appended leave 3 replaced.
    const size_t replaced = plan.accounts.size() - plan.Appended();
    std::string summary =
        path + ": " + Counted(plan.Appended(), "account", "accounts") + " imported";
    if (replaced)
        summary += ", " + Counted(replaced, "account", "accounts") + " replaced";
    // Duplicates are named for skip and keep. Under replace they are not listed here, as the
    // replaced accounts have already been counted above.
    if (plan.duplicates && import.duplicates == "skip")
        summary += ", " + Counted(plan.duplicates, "duplicate", "duplicates") +
                   " of accounts already there skipped (--duplicates keep or replace)";
    if (plan.duplicates && import.duplicates == "keep")
        summary += ", " + Counted(plan.duplicates, "duplicate", "duplicates") + " kept";
    if (plan.refusedRows)
        summary += ", " + Counted(plan.refusedRows, "row", "rows") + " refused";
    return summary + ", " + std::to_string(total) + " in all\n";
}

int ImportCommand(CommandIo io, const DocumentOptions& options, ImportOptions import) {
    // Asked first, before any password and before the source is read.
    if (import.createNew && std::filesystem::exists(options.path))
        return Fail(io, kExitExists, options.path + ": already exists; import without --new");
    FaultKind kind = FaultKind::Other;
    if (import.from.empty()) {
        const std::string unread = FindFormat(import.source, import.from, kind);
        if (!unread.empty())
            return Fail(io, ExitCodeFor(kind), unread);
    }
    // The starting value has no meaning of its own; format is looked at only when native is true.
    NativeFormat format = NativeFormat::Kdbx;
    const bool native = NativeFormatNamed(import.from, format);
    if (!import.keyFile.empty() && !(native && NativeFormatKeyed(format)))
        return Fail(io, kExitUsage, "--key-file: only a KeePass database (--from kdbx) takes one");
    SourceTable source;
    // The source's password is read before the document's. Both may come from the same descriptor,
    // one line each, so swapping these two steps would hand each password to the wrong file.
    if (native) {
        int code;
        const std::string unread =
            ReadNativeFile(io, import.source, format, import, options.passwordFd, source, code);
        if (!unread.empty())
            return Fail(io, code, unread);
    }
    LoadedDocument document;
    // With --new nothing is loaded and document stays empty, so the planner has no existing
    // accounts to find duplicates among.
    if (!import.createNew)
        if (int code = LoadWithPassword(io, options, document))
            return code;

    // The planner checks rows by these rules, so they must describe the document that will be
    // written: for a new one the kind asked for, for a loaded one its own.
    ImportRules rules;
    // A new document is protected unless asked, and keeps any text.
    rules.fields = import.createNew ? FieldRules{ProtectionKind(import.protection),
                                                 CompanionCodec(kCodePage1252)}
                                    : document.Rules();
    rules.cut = import.cut;
    rules.replaceUnmappable = import.replaceUnmappable;
    rules.duplicates = DuplicatesRule(import.duplicates);
    // A Password Safe export's rows are its lines; the others' their entries.
    rules.unit = import.from == "csv" || import.from == "pwsafe-text" ? "line" : "entry";
    // The first five members and the progress flag are set here; header, mapping, planner and
    // error start empty and are filled by TakeRow.
    ImportReading reading{
        io, import.columns, import.keepTimes, rules, document, true, {}, {}, nullptr, {}};
    std::string unread;
    if (native) {
        unread = FeedTable(import.source, source, reading);
        // FeedTable does not set a kind, and the file was already read without trouble, so a
        // failure here is one of content.
        kind = FaultKind::Damaged;
    } else if (import.from == "json") {
        unread = ReadJsonSource(import.source, reading, kind);
    } else {
        unread = ReadCsvSource(import.source, reading, kind);
    }
    if (!unread.empty())
        return Fail(io, kind == FaultKind::Damaged ? kExitImportRefused : ExitCodeFor(kind),
                    unread);

    // planner is set at this point: the CSV reader refuses a file without a header, and the other
    // two readers pass their header to TakeRow first and fail if it is not accepted. Until here
    // the document has not been changed.
    ImportPlan& plan = reading.planner->Finish();
    ReportColumns(io, import.source, plan, reading.mapping);
    // A line starting with a space continues the one before and is indented further; the others
    // get the source's name in front. front() needs each line to be non-empty.
    for (const std::string& line : source.leftOut)
        io.out << (line.front() == ' ' ? "  " : import.source + ": ") << line << '\n';
    // Without --skip-refused a single refused row ends the import here, before a new password is
    // asked and before the table is touched.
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
    if (plan.refusedRows) {
        io.err << "cofferly-cli: " << import.source << ": "
               << Counted(plan.refusedRows, "row", "rows") << " refused and left out:\n";
        List(io, plan.refused);
    }
    // Accounts that are imported, but not exactly as they stood in the source; each change is
    // listed so that none goes unnoticed.
    if (plan.changed.Count()) {
        io.err << "cofferly-cli: " << import.source << ": changed to fit:\n";
        List(io, plan.changed);
    }

    // The new password is asked after the rows have passed, so a refused import does not ask for
    // one. On a descriptor it follows the source's password, if there was one.
    if (import.createNew) {
        SecretString password;
        if (AskNewPassword(io, options.passwordFd, password) != kExitOk)
            return kExitUsage;
        // Uses the same protection word as the rules above, so the rows were checked against the
        // limits of the kind now being made.
        if (int code = KeyDocument(io, password, ProtectionKind(import.protection), document))
            return code;
    }
    RecordTable& table = document.table;
    // accounts and replaces run side by side. A negative entry appends the account; otherwise the
    // entry is the index of the record to overwrite, so 3 replaces the fourth. Records() is asked
    // again each time, because a pointer kept across Append could be outdated once the table
    // grows.
    for (size_t i = 0; i < plan.accounts.size(); ++i) {
        if (plan.replaces[i] < 0)
            table.Append(plan.accounts[i]);
        else
            table.Records()[plan.replaces[i]] = plan.accounts[i];
    }
    // A new document is written even when no account came in. An existing one is left alone when
    // the plan is empty, for example when all rows were skipped as duplicates.
    if (import.createNew) {
        if (int code = WriteNewDocument(io, options.path, document))
            return code;
    } else if (!plan.accounts.empty()) {
        // Up to 256 rows no note is given; from 257 on the user is told that the writing has
        // begun.
        if (plan.rowsRead > kProgressStep)
            io.err << "cofferly-cli: import: writing " << options.path << '\n';
        if (int code = WriteBack(io, options.path, document))
            return code;
    }
    io.out << Summary(options.path, plan, import, table.Count());
    return kExitOk;
}

// "47, 47 and 127": the limits of the fields named, as a kind counts them.
std::string Limits(size_t (*limit)(AccountField), std::initializer_list<AccountField> fields) {
    std::string text;
    // left is the number of fields still to come once it has been lowered in the loop. With three
    // fields it is 2 after the first, giving a comma, 1 after the second, giving "and", and 0
    // after the last, giving nothing.
    size_t left = fields.size();
    for (AccountField field : fields) {
        text += std::to_string(limit(field));
        --left;
        text += left > 1 ? ", " : left == 1 ? " and " : "";
    }
    return text;
}

// The limits in the text are taken from the same functions that give the field limits, so the help
// follows when a field's size changes.
std::string ImportFooter() {
    const auto named = {AccountField::AccountName, AccountField::LoginName, AccountField::WebSite};
    return "\nEvery row is checked first and every problem of every row listed; nothing is "
           "written while a row is refused (unless --skip-refused). A protected document (a new "
           "one unless --protection classic) keeps text in any script; a classic one only the "
           "characters of its code page (1252, or --code-page), and a row with others is "
           "refused, naming row and field. A name, login name or web site longer than its "
           "field (" +
           Limits(WideFieldLimit, named) + " bytes of UTF-8 in a protected document, " +
           Limits(ClassicFieldLimit, named) +
           " characters in a classic one) or a password longer than " +
           std::to_string(WideFieldLimit(AccountField::Password)) + " bytes (" +
           std::to_string(ClassicFieldLimit(AccountField::Password)) +
           " characters) refuses its row: they are never cut, but a web site too long keeps "
           "its scheme and host in the field and the whole address in the notes. A row without "
           "a name is named by its web site's host; two accounts of one name from two groups "
           "or folders are named with their group (\"Work: Email\"). Columns without a field of "
           "their own (group, folder, tags, TOTP, custom fields...) are kept in the notes as "
           "\"Title: value\" lines, but another keeper's bookkeeping (KeePassXC's times "
           "unless --keep-times, Bitwarden's reprompt and type, Firefox's guid and times) is "
           "left out; the summary names each column and where it went. A KeePass "
           "database, Bitwarden's JSON and Password Safe's text export are read as they are, "
           "with no plaintext file in between: the source's password is asked first (the first "
           "line of --password-fd), then the document's; its groups, TOTP, custom fields, "
           "tags and expiry go to the notes, and what is left out (attachments, history, the "
           "recycle bin) is named in the summary.";
}

} // namespace

void AddImportCommand(CommandSetup& setup) {
    // Shared with the run, which gets a copy of the options when it is called and can change that
    // copy freely.
    auto import = std::make_shared<ImportOptions>();
    CLI::App* importCommand = setup.app.add_subcommand(
        "import",
        "add the accounts of another keeper's CSV export or own file (KeePass, Bitwarden's JSON, "
        "Password Safe's text), or of a JSON export of ours");
    AddDocument(importCommand, setup.document);
    importCommand
        ->add_option("SOURCE", import->source,
                     "the file: a CSV (UTF-8, a header row), a KeePass database, a JSON export")
        ->required();
    importCommand->add_option("--from", import->from, kImportFormats)
        ->check(CLI::IsMember({"csv", "json", "kdbx", "bitwarden-json", "pwsafe-text"}));
    importCommand->add_option("--key-file", import->keyFile,
                              "a KeePass database's key file; its password is then asked with "
                              "an empty answer for the key file alone");
    importCommand->add_option(
        "--columns", import->columns,
        "FIELD=HEADER,... : which column feeds which field (" + FieldNames() +
            "); an empty HEADER leaves the column out. Without it the usual "
            "titles are recognised: title/name, username/login, password, url/web site, "
            "notes/comments; without a name column the web site's host names the account");
    importCommand->add_flag("--new", import->createNew,
                            "create the document (asks for its new password)");
    importCommand
        ->add_option("--protection", import->protection,
                     "with --new: strong (the default) or classic")
        ->check(CLI::IsMember({"strong", "classic"}));
    // Put together at run time because it names the limits of the notes field for both kinds of
    // document.
    const std::string cutHelp =
        "cut notes longer than their field (" +
        std::to_string(WideFieldLimit(AccountField::Comments)) +
        " bytes of UTF-8 in a protected document, " +
        std::to_string(ClassicFieldLimit(AccountField::Comments)) +
        " characters in a classic one), saying what each row lost; nothing else is ever cut";
    importCommand->add_flag("--cut", import->cut, cutHelp);
    importCommand->add_flag("--skip-refused", import->skipRefused,
                            "import the rows that fit and list the refused ones; without it one "
                            "refused row refuses the whole import");
    importCommand->add_flag("--replace-unmappable", import->replaceUnmappable,
                            "into a classic document: store ? for each character outside its "
                            "code page, saying so per row; without it such a row is refused");
    importCommand->add_flag("--keep-times", import->keepTimes,
                            "keep the Last Modified and Created columns of a KeePassXC export "
                            "in the notes; without it they are left out, as Bitwarden's "
                            "reprompt and type and Firefox's guid and times always are");
    importCommand
        ->add_option("--duplicates", import->duplicates,
                     "an account with the name, login name and web site of one already in the "
                     "document: skip (the default), keep both, or replace the old one")
        ->check(CLI::IsMember({"skip", "keep", "replace"}));
    importCommand->footer(ImportFooter());
    // The run is stored and not started here: an import asks for passwords and writes files, which
    // has to wait until the whole command line has been accepted.
    importCommand->callback([io = setup.io, &document = setup.document, &run = setup.run, import] {
        run = [io, &document, import] { return ImportCommand(io, document, *import); };
    });
}
