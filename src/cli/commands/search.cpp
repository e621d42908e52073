// search: the accounts whose texts hold a term, in any case.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/unicode_text.h"

namespace {

// In normal form C with the case folded, on both sides.
bool Contains(std::string_view text, const SecretString& foldedTerm) {
    // An empty term matches every text, and the text is then not folded at all.
    return foldedTerm.empty() || FoldedForSearch(text).find(foldedTerm) != SecretString::npos;
}

int SearchCommand(CommandIo io, const DocumentOptions& options, const std::string& term,
                  bool allFields) {
    // Folded once for the whole search; the texts are folded as they are compared.
    const SecretString wanted = FoldedForSearch(term);
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    // The names are gathered here and written in one go after the loop. The string also serves as
    // the sign of a match: each match adds at least a line break, so even an account with an empty
    // name keeps it from being empty.
    SecretString found;
    for (uint32_t i = 0; i < document.Count(); ++i) {
        const AccountRecord& record = document.Records()[i];
        // Never the password: a search must not tell what it holds.
        bool match = false;
        // The |= does not stop at the first hit, so the three fields are compared for every
        // account. An account that matches in several fields is still listed once.
        for (AccountField field :
             {AccountField::AccountName, AccountField::LoginName, AccountField::WebSite})
            match |= Contains(FieldText(record, field), wanted);
        // The notes count only on request, so a term found there alone gives no match by default.
        if (allFields)
            match |= Contains(FieldText(record, AccountField::Comments), wanted);
        if (match) {
            found += DisplayText(record.accountName, false);
            found.push_back('\n');
        }
    }
    // No match is a failure with its own exit code, so a script can tell it from an empty success.
    if (found.empty())
        return Fail(io, kExitNoSuchAccount,
                    options.path + ": no account matches \"" + TerminalSafe(term) + "\"");
    Write(io.out, found);
    return FinishOutput(io);
}

} // namespace

void AddSearchCommand(CommandSetup& setup) {
    struct Options {
        std::string term;
        bool allFields = false;
    };
    // The copy of this pointer in each lambda keeps the options alive until the command runs, long
    // after this function has returned.
    auto options = std::make_shared<Options>();
    CLI::App* search = setup.app.add_subcommand(
        "search", "the names of the accounts whose name, login name or web site holds TERM, "
                  "in any case");
    AddDocument(search, setup.document);
    search->add_option("TERM", options->term, "the text to look for")->required();
    search->add_flag("--all-fields", options->allFields, "the notes too (never the passwords)");
    search->callback([io = setup.io, &document = setup.document, &run = setup.run, options] {
        run = [io, &document, options] {
            return SearchCommand(io, document, options->term, options->allFields);
        };
    });
}
