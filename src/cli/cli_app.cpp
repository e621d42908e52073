#include "cli/cli_app.h"

#include "cli/commands/command_setup.h"
#include "cli/exit_codes.h"
#include "cli/terminal_text.h"
#include "cofferly_version.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// The commands, in the order help lists them.
constexpr void (*kCommands[])(CommandSetup&) = {
    AddListCommand,     AddShowCommand,     AddSearchCommand, AddClipCommand,   AddAddCommand,
    AddEditCommand,     AddRmCommand,       AddExportCommand, AddImportCommand, AddMergeCommand,
    AddVerifyCommand,   AddConvertCommand,  AddPasswdCommand, AddNewCommand,    AddMvCommand,
    AddTotpCommand,     AddGenerateCommand, AddDicewareCommand, AddHelpCommand,
};

// keepassxc-cli's names for ours, so that its users' habits work.
constexpr struct {
    const char* ours;
    const char* theirs;
} kKeePassXcNames[] = {
    {"list", "ls"},
    {"new", "db-create"},
    {"verify", "db-info"},
    {"search", "locate"},
};

bool IsNumber(const char* text) {
    if (!*text)
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// keepassxc-cli's -g is a flag and ours takes the length; a -g that no
// number follows is the flag, so that it never swallows the next argument
// ("add -g --password-fd 3", "add -g DB NAME").
std::vector<std::string> WithGenerateFlags(int argc, const char* const* argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    for (size_t i = 1; i < arguments.size(); ++i)
        if ((arguments[i] == "-g" || arguments[i] == "--generate") &&
            (i + 1 == arguments.size() || !IsNumber(arguments[i + 1].c_str())))
            arguments[i] = "--generate=0";
    return arguments;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Reads, checks, exports, imports and converts Cofferly documents.",
                 "cofferly-cli"};
    app.require_subcommand(1);
    app.set_version_flag("-v,--version", "cofferly-cli " COFFERLY_VERSION_TEXT);

    CommandIo io{out, err};
    DocumentOptions document;
    // Before the command too, for every command that reads a document.
    AddCodePage(&app, document);
    std::function<int()> run;
    CommandSetup setup{app, io, document, run};
    for (const auto add : kCommands)
        add(setup);
    std::string names = "\nkeepassxc-cli's names work too:";
    for (const auto& name : kKeePassXcNames) {
        app.get_subcommand(name.ours)->alias(name.theirs);
        names += std::string(" ") + name.theirs + " (" + name.ours + ")";
    }
    // Set after the commands: each would inherit it, and the exit codes
    // belong to the top-level help and the manual only.
    app.footer(std::string("\nPasswords are asked on the terminal without echo, or read with "
                           "--password-fd N; never from an argument.\n\n") +
               kExitCodeHelp + names +

               ".\nWhere an option means something else in keepassxc-cli, the command's help says "
               "so.\n");

    // Not a command: the list of them, on the one line of every failure.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        for (CLI::App* command : app.get_subcommands({}))
            known |= command->check_name(argv[1]);
        if (!known)
            return UnknownCommand(app, argv[1], err);
    }
    const std::vector<std::string> arguments = WithGenerateFlags(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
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
