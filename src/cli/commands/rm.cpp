// rm: one account removed, after asking at a terminal.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <cstring>

namespace {

struct RemoveOptions {
    std::string account; // the name, or the number from list --numbers
    bool yes = false;    // without asking
};

// The account is looked up before the question, so the question can name what will go. The
// document on disk changes only in WriteBack; every return before it leaves the file as it was.
int RemoveCommand(CommandIo io, const DocumentOptions& options, const RemoveOptions& edit) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, edit.account, index))
        return code;
    // Copied out now, because the shift below overwrites this record and the closing message still
    // needs the name.
    const std::string name = Shown(document.Records()[index].accountName);
    if (!edit.yes) {
        bool yes = false;
        std::string error;
        const std::string question =
            "Remove account " + std::to_string(index + 1) + " \"" + name + "\"? [y/N] ";
        // False means that no answer could be had, which is reported apart from an answer of no.
        // Both end with the usage code.
        if (!AskYesNo(question.c_str(), yes, error))
            return Fail(io, kExitUsage, error + "; --yes removes without asking");
        if (!yes)
            return Fail(io, kExitUsage, options.path + ": not removed");
    }
    AccountRecord* records = document.table.Records();
    const uint32_t count = document.table.Count();
    // Closes the gap, with memmove because the ranges overlap. With 5 records and index 1, the 5 -
    // 1 - 1 = 3 records at 2 to 4 move to 1 to 3. Removing the last record moves nothing.
    memmove(&records[index], &records[index + 1], (count - index - 1) * sizeof *records);
    // The last slot still holds a second copy of the last record, or the removed record itself
    // when that was last. It must be wiped while the old count is at hand, before SetCount drops
    // the slot.
    WipeMemory(&records[count - 1], sizeof *records);
    document.table.SetCount(count - 1);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account \"" << name << "\" removed, " << count - 1 << " in all\n";
    return FinishOutput(io);
}

} // namespace

void AddRmCommand(CommandSetup& setup) {
    // Shared, because the parser fills these fields and the command reads them after this function
    // has returned.
    auto edit = std::make_shared<RemoveOptions>();
    CLI::App* remove = setup.app.add_subcommand("rm", "remove one account (asks at a terminal)");
    AddDocument(remove, setup.document);
    remove->add_option("NAME", edit->account, "the exact name, or the number from list --numbers")
        ->required();
    remove->add_flag("-y,--yes", edit->yes, "remove without asking");
    remove->callback([io = setup.io, &document = setup.document, &run = setup.run, edit] {
        run = [io, &document, edit] { return RemoveCommand(io, document, *edit); };
    });
}
