// edit: any field of one account.
#include "cli/commands/command_setup.h"
#include "cli/commands/account_options.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <cstring>

namespace {

int EditCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    // What counts is whether an option was given, not whether its text is empty, so an option with
    // an empty text is still a change.
    bool any = edit.askPassword || edit.generated;
    for (bool given : edit.given.values)
        any |= given;
    if (!any)
        return Fail(io, kExitUsage,
                    "edit: nothing to change; give --name, --login, --url, --notes, --password "
                    "or --generate");
    // A first check of the texts that needs no document, so a bad option fails before the password
    // is asked.
    for (const FieldLayout& layout : kFieldLayouts)
        if (edit.given[layout.field])
            if (int code = CheckOption(io, layout.field, edit.text[layout.field]))
                return code;
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, edit.account, index))
        return code;
    // The fields are changed in a copy. If a later one is refused, the function returns with the
    // table's record as it was.
    AccountRecord record = document.Records()[index];
    for (const FieldLayout& layout : kFieldLayouts)
        if (edit.given[layout.field])
            if (int code =
                    TakeField(io, document.Rules(), layout.field, edit.text[layout.field], record))
                return code;
    // Looks at the record after the fields were taken, so it catches a name that was emptied by
    // the edit.
    if (record.accountName[0] == '\0')
        return Fail(io, kExitUsage, "--name: an account needs a name");
    // Last of the changes, so no new password is asked for an edit that is refused anyway. It also
    // has to follow the load: on --password-fd the new password is the line after the document's.
    if (edit.askPassword || edit.generated)
        if (int code = TakePassword(io, options, document.Rules(), edit, record))
            return code;
    document.table.Records()[index] = record;
    // The copy holds the account's password in the clear and is no longer needed once the table
    // has it.
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    // The index counts from 0 and the message from 1: index 0 is shown as account 1.
    io.out << options.path << ": account " << index + 1 << " \""
           << Shown(document.Records()[index].accountName) << "\" changed\n";
    return FinishOutput(io);
}

} // namespace

void AddEditCommand(CommandSetup& setup) {
    auto edit = std::make_shared<AccountEdit>();
    CLI::App* editCommand = setup.app.add_subcommand("edit", "change any field of one account");
    AddDocument(editCommand, setup.document);
    editCommand
        ->add_option("NAME", edit->account,
                     "the exact name, or the number from list "
                     "--numbers")
        ->required();
    AddFieldOptions(editCommand, *edit, true);
    editCommand->add_flag("--password", edit->askPassword,
                          "ask for a new password (twice at a terminal; with --password-fd the "
                          "line after the document's)");
    editCommand->callback(
        [io = setup.io, &document = setup.document, &run = setup.run, edit, editCommand] {
            // Done in the callback because the options have been parsed by then; earlier, the
            // command could not tell which of them were given.
            NoteGiven(editCommand, *edit);
            run = [io, &document, edit] { return EditCommand(io, document, *edit); };
        });
}
