// list: the account names, in table order.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

namespace {

// Loads the document and prints each account name on its own line, in the order the records stand
// in the table. Notes about a classic document and about conflict copies come first. The whole
// list is gathered in one SecretString and written in a single call.
int ListCommand(CommandIo io, const DocumentOptions& options, bool numbers) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    NoteClassic(io, options.path, document);
    MentionConflictCopies(io, options.path);
    SecretString names;
    for (uint32_t i = 0; i < document.Count(); ++i) {
        // Numbers start at 1 while records start at 0, so record 0 prints as "1", two spaces and
        // its name.
        if (numbers)
            names += std::to_string(i + 1) + "  ";
        names += DisplayText(FieldText(document.Records()[i], AccountField::AccountName), false);
        names.push_back('\n');
    }
    Write(io.out, names);
    return FinishOutput(io);
}

} // namespace

void AddListCommand(CommandSetup& setup) {
    auto numbers = std::make_shared<bool>(false);
    CLI::App* list = setup.app.add_subcommand("list", "the account names, in table order");
    AddDocument(list, setup.document);
    list->add_flag("--numbers", *numbers,
                   "each with its number, which edit, rm, show and clip take");
    // Parsing only stores the command in run; the flag is read through the shared pointer when run
    // is called.
    list->callback([io = setup.io, &document = setup.document, &run = setup.run, numbers] {
        run = [io, &document, numbers] { return ListCommand(io, document, *numbers); };
    });
}
