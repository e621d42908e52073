/*
 * Declares the field and generator options, and turns what was typed into the bytes of an
 * AccountRecord. Parsing fills an AccountEdit; CheckOption can then refuse a text before a
 * document is open, while TakeField and TakePassword need the rules of the loaded one. A refusal
 * is reported through Fail and its exit code returned; kExitOk means go on.
 */
#include "cli/commands/account_options.h"

#include "accounts/system_random.h"
#include "cli/command_support.h"
#include "cli/commands/command_setup.h"
#include "cli/exit_codes.h"

#include <CLI/CLI.hpp>

#include <cstring>

namespace {

// Each field as add and edit take it; the password is never an option.
struct FieldOption {
    const char* names; // as the option is declared; null: no option
    const char* given; // the name the parsed command counts
    const char* named; // how a refusal names the field
    const char* help;
};
// The rows must stand in the order of AccountField's values, since PerField indexes by the value
// itself; a new field needs its row at the same place.
const PerField<FieldOption> kFieldOptions = {{
    {"--name", "--name", "NAME", "the new name"},
    {"-u,--login", "--login", "--login", "the login name"},
    {nullptr, nullptr, "password", nullptr},
    {"--url", "--url", "--url", "the web site"},
    {"--notes", "--notes", "--notes", "the notes (line breaks kept)"},
}};

// The option's text with line breaks as the program's editor keeps them
// in the notes: CRLF.
SecretString OptionText(AccountField field, const std::string& utf8) {
    SecretString text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // A lone line feed gets a carriage return before it: "a\nb" grows from 3 to 4 bytes, while
        // "a\r\nb" stays as it is. Length checks must therefore use this result and not the
        // option's own text.
        if (field == AccountField::Comments && utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            text.push_back('\r');
        text.push_back(utf8[i]);
    }
    return text;
}

int RefuseField(CommandIo io, const FieldRules& rules, AccountField field,
                const FieldProblem& problem) {
    std::string message = std::string(kFieldOptions[field].named) + ": " +
                          DescribeFieldProblem(rules, field, problem);
    if (problem.fault == FieldFault::NotInCodePage)
        message += ", the only characters a classic document keeps; a protected one keeps any "
                   "(convert --protection strong)";
    return Fail(io, kExitUsage, message);
}

// "has 48 characters" reads as a sentence; "has U+4E2D is not..." does not.
std::string PasswordProblem(const FieldRules& rules, const FieldProblem& refused) {
    return (refused.fault == FieldFault::TooLong ? "the password has " : "the password: ") +
           DescribeFieldProblem(rules, AccountField::Password, refused);
}

} // namespace

void AddFieldOptions(CLI::App* command, AccountEdit& edit, bool naming) {
    for (const FieldLayout& layout : kFieldLayouts) {
        const FieldOption& option = kFieldOptions[layout.field];
        // Without `naming` there is no --name, as add takes the name as its NAME argument.
        if (option.names && (naming || layout.field != AccountField::AccountName))
            command->add_option(option.names, edit.text[layout.field], option.help);
    }
    // Zero passes the check beside the real range and means that --length decides. As `generate`
    // is 0 by default too, `generated` is set during parsing to tell a given -g from none.
    command
        ->add_option("-g,--generate", edit.generate,
                     "a random password of this many characters (" + RangeText(kRandomLengthRange) +
                         ") instead of asking; letters and digits unless -l -U -n -s -e choose. "
                         "Without a number, as keepassxc-cli's -g, the length is --length's")
        ->each([&edit](const std::string&) { edit.generated = true; })
        ->check(CLI::Range(0u, 0u) | RangeCheck(kRandomLengthRange));
    AddCharacterOptions(command, edit.characters);
}

void AddCharacterOptions(CLI::App* command, CharacterRules& rules) {
    command->add_option("-L,--length", rules.length, "the length (default 20)")
        ->check(RangeCheck(kRandomLengthRange));
    command->add_flag("-l,--lower", rules.lower, "lower-case letters");
    command->add_flag("-U,--upper", rules.upper, "upper-case letters");
    command->add_flag("-n,--numeric", rules.digits, "digits");
    command->add_flag("-s,--special", rules.specials, "ASCII punctuation");
    command->add_flag("-e,--extended", rules.extended,
                      "Latin-1 letters and signs (all in code page 1252)");
    command->add_option("-x,--exclude", rules.exclude, "never these characters");
    command->add_flag("--exclude-similar", rules.excludeSimilar, "none of 0 O 1 l I |");
    command->add_flag("--every-group", rules.everyGroup, "at least one of each kind chosen");
}

void NoteGiven(CLI::App* command, AccountEdit& edit) {
    for (const FieldLayout& layout : kFieldLayouts) {
        // The password has no option and so never counts as given. CLI11 throws when asked to
        // count an option that was not declared, so the command must have been set up with
        // `naming` true. Counting also keeps an option given with an empty text apart from one
        // left out.
        const char* given = kFieldOptions[layout.field].given;
        edit.given[layout.field] = given && command->count(given) > 0;
    }
}

int CheckOption(CommandIo io, AccountField field, const std::string& utf8) {
    const FieldRules any;
    const FieldProblem problem = CheckField(any, field, OptionText(field, utf8));
    // With no document read yet, just the faults that do not depend on its kind are refused here;
    // length and code page are left to TakeField, under the document's own rules.
    if (problem.fault == FieldFault::Malformed || problem.fault == FieldFault::Zero)
        return RefuseField(io, any, field, problem);
    return kExitOk;
}

int TakeField(CommandIo io, const FieldRules& rules, AccountField field, const std::string& utf8,
              AccountRecord& record) {
    const SecretString text = OptionText(field, utf8);
    const FieldProblem problem = CheckField(rules, field, text);
    const FieldView view = FieldOf(record, field);
    // A text as long as the field is refused as well, so at least one zero byte stays behind it
    // for code that reads the field as a C string. The record is not touched until this check has
    // passed.
    if (problem || text.size() >= view.width)
        return RefuseField(io, rules, field, problem);
    // The whole field is cleared first: writing "abc" over "example" would otherwise leave
    // "abcmple".
    memset(view.text, 0, view.width);
    memcpy(view.text, text.data(), text.size());
    return kExitOk;
}

int TakePassword(CommandIo io, const DocumentOptions& options, const FieldRules& rules,
                 const AccountEdit& edit, AccountRecord& record) {
    // Cleared before anything can fail, so after a refusal the record has lost its old password
    // and must not be written back. The copies below write just the text and rely on these zeros
    // to end it.
    memset(record.password, 0, sizeof record.password);
    if (edit.generated) {
        CharacterRules characters = edit.characters;
        // A length given to -g wins over --length: -g 32 -L 16 makes 32 characters, -g 0 -L 16
        // makes 16.
        if (edit.generate)
            characters.length = edit.generate;
        SecretString password;
        std::string error;
        if (!GenerateCharacters(characters, SystemRandomBytes, nullptr, password, error))
            return Fail(io, kExitFailure, error);
        // Generated text can still break the document's rules, for instance with an extended
        // letter that a classic document's code page lacks.
        const FieldProblem refused = CheckField(rules, AccountField::Password, password);
        if (refused || password.size() >= sizeof record.password)
            return Fail(io, kExitUsage,
                        "--generate: " + PasswordProblem(rules, refused) + "; nothing changed");
        memcpy(record.password, password.data(), password.size());
        return kExitOk;
    }
    std::string error;
    // A read that fails ends the command at once. A refused or mismatched password may be typed
    // anew at a terminal, up to three attempts in all; after the first the message says "2 more".
    for (int attempt = 1;; ++attempt) {
        SecretString password, again;
        std::string problem;
        if (!ReadPassword(options.passwordFd, "Account password: ", password, error,
                          PasswordForm::AsTyped))
            return Fail(io, kExitUsage, error);
        const FieldProblem refused = CheckField(rules, AccountField::Password, password);
        // The second prompt comes just when the first text is acceptable, so nobody repeats a
        // password that would be refused anyway.
        if (refused)
            problem = PasswordProblem(rules, refused);
        else if (options.passwordFd == kTerminal) {
            if (!ReadPassword(kTerminal, "Account password again: ", again, error,
                              PasswordForm::AsTyped))
                return Fail(io, kExitUsage, error);
            if (again != password)
                problem = "the passwords do not match";
        }
        if (problem.empty()) {
            memcpy(record.password, password.data(), password.size());
            return kExitOk;
        }
        // A descriptor gets one attempt, since another read would go past the line meant for this
        // password.
        if (options.passwordFd != kTerminal || attempt == 3)
            return Fail(io, kExitUsage, problem + "; nothing changed");
        io.err << "cofferly-cli: " << problem << "; again (" << 3 - attempt << " more)\n";
    }
}
