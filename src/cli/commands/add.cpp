// add: a new account, its password asked or generated.
#include "cli/commands/command_setup.h"
#include "cli/commands/account_options.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks run from cheap to costly for the user: bad options are refused before the document's
// password is asked, a taken name or a full document before the new one is. LoadWithPassword must
// also run before TakePassword, because a descriptor carries the document's password on the line
// before the account's.
int AddCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    for (const FieldLayout& layout : kFieldLayouts)
        if (int code = CheckOption(io, layout.field, edit.text[layout.field]))
            return code;
    if (edit.text[AccountField::AccountName].empty())
        return Fail(io, kExitUsage, "NAME: an account needs a name");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    AccountRecord record{};
    for (const FieldLayout& layout : kFieldLayouts)
        if (layout.field != AccountField::Password)
            if (int code =
                    TakeField(io, document.Rules(), layout.field, edit.text[layout.field], record))
                return code;
    // Runs after TakeField, so the name compared is in the form the record stores. strcmp goes
    // byte for byte: "Mail" and "mail" can stand side by side.
    if (std::any_of(document.Records(), document.Records() + document.Count(),
                    [&record](const AccountRecord& each) {
                        return !strcmp(each.accountName, record.accountName);
                    }))
        return Fail(io, kExitExists,
                    options.path + ": has an account named \"" + Shown(record.accountName) +
                        "\" already; edit changes it");
    if (document.Count() >= kMaxRecords)
        return Fail(io, kExitUsage,
                    options.path + ": full (" + std::to_string(kMaxRecords) + " accounts)");
    if (int code = TakePassword(io, options, document.Rules(), edit, record))
        return code;
    document.table.Append(record);
    // The local record holds the password in the clear, so it is wiped as soon as the table has
    // it, whether or not the write succeeds. The message below therefore reads the name from the
    // table, where the new account is last.
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account \""
           << Shown(document.Records()[document.Count() - 1].accountName) << "\" added, "
           << document.Count() << " in all\n";
    return FinishOutput(io);
}

} // namespace

void AddAddCommand(CommandSetup& setup) {
    auto edit = std::make_shared<AccountEdit>();
    CLI::App* add = setup.app.add_subcommand(
        "add", "a new account; its password asked (twice at a terminal) or generated");
    AddDocument(add, setup.document);
    add->add_option("NAME", edit->text[AccountField::AccountName], "the account's name")
        ->required();
    AddFieldOptions(add, *edit, false);
    add->add_flag("-p,--password-prompt", "ask for the password, as add does unless -g (for "
                                          "keepassxc-cli's habit)");
    add->footer("\nThe password is never an argument: asked at the terminal, the line after the "
                "document's password with --password-fd, or --generate LENGTH.");
    // Parsing just stores the work in `run`, to be carried out after this function has returned.
    // The lambdas share ownership of `edit` for that reason, while `document` and `run` are held
    // by reference and must outlive them.
    add->callback([io = setup.io, &document = setup.document, &run = setup.run, edit] {
        run = [io, &document, edit] { return AddCommand(io, document, *edit); };
    });
}
