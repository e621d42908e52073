// passwd: a new access password for a document.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

namespace {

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

} // namespace

void AddPasswdCommand(CommandSetup& setup) {
    CLI::App* passwd = setup.app.add_subcommand(
        "passwd", "change the access password (from a descriptor: current, then new line)");
    AddDocument(passwd, setup.document);
    passwd->callback([io = setup.io, &document = setup.document, &run = setup.run] {
        run = [io, &document] { return PasswdCommand(io, document); };
    });
}
