// show: one account's fields, or with -a the texts of the fields asked.
#include "cli/commands/command_setup.h"
#include "cli/account_import.h"
#include "cli/account_totp.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <cstring>

namespace {

// Writes the label and then the value, with the later lines of a value indented to stand under its
// first. An empty value still gives one line, and a value that ends in a line break gives a last
// line of indentation alone.
void ShowField(std::ostream& out, const char* label, const SecretString& value) {
    // Label, colon and padding make 14 columns: a label of 8 characters gets 5 spaces. A label may
    // have at most 13 characters, since the subtraction is unsigned and would wrap to a huge
    // length.
    const std::string pad = std::string(13 - strlen(label), ' ');
    out << label << ':' << pad;
    for (size_t start = 0;;) {
        const size_t end = value.find('\n', start);
        out.write(
            value.data() + start,
            static_cast<std::streamsize>((end == SecretString::npos ? value.size() : end) - start));
        out << '\n';
        if (end == SecretString::npos)
            break;
        // The same 14 columns that the label, colon and padding take up on the first line.
        out << std::string(14, ' ');
        start = end + 1;
    }
}

// Shows every account that bears the name, where ShowFieldsCommand settles on a single one through
// FindAccount.
int ShowCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                bool showPassword) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    NoteClassic(io, options.path, document);
    int shown = 0;
    for (uint32_t i : AccountsNamed(document, name)) {
        const AccountRecord& record = document.Records()[i];
        // The count is still 0 for the first account, so the blank line comes between accounts and
        // not before the first.
        if (shown++)
            io.out << '\n';
        // The table sets both the order and the labels of the fields. A hidden password keeps its
        // line, with a hint in place of the value, whether or not the account has one.
        for (const FieldLayout& layout : kFieldLayouts)
            ShowField(io.out, layout.name,
                      layout.field == AccountField::Password && !showPassword
                          ? SecretString("(hidden; --password shows it)")
                          : DisplayText(FieldText(record, layout.field),
                                        layout.field == AccountField::Comments));
    }
    if (!shown)
        return Fail(io, kExitNoSuchAccount,
                    options.path + ": no account named \"" + TerminalSafe(name) + "\"");
    return FinishOutput(io);
}

// Prints bare texts without labels, in the order asked for. The output is built whole before
// anything is written, so a failure on the way leaves no partial output for a script to take as
// complete.
int ShowFieldsCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                      const std::vector<std::string>& fields) {
    std::vector<AccountField> wanted;
    // The names are checked before the document is loaded, so a misspelt field fails without
    // touching the document. A field named twice is kept twice and printed twice.
    for (const std::string& field : fields) {
        AccountField which;
        if (!FieldForName(field, which))
            return Fail(io, kExitUsage,
                        "-a: \"" + TerminalSafe(field) + "\" is none of " + FieldNames());
        wanted.push_back(which);
    }
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    NoteClassic(io, options.path, document);
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, name, index))
        return code;
    SecretString text;
    for (AccountField field : wanted) {
        text += DisplayText(FieldText(document.Records()[index], field),
                            field == AccountField::Comments);
        text.push_back('\n');
    }
    Write(io.out, text);
    return FinishOutput(io);
}

// AccountTotpCode loads the document and finds the account itself. Its nonzero result is an exit
// code and is passed on as it is.
int ShowTotpCode(CommandIo io, const DocumentOptions& options, const std::string& name) {
    SecretString code;
    if (int failed = AccountTotpCode(io, options, name, code))
        return failed;
    code.push_back('\n');
    Write(io.out, code);
    return FinishOutput(io);
}

} // namespace

void AddShowCommand(CommandSetup& setup) {
    struct Options {
        std::string name;
        bool showPassword = false;
        std::vector<std::string> attributes;
        bool totp = false;
    };
    // The parser writes into these fields after this function has returned, so they live on the
    // heap and the lambdas share them.
    auto options = std::make_shared<Options>();
    CLI::App* show = setup.app.add_subcommand("show", "one account's fields (the password with "
                                                      "--password)");
    AddDocument(show, setup.document);
    show->add_option("NAME", options->name, "the account name")->required();
    show->add_flag("--password,-s,--show-protected", options->showPassword,
                   "show the password too");
    show->add_flag("-t,--totp", options->totp,
                   "only the current TOTP code of the account's \"TOTP:\" line or otpauth:// URI");
    show->add_option("-a,--attribute", options->attributes,
                     "only this field's text (" + FieldNames() +
                         "), nothing else, for scripts; again for more, one a line");
    show->footer("\nNAME is the exact name, or the number from list --numbers when -a is "
                 "given.");
    show->callback([io = setup.io, &document = setup.document, &run = setup.run, options] {
        run = [io, &document, options] {
            // The order decides when flags are combined: --totp wins over the rest, and -a wins
            // over --password. A password asked for with -a is therefore printed without
            // --password.
            if (options->totp)
                return ShowTotpCode(io, document, options->name);
            return options->attributes.empty()
                       ? ShowCommand(io, document, options->name, options->showPassword)
                       : ShowFieldsCommand(io, document, options->name, options->attributes);
        };
    });
}
