// new: an empty document.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <filesystem>

namespace {

// Creates a document without accounts: a new password is asked, an empty document is keyed with it
// for the chosen protection, and the result is written to the path. A path that already exists is
// refused before the password is asked.
int NewCommand(CommandIo io, const DocumentOptions& options, const std::string& protection) {
    if (std::filesystem::exists(options.path))
        return Fail(io, kExitExists, options.path + ": already exists; not changed");
    SecretString password;
    if (int code = AskNewPassword(io, options.passwordFd, password))
        return code;
    LoadedDocument empty;
    if (int code = KeyDocument(io, password, ProtectionKind(protection), empty))
        return code;
    if (int code = WriteNewDocument(io, options.path, empty))
        return code;
    io.out << options.path << ": new empty document\n";
    return kExitOk;
}

} // namespace

void AddNewCommand(CommandSetup& setup) {
    // This value stands when --protection is not given. Any other word than strong or classic is
    // rejected while parsing, so ProtectionKind only gets one of these two.
    auto protection = std::make_shared<std::string>("strong");
    CLI::App* create = setup.app.add_subcommand("new", "create an empty document (protected "
                                                       "unless --protection classic)");
    AddDocument(create, setup.document);
    create->add_option("--protection", *protection, "strong (the default) or classic")
        ->check(CLI::IsMember({"strong", "classic"}));
    create->callback([io = setup.io, &document = setup.document, &run = setup.run, protection] {
        run = [io, &document, protection] { return NewCommand(io, document, *protection); };
    });
}
