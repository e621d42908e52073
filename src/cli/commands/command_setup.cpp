/*
 * Holds the pieces that several commands share when they declare their options: the document's
 * path and password options, the code page, number ranges and the answer to a name that is no
 * command. The option helpers bind straight to the one DocumentOptions they are given, so parsing
 * fills it before a command's run reads it.
 */
#include "cli/commands/command_setup.h"

#include "cli/exit_codes.h"
#include "cli/terminal_text.h"

namespace {

constexpr const char* kPasswordFdHelp =
    "read the password from this file descriptor, one line (0 is standard input) instead of "
    "asking on the terminal";

constexpr const char* kCodePageHelp =
    "the code page of a classic document's texts and password, and of an older protected one "
    "(4.0), as the system it was written on had it: 1251 Cyrillic, 1253 Greek, 932 Japanese... "
    "(default 1252)";

} // namespace

void AddCodePage(CLI::App* command, DocumentOptions& document) {
    command->add_option("--code-page", document.codePage, kCodePageHelp)
        ->check(CLI::Range(1u, 65535u));
}

void AddDocument(CLI::App* command, DocumentOptions& document, bool password) {
    command->add_option("FILE", document.path, "the document (.cfy)")->required();
    if (password) {
        command->add_option("--password-fd", document.passwordFd, kPasswordFdHelp)
            ->check(CLI::NonNegativeNumber);
        AddCodePage(command, document);
        command->add_flag("-q,--quiet", document.quiet,
                          "no password prompt and no notes on standard error, only failures");
    }
}

std::string RangeText(const NumberRange& range) {
    return std::to_string(range.low) + " to " + std::to_string(range.high);
}

// Both ends belong to the range, as in RangeText: with 4 to 46, both 4 and 46 pass.
CLI::Range RangeCheck(const NumberRange& range) {
    return CLI::Range(range.low, range.high);
}

int UnknownCommand(CLI::App& app, const std::string& name, std::ostream& err) {
    std::string names;
    // The empty filter makes CLI11 return all subcommands; without an argument it would return
    // just those parsed.
    for (CLI::App* command : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + command->get_name();
    err << "cofferly-cli: unknown command \"" << TerminalSafe(name) << "\"; the commands: " << names
        << " (help COMMAND describes one)\n";
    return kExitUsage;
}
