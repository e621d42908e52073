#include "cli/cli_app.h"

#include "cli/commands.h"
#include "cli/exit_codes.h"

#include <CLI/CLI.hpp>

#include <functional>

namespace {

constexpr const char* kPasswordFdHelp =
    "read the password from this file descriptor, one line (0 is standard input) instead of "
    "asking on the terminal";

#ifdef COFFERLY_CLI_NO_IMPORT
constexpr const char* kBuildNote =
    "\nThis Windows build imports JSON only: its CSV reader (libcsv) is not built for "
    "Windows. Import CSV on Linux, or in the program.\n";
constexpr const char* kImportFormats = "the source's format: json (this build reads no CSV)";
#else
constexpr const char* kBuildNote = "";
constexpr const char* kImportFormats =
    "the source's format: csv (the default) or json (an export of cofferly-cli)";
#endif

void AddDocument(CLI::App* command, DocumentOptions& document, bool password = true) {
    command->add_option("FILE", document.path, "the document (.cfy)")->required();
    if (password)
        command->add_option("--password-fd", document.passwordFd, kPasswordFdHelp)
            ->check(CLI::NonNegativeNumber);
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Reads, checks, exports, imports and converts Cofferly documents.",
                 "cofferly-cli"};
    app.require_subcommand(1);
    app.footer(std::string("\nPasswords are asked on the terminal without echo, or read with "
                           "--password-fd N; never from an argument.\n\n") +
               kExitCodeHelp + kBuildNote);
    app.set_version_flag("--version", "cofferly-cli 3.5");

    CommandIo io{out, err};
    DocumentOptions document;
    std::function<int()> run;

    CLI::App* list = app.add_subcommand("list", "the account names, in table order");
    AddDocument(list, document);
    list->callback([&] { run = [&] { return ListCommand(io, document); }; });

    std::string name;
    bool showPassword = false;
    CLI::App* show = app.add_subcommand("show", "one account's fields (the password with "
                                                "--password)");
    AddDocument(show, document);
    show->add_option("NAME", name, "the account name")->required();
    show->add_flag("--password", showPassword, "show the password too");
    show->callback([&] { run = [&] { return ShowCommand(io, document, name, showPassword); }; });

    std::string format, output;
    CLI::App* exportCommand =
        app.add_subcommand("export", "every field of every account, as CSV or JSON (UTF-8)");
    AddDocument(exportCommand, document);
    exportCommand->add_option("--format", format, "csv (RFC 4180, header row) or json")
        ->required()
        ->check(CLI::IsMember({"csv", "json"}));
    exportCommand->add_option("-o,--output", output,
                              "write to this file (readable by its owner only) instead of "
                              "standard output");
    exportCommand->callback(
        [&] { run = [&] { return ExportCommand(io, document, format, output); }; });

    ImportOptions import;
    CLI::App* importCommand = app.add_subcommand(
        "import", "add the accounts of another keeper's CSV export, or of a JSON export of ours");
    AddDocument(importCommand, document);
    importCommand->add_option("SOURCE", import.source, "the CSV (UTF-8, a header row) or JSON file")
        ->required();
    importCommand->add_option("--from", import.from, kImportFormats)
        ->check(CLI::IsMember({"csv", "json"}));
    importCommand->add_option(
        "--columns", import.columns,
        "FIELD=HEADER,... : which column feeds which field (AccountName, LoginName, Password, "
        "WebSite, Comments); an empty HEADER leaves the column out. Without it the usual "
        "titles are recognised: title/name, username/login, password, url/web site, "
        "notes/comments; without a name column the web site's host names the account");
    importCommand->add_flag("--new", import.createNew,
                            "create the document (asks for its new password)");
    importCommand
        ->add_option("--protection", import.protection,
                     "with --new: strong (the default) or classic")
        ->check(CLI::IsMember({"strong", "classic"}));
    importCommand->add_flag("--cut", import.cut,
                            "cut notes longer than their 751 characters, saying what each row "
                            "lost; nothing else is ever cut");
    importCommand->add_flag("--skip-refused", import.skipRefused,
                            "import the rows that fit and list the refused ones; without it one "
                            "refused row refuses the whole import");
    importCommand->add_flag("--replace-unmappable", import.replaceUnmappable,
                            "store ? for each character outside code page 1252, saying so per "
                            "row; without it such a row is refused");
    importCommand
        ->add_option("--duplicates", import.duplicates,
                     "an account with the name, login name and web site of one already in the "
                     "document: skip (the default), keep both, or replace the old one")
        ->check(CLI::IsMember({"skip", "keep", "replace"}));
    importCommand->footer(
        "\nEvery row is checked first and every problem of every row listed; nothing is "
        "written while a row is refused (unless --skip-refused). A name, login name or web "
        "site longer than its field (47, 47 and 127 characters) or a password longer than 47 "
        "refuses its row: they are never cut. Columns without a field of their own (group, "
        "folder, tags, TOTP, custom fields...) are kept in the notes as \"Title: value\" "
        "lines; the summary names each column and where it went.");
    importCommand->callback([&] { run = [&] { return ImportCommand(io, document, import); }; });

    CLI::App* verify = app.add_subcommand(
        "verify", "check signature, size, record count and password; exit 0 only when sound");
    AddDocument(verify, document);
    verify->callback([&] { run = [&] { return VerifyCommand(io, document); }; });

    std::string conversion;
    CLI::App* convert = app.add_subcommand(
        "convert", "write an older document as version 3.5, or with --protection as the other "
                   "kind (the backup keeps the old file)");
    AddDocument(convert, document);
    convert
        ->add_option("--protection", conversion,
                     "strong: only the password opens it (Argon2id key, AES-256-GCM); classic: "
                     "the program's original format, which several passwords open")
        ->check(CLI::IsMember({"strong", "classic"}));
    convert->callback([&] { run = [&] { return ConvertCommand(io, document, conversion); }; });

    CLI::App* passwd = app.add_subcommand(
        "passwd", "change the access password (from a descriptor: current, then new line)");
    AddDocument(passwd, document);
    passwd->callback([&] { run = [&] { return PasswdCommand(io, document); }; });

    std::string protection = "strong";
    CLI::App* create = app.add_subcommand("new", "create an empty document (protected unless "
                                                 "--protection classic)");
    AddDocument(create, document);
    create->add_option("--protection", protection, "strong (the default) or classic")
        ->check(CLI::IsMember({"strong", "classic"}));
    create->callback([&] { run = [&] { return NewCommand(io, document, protection); }; });

    unsigned length = 8;
    CLI::App* generate = app.add_subcommand(
        "generate", "a random password of letters and digits, drawn like the program's editor");
    generate->add_option("--length", length, "characters, 4 to 46 (default 8)")
        ->check(CLI::Range(4u, 46u));
    generate->callback([&] { run = [&] { return GenerateCommand(io, length); }; });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? kExitOk : kExitUsage;
    }
    return run ? run() : kExitUsage;
}
