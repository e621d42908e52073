#include "cli/cli_app.h"

#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/document_session.h"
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
    AddListCommand,     AddShowCommand,     AddSearchCommand,   AddClipCommand,   AddAddCommand,
    AddEditCommand,     AddRmCommand,       AddExportCommand,   AddImportCommand, AddMergeCommand,
    AddVerifyCommand,   AddConvertCommand,  AddPasswdCommand,   AddNewCommand,    AddMvCommand,
    AddTotpCommand,     AddGenerateCommand, AddDicewareCommand, AddOpenCommand,   AddAnalyzeCommand,
    AddEstimateCommand, AddHelpCommand,
};

// They change what the session's key is, or make another document.
constexpr const char* kOutsideSession[] = {"open", "new", "passwd", "convert", "merge"};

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
std::vector<SecretString> WithGenerateFlags(std::vector<SecretString> arguments) {
    for (size_t i = 1; i < arguments.size(); ++i)
        if ((arguments[i] == "-g" || arguments[i] == "--generate") &&
            (i + 1 == arguments.size() || !IsNumber(arguments[i + 1].c_str())))
            arguments[i] = "--generate=0";
    return arguments;
}

// Wiped when done: a session's words may be secrets.
int RunArguments(std::vector<SecretString> arguments, CommandIo io, const DocumentSession* session);

int RunSessionCommand(const std::vector<SecretString>& words, const DocumentSession& session,
                      CommandIo io) {
    std::vector<SecretString> arguments{"cofferly-cli"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return RunArguments(std::move(arguments), io, &session);
}

int RunArguments(std::vector<SecretString> arguments, CommandIo io,
                 const DocumentSession* session) {
    std::ostream& out = io.out;
    std::ostream& err = io.err;
    CLI::App app{"Reads, checks, exports, imports and converts Cofferly documents.",
                 "cofferly-cli"};
    app.require_subcommand(1);
    app.set_version_flag("-v,--version", "cofferly-cli " COFFERLY_VERSION_TEXT);

    DocumentOptions document;
    document.session = session;
    if (session)
        document.codePage = session->codePage;
    // Before the command too, for every command that reads a document.
    AddCodePage(&app, document);
    std::function<int()> run;
    CommandSetup setup{app, io, document, run, RunSessionCommand};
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
    CLI::App* chosen = nullptr;
    if (arguments.size() > 1 && arguments[1][0] != '-') {
        for (CLI::App* command : app.get_subcommands({}))
            if (command->check_name(std::string(arguments[1])))
                chosen = command;
        if (!chosen)
            return UnknownCommand(app, std::string(arguments[1]), err);
    }
    if (session && chosen) {
        for (const char* outside : kOutsideSession)
            if (chosen->get_name() == outside)
                return Fail(io, kExitUsage,
                            chosen->get_name() +
                                " runs outside a session, which keeps one key for one "
                                "document: quit, then cofferly-cli " +
                                chosen->get_name() + " FILE...");
        // Its commands name no file: the session's goes where FILE would.
        if (chosen->get_option_no_throw("FILE"))
            arguments.insert(arguments.begin() + 2, SecretString(session->path.c_str()));
    }
    arguments = WithGenerateFlags(arguments);
    std::vector<const char*> pointers;
    for (const SecretString& argument : arguments)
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

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    return RunArguments(std::vector<SecretString>(argv, argv + argc), {out, err}, nullptr);
}
