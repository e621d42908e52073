#include "cli/cli_app.h"

#include "cli/commands/command_setup.h"
#include "cli/exit_codes.h"
#include "cli/terminal_text.h"
#include "cofferly_version.h"

#include <CLI/CLI.hpp>

#include <functional>

namespace {

// The commands, in the order help lists them.
constexpr void (*kCommands[])(CommandSetup&) = {
    AddListCommand,    AddShowCommand,   AddSearchCommand, AddClipCommand,     AddAddCommand,
    AddEditCommand,    AddRmCommand,     AddExportCommand, AddImportCommand,   AddVerifyCommand,
    AddConvertCommand, AddPasswdCommand, AddNewCommand,    AddGenerateCommand, AddHelpCommand,
};

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Reads, checks, exports, imports and converts Cofferly documents.",
                 "cofferly-cli"};
    app.require_subcommand(1);
    app.footer(std::string("\nPasswords are asked on the terminal without echo, or read with "
                           "--password-fd N; never from an argument.\n\n") +
               kExitCodeHelp);
    app.set_version_flag("--version", "cofferly-cli " COFFERLY_VERSION_TEXT);

    CommandIo io{out, err};
    DocumentOptions document;
    // Before the command too, for every command that reads a document.
    AddCodePage(&app, document);
    std::function<int()> run;
    CommandSetup setup{app, io, document, run};
    for (const auto add : kCommands)
        add(setup);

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
