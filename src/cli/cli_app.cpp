#include "cli/cli_app.h"

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal_text.h"
#include "cofferly_version.h"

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

constexpr const char* kCodePageHelp =
    "the code page of a classic document's texts and password, and of an older protected one "
    "(4.0), as the system it was written on had it: 1251 Cyrillic, 1253 Greek, 932 Japanese... "
    "(default 1252)";

void AddCodePage(CLI::App* command, DocumentOptions& document) {
    command->add_option("--code-page", document.codePage, kCodePageHelp)
        ->check(CLI::Range(1u, 65535u));
}

void AddDocument(CLI::App* command, DocumentOptions& document, bool password = true) {
    command->add_option("FILE", document.path, "the document (.cfy)")->required();
    if (password) {
        command->add_option("--password-fd", document.passwordFd, kPasswordFdHelp)
            ->check(CLI::NonNegativeNumber);
        AddCodePage(command, document);
    }
}

// "47, 47 and 127": the limits of the fields named, as a kind counts them.
std::string Limits(size_t (*limit)(AccountField), std::initializer_list<AccountField> fields) {
    std::string text;
    size_t left = fields.size();
    for (AccountField field : fields) {
        text += std::to_string(limit(field));
        --left;
        text += left > 1 ? ", " : left == 1 ? " and " : "";
    }
    return text;
}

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
           " characters) refuses its row: they are never cut. Columns without a field of "
           "their own (group, folder, tags, TOTP, custom fields...) are kept in the notes as "
           "\"Title: value\" lines; the summary names each column and where it went.";
}

int UnknownCommand(CLI::App& app, const std::string& name, std::ostream& err) {
    std::string names;
    for (CLI::App* command : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + command->get_name();
    err << "cofferly-cli: unknown command \"" << TerminalSafe(name) << "\"; the commands: " << names
        << " (help COMMAND describes one)\n";
    return kExitUsage;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Reads, checks, exports, imports and converts Cofferly documents.",
                 "cofferly-cli"};
    app.require_subcommand(1);
    app.footer(std::string("\nPasswords are asked on the terminal without echo, or read with "
                           "--password-fd N; never from an argument.\n\n") +
               kExitCodeHelp + kBuildNote);
    app.set_version_flag("--version", "cofferly-cli " COFFERLY_VERSION_TEXT);

    CommandIo io{out, err};
    DocumentOptions document;
    // Before the command too, for every command that reads a document.
    AddCodePage(&app, document);
    std::function<int()> run;

    bool numbers = false;
    CLI::App* list = app.add_subcommand("list", "the account names, in table order");
    AddDocument(list, document);
    list->add_flag("--numbers", numbers,
                   "each with its number, which edit, rm, show and clip take");
    list->callback([&] { run = [&] { return ListCommand(io, document, numbers); }; });

    std::string name;
    bool showPassword = false;
    CLI::App* show = app.add_subcommand("show", "one account's fields (the password with "
                                                "--password)");
    AddDocument(show, document);
    show->add_option("NAME", name, "the account name")->required();
    show->add_flag("--password", showPassword, "show the password too");
    std::vector<std::string> attributes;
    show->add_option("-a,--attribute", attributes,
                     "only this field's text (AccountName, LoginName, Password, WebSite, "
                     "Comments), nothing else, for scripts; again for more, one a line");
    show->footer("\nNAME is the exact name, or the number from list --numbers when -a is "
                 "given.");
    show->callback([&] {
        run = [&] {
            return attributes.empty() ? ShowCommand(io, document, name, showPassword)
                                      : ShowFieldsCommand(io, document, name, attributes);
        };
    });

    std::string term;
    bool allFields = false;
    CLI::App* search = app.add_subcommand(
        "search", "the names of the accounts whose name, login name or web site holds TERM, "
                  "in any case");
    AddDocument(search, document);
    search->add_option("TERM", term, "the text to look for")->required();
    search->add_flag("--all-fields", allFields, "the notes too (never the passwords)");
    search->callback([&] { run = [&] { return SearchCommand(io, document, term, allFields); }; });

    unsigned seconds = 10;
    CLI::App* clip = app.add_subcommand(
        "clip", "an account's password to the clipboard (xclip or wl-copy), cleared after "
                "SECONDS if it still holds it");
    AddDocument(clip, document);
    clip->add_option("NAME", name, "the exact name, or the number from list --numbers")->required();
    clip->add_option("SECONDS", seconds, "seconds until it is cleared (default 10; 0: never)")
        ->check(CLI::Range(0u, 3600u));
    clip->callback([&] { run = [&] { return ClipCommand(io, document, name, seconds); }; });

    AccountEdit edit;
    const auto fieldOptions = [&edit](CLI::App* command, bool naming) {
        if (naming)
            command->add_option("--name", edit.text[0], "the new name");
        command->add_option("-u,--login", edit.text[1], "the login name");
        command->add_option("--url", edit.text[3], "the web site");
        command->add_option("--notes", edit.text[4], "the notes (line breaks kept)");
        command
            ->add_option("-g,--generate", edit.generate,
                         "a random password of this many letters and digits (4 to 46) "
                         "instead of asking")
            ->check(CLI::Range(4u, 46u));
    };
    const auto noteGiven = [&edit](CLI::App* command) {
        const char* names[kAccountFieldCount] = {"--name", "--login", nullptr, "--url", "--notes"};
        for (size_t f = 0; f < kAccountFieldCount; ++f)
            edit.given[f] = names[f] && command->count(names[f]) > 0;
    };
    CLI::App* add = app.add_subcommand(
        "add", "a new account; its password asked (twice at a terminal) or generated");
    AddDocument(add, document);
    add->add_option("NAME", edit.text[0], "the account's name")->required();
    fieldOptions(add, false);
    add->footer("\nThe password is never an argument: asked at the terminal, the line after the "
                "document's password with --password-fd, or --generate LENGTH.");
    add->callback([&] { run = [&] { return AddCommand(io, document, edit); }; });

    CLI::App* editCommand = app.add_subcommand("edit", "change any field of one account");
    AddDocument(editCommand, document);
    editCommand
        ->add_option("NAME", edit.account,
                     "the exact name, or the number from list "
                     "--numbers")
        ->required();
    fieldOptions(editCommand, true);
    editCommand->add_flag("--password", edit.askPassword,
                          "ask for a new password (twice at a terminal; with --password-fd the "
                          "line after the document's)");
    editCommand->callback([&, editCommand] {
        noteGiven(editCommand);
        run = [&] { return EditCommand(io, document, edit); };
    });

    CLI::App* remove = app.add_subcommand("rm", "remove one account (asks at a terminal)");
    AddDocument(remove, document);
    remove->add_option("NAME", edit.account, "the exact name, or the number from list --numbers")
        ->required();
    remove->add_flag("-y,--yes", edit.yes, "remove without asking");
    remove->callback([&] { run = [&] { return RemoveCommand(io, document, edit); }; });

    std::string format, output;
    bool raw = false;
    CLI::App* exportCommand =
        app.add_subcommand("export", "every field of every account, as CSV or JSON (UTF-8)");
    AddDocument(exportCommand, document);
    exportCommand->add_option("--format", format, "csv (RFC 4180, header row) or json")
        ->required()
        ->check(CLI::IsMember({"csv", "json"}));
    exportCommand->add_option("-o,--output", output,
                              "write to this file (readable by its owner only) instead of "
                              "standard output");
    exportCommand->add_flag("--raw", raw,
                            "CSV: every cell as it is; without it a cell starting with = + - @, "
                            "a tab or a CR gets an apostrophe before it, so that a spreadsheet "
                            "does not run it, and a sixth column says so for our own import");
    exportCommand->callback(
        [&] { run = [&] { return ExportCommand(io, document, format, output, raw); }; });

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
    const std::string cutHelp =
        "cut notes longer than their field (" +
        std::to_string(WideFieldLimit(AccountField::Comments)) +
        " bytes of UTF-8 in a protected document, " +
        std::to_string(ClassicFieldLimit(AccountField::Comments)) +
        " characters in a classic one), saying what each row lost; nothing else is ever cut";
    importCommand->add_flag("--cut", import.cut, cutHelp);
    importCommand->add_flag("--skip-refused", import.skipRefused,
                            "import the rows that fit and list the refused ones; without it one "
                            "refused row refuses the whole import");
    importCommand->add_flag("--replace-unmappable", import.replaceUnmappable,
                            "into a classic document: store ? for each character outside its "
                            "code page, saying so per row; without it such a row is refused");
    importCommand
        ->add_option("--duplicates", import.duplicates,
                     "an account with the name, login name and web site of one already in the "
                     "document: skip (the default), keep both, or replace the old one")
        ->check(CLI::IsMember({"skip", "keep", "replace"}));
    importCommand->footer(ImportFooter());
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

    std::string helpTopic;
    CLI::App* help = app.add_subcommand("help", "this list, or one command's options");
    help->add_option("COMMAND", helpTopic, "the command to describe");
    help->callback([&] {
        run = [&]() -> int {
            if (helpTopic.empty()) {
                // Not app.help(), which describes the command chosen: help.
                out << app.get_formatter()->make_help(&app, "cofferly-cli",
                                                      CLI::AppFormatMode::Normal);
                return kExitOk;
            }
            for (CLI::App* command : app.get_subcommands({}))
                if (command->get_name() == helpTopic) {
                    out << command->help();
                    return kExitOk;
                }
            return UnknownCommand(app, helpTopic, err);
        };
    });

    // Not a command: the list of them, on the one line of every failure.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        for (CLI::App* command : app.get_subcommands({}))
            known |= command->get_name() == argv[1];
        if (!known)
            return UnknownCommand(app, argv[1], err);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err) == 0 ? kExitOk : kExitUsage;
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err) == 0 ? kExitOk : kExitUsage;
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err) == 0 ? kExitOk : kExitUsage;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return kExitOk;
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n' || c == '\r')
                c = ' ';
        err << "cofferly-cli: " << TerminalSafe(what) << " (--help lists the options)\n";
        return kExitUsage;
    }
    return run ? run() : kExitUsage;
}
