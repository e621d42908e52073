// help: the list of the commands, or one command's options.
#include "cli/commands/command_setup.h"
#include "cli/exit_codes.h"

void AddHelpCommand(CommandSetup& setup) {
    // Empty when no command is named, which asks for the whole list.
    auto helpTopic = std::make_shared<std::string>();
    CLI::App* help = setup.app.add_subcommand("help", "this list, or one command's options");
    help->add_option("COMMAND", *helpTopic, "the command to describe");
    help->callback([&app = setup.app, io = setup.io, &run = setup.run, helpTopic] {
        run = [&app, io, helpTopic]() -> int {
            if (helpTopic->empty()) {
                // Not app.help(), which describes the command chosen: help.
                io.out << app.get_formatter()->make_help(&app, "cofferly-cli",
                                                         CLI::AppFormatMode::Normal);
                return kExitOk;
            }
            // The empty filter yields all subcommands, not just the one parsed, which is help
            // itself. The loop runs when the command does, so commands added to the app after help
            // are found too.
            for (CLI::App* command : app.get_subcommands({}))
                if (command->check_name(*helpTopic)) {
                    io.out << command->help("cofferly-cli");
                    return kExitOk;
                }
            return UnknownCommand(app, *helpTopic, io.err);
        };
    });
}
