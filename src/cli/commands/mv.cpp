// mv: an account's new name (keepassxc-cli's mv moves to a group; a
// document has none, so here it renames).
#include "cli/commands/command_setup.h"
#include "cli/commands/account_options.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <cstring>

namespace {

// Renames one account: the new name is checked, the document loaded, the account found by name or
// number, and the file written back. The change is made on a copy of the record, which enters the
// table only once the name has been accepted and no other account has it. Any failure before the
// write leaves the file unchanged.
int MoveCommand(CommandIo io, const DocumentOptions& options, const std::string& account,
                const std::string& newName) {
    if (int code = CheckOption(io, AccountField::AccountName, newName))
        return code;
    // Refused before loading, so no password is asked for a name that cannot be used.
    if (newName.empty())
        return Fail(io, kExitUsage, "NEW: an account needs a name");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, account, index))
        return code;
    AccountRecord record = document.Records()[index];
    if (int code = TakeField(io, document.Rules(), AccountField::AccountName, newName, record))
        return code;
    // Names are compared as the record holds them after TakeField, not as typed. The account
    // itself is skipped, so giving it the name it already has is no clash.
    for (uint32_t i = 0; i < document.Count(); ++i)
        if (i != index && !strcmp(document.Records()[i].accountName, record.accountName)) {
            WipeMemory(&record, sizeof record);
            return Fail(io, kExitExists,
                        options.path + ": has an account named \"" + Shown(newName) + "\" already");
        }
    document.table.Records()[index] = record;
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    // The index counts from 0 and the message from 1, so index 0 is reported as account 1, as list
    // --numbers shows it.
    io.out << options.path << ": account " << index + 1 << " renamed \"" << Shown(newName)
           << "\"\n";
    return FinishOutput(io);
}

} // namespace

void AddMvCommand(CommandSetup& setup) {
    struct Options {
        std::string account, newName;
    };
    auto options = std::make_shared<Options>();
    CLI::App* mv = setup.app.add_subcommand(
        "mv", "rename an account (keepassxc-cli's mv moves an entry to a group; a document has "
              "no groups)");
    AddDocument(mv, setup.document);
    mv->add_option("NAME", options->account, "the exact name, or the number from list --numbers")
        ->required();
    mv->add_option("NEW", options->newName, "the new name")->required();
    mv->callback([io = setup.io, &document = setup.document, &run = setup.run, options] {
        run = [io, &document, options] {
            return MoveCommand(io, document, options->account, options->newName);
        };
    });
}
