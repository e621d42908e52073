// The commands on one account: add, edit, rm, search, show -a, clip.
#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "cli/account_import.h"
#include "cli/clipboard.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/unicode_text.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Indexed by the value of AccountField, so the order here must follow that enum. The password has
// no option that carries its text, hence the plain word.
const char* const kOptionOf[kAccountFieldCount] = {"NAME", "--login", "password", "--url",
                                                   "--notes"};

// The option's text with line breaks as the program's editor keeps them
// in the notes: CRLF.
SecretString OptionText(AccountField field, const std::string& utf8) {
    SecretString text;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Only a line feed without a carriage return before it gets one: "a\nb" becomes "a\r\nb",
        // while "a\r\nb" stays as it is. The added bytes count towards the field's limit, since
        // the checks run on the result.
        if (field == AccountField::Comments && utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            text.push_back('\r');
        text.push_back(utf8[i]);
    }
    return text;
}

int RefuseField(CommandIo io, const FieldRules& rules, AccountField field,
                const FieldProblem& problem) {
    std::string message = std::string(kOptionOf[static_cast<size_t>(field)]) + ": " +
                          DescribeFieldProblem(rules, field, problem);
    if (problem.fault == FieldFault::NotInCodePage)
        message += ", the only characters a classic document keeps; a protected one keeps any "
                   "(convert --protection strong)";
    return Fail(io, kExitUsage, message);
}

// What no document takes, refused before the password is asked.
int CheckOption(CommandIo io, AccountField field, const std::string& utf8) {
    // Default rules are those of a protected document. Length and code page depend on the
    // document's real kind, which is known only after loading, so those faults pass here and are
    // left to TakeField.
    const FieldRules any;
    const FieldProblem problem = CheckField(any, field, OptionText(field, utf8));
    if (problem.fault == FieldFault::Malformed || problem.fault == FieldFault::Zero)
        return RefuseField(io, any, field, problem);
    return kExitOk;
}

// A field's text from an option, as this document's kind takes it.
int TakeField(CommandIo io, const FieldRules& rules, AccountField field, const std::string& utf8,
              AccountRecord& record) {
    const SecretString text = OptionText(field, utf8);
    const FieldProblem problem = CheckField(rules, field, text);
    const FieldView view = FieldOf(record, field);
    // The width includes the terminating zero, so a text of exactly that many bytes is refused
    // too. This test also bounds the memcpy below.
    if (problem || text.size() >= view.width)
        return RefuseField(io, rules, field, problem);
    // Clearing the whole field first supplies the terminating zero and leaves no tail of a longer
    // former text behind the new one.
    memset(view.text, 0, view.width);
    memcpy(view.text, text.data(), text.size());
    return kExitOk;
}

// The account's password: generated, or asked (twice on a terminal, three
// tries), or one line from the descriptor after the document's password.
int TakePassword(CommandIo io, const DocumentOptions& options, const FieldRules& rules,
                 unsigned generate, AccountRecord& record) {
    // Cleared before either source fills it: an edited record still holds the old password, and
    // the memcpy below writes no terminating zero of its own.
    memset(record.Password, 0, sizeof record.Password);
    if (generate) {
        if (!GenerateRandomPassword(generate, SystemRandomBytes, nullptr, record.Password,
                                    sizeof record.Password))
            return Fail(io, kExitFailure, "the system's random source failed");
        return kExitOk;
    }
    std::string error;
    for (int attempt = 1;; ++attempt) {
        SecretString password, again;
        std::string problem;
        // A failed read ends the command at once and does not count as one of the three tries.
        if (!ReadPassword(options.passwordFd, "Account password: ", password, error,
                          PasswordForm::AsTyped))
            return Fail(io, kExitUsage, error);
        const FieldProblem refused = CheckField(rules, AccountField::Password, password);
        // The length message reads like "70 characters, the field holds 63" and so follows "has";
        // the other faults are phrases of their own and follow a colon.
        if (refused.fault == FieldFault::TooLong)
            problem =
                "the password has " + DescribeFieldProblem(rules, AccountField::Password, refused);
        else if (refused)
            problem =
                "the password: " + DescribeFieldProblem(rules, AccountField::Password, refused);
        else if (options.passwordFd == kTerminal) {
            if (!ReadPassword(kTerminal, "Account password again: ", again, error,
                              PasswordForm::AsTyped))
                return Fail(io, kExitUsage, error);
            if (again != password)
                problem = "the passwords do not match";
        }
        if (problem.empty()) {
            // The copy has no size test of its own; it relies on CheckField having refused
            // whatever exceeds the field's limit.
            memcpy(record.Password, password.data(), password.size());
            return kExitOk;
        }
        // A descriptor gets a single try, as nobody is there to correct the line. On a terminal,
        // attempts 1 and 2 announce 2 and 1 more, and the third failure ends the command.
        if (options.passwordFd != kTerminal || attempt == 3)
            return Fail(io, kExitUsage, problem + "; nothing changed");
        io.err << "cofferly-cli: " << problem << "; again (" << 3 - attempt << " more)\n";
    }
}

// In normal form C with the case folded, on both sides.
bool Contains(std::string_view text, const SecretString& foldedTerm) {
    // Only the text is folded here; the caller folds the term once for all accounts. An empty term
    // matches every text.
    return foldedTerm.empty() || FoldedForSearch(text).find(foldedTerm) != SecretString::npos;
}

// Returns an ordinary string for use in messages; the callers pass account names alone, not
// passwords.
std::string Shown(std::string_view utf8) {
    const SecretString shown = DisplayText(utf8, false);
    return std::string(shown.data(), shown.size());
}

} // namespace

// The checks run from cheap to costly for the user: option texts before the document's password is
// asked, then the field limits, the duplicate name and the free space, and the new account's
// password last. Nothing reaches the file before WriteBack.
int AddCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (int code = CheckOption(io, static_cast<AccountField>(f), edit.text[f]))
            return code;
    if (edit.text[0].empty())
        return Fail(io, kExitUsage, "NAME: an account needs a name");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    AccountRecord record;
    // Fields that get no text must read as empty, and the record goes into the table whole.
    memset(&record, 0, sizeof record);
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (f != static_cast<size_t>(AccountField::Password))
            if (int code = TakeField(io, document.Rules(), static_cast<AccountField>(f),
                                     edit.text[f], record))
                return code;
    // TakeField has already put the name into the record, so stored forms are compared, byte for
    // byte: "Bank" and "bank" are two different accounts.
    for (uint32_t i = 0; i < document.Count(); ++i)
        if (!strcmp(document.Records()[i].AccountName, record.AccountName))
            return Fail(io, kExitExists,
                        options.path + ": has an account named \"" + Shown(record.AccountName) +
                            "\" already; edit changes it");
    if (document.Count() >= MaxRecords)
        return Fail(io, kExitUsage,
                    options.path + ": full (" + std::to_string(MaxRecords) + " accounts)");
    if (int code = TakePassword(io, options, document.Rules(), edit.generate, record))
        return code;
    document.table.Append(record);
    // The table holds its own copy by now. The local one contains the password and is wiped before
    // the result of writing is known; the message below therefore takes the name from the table,
    // where the new account is the last.
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account \""
           << Shown(document.Records()[document.Count() - 1].AccountName) << "\" added, "
           << document.Count() << " in all\n";
    return FinishOutput(io);
}

// Changes are made to a copy of the record, which replaces the stored one only when every field
// and the password have been accepted. A refusal on the way leaves the loaded table as it was.
int EditCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    bool any = edit.askPassword || edit.generate;
    for (bool given : edit.given)
        any |= given;
    if (!any)
        return Fail(io, kExitUsage,
                    "edit: nothing to change; give --name, --login, --url, --notes, --password "
                    "or --generate");
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (edit.given[f])
            if (int code = CheckOption(io, static_cast<AccountField>(f), edit.text[f]))
                return code;
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, edit.account, index))
        return code;
    AccountRecord record = document.Records()[index];
    // The given flag decides, not the text: an option with an empty text clears the field, while
    // an absent option leaves it alone.
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (edit.given[f])
            if (int code = TakeField(io, document.Rules(), static_cast<AccountField>(f),
                                     edit.text[f], record))
                return code;
    // CheckField sets no minimum length, so an empty --name gets this far. The test looks at the
    // merged record and so covers an unchanged name as well.
    if (record.AccountName[0] == '\0')
        return Fail(io, kExitUsage, "--name: an account needs a name");
    if (edit.askPassword || edit.generate)
        if (int code = TakePassword(io, options, document.Rules(), edit.generate, record))
            return code;
    document.table.Records()[index] = record;
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account " << index + 1 << " \""
           << Shown(document.Records()[index].AccountName) << "\" changed\n";
    return FinishOutput(io);
}

int RemoveCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, edit.account, index))
        return code;
    // Taken before the record is overwritten, since the closing message still needs it.
    const std::string name = Shown(document.Records()[index].AccountName);
    if (!edit.yes) {
        bool yes = false;
        std::string error;
        const std::string question =
            "Remove account " + std::to_string(index + 1) + " \"" + name + "\"? [y/N] ";
        // When no answer can be had, the command refuses instead of removing.
        if (!AskYesNo(question.c_str(), yes, error))
            return Fail(io, kExitUsage, error + "; --yes removes without asking");
        if (!yes)
            return Fail(io, kExitUsage, options.path + ": not removed");
    }
    AccountRecord* records = document.table.Records();
    const uint32_t count = document.table.Count();
    // Closes the gap by moving the later records down one place. With 5 accounts and index 1,
    // three records move from places 2 to 4 into 1 to 3; for the last account the size is 0 and
    // nothing moves.
    memmove(&records[index], &records[index + 1], (count - index - 1) * sizeof *records);
    // The last place still holds a full account, either a duplicate of the one just moved or the
    // removed one itself. It is wiped while the count still includes it, then the count drops.
    WipeMemory(&records[count - 1], sizeof *records);
    document.table.SetCount(count - 1);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account \"" << name << "\" removed, " << count - 1 << " in all\n";
    return FinishOutput(io);
}

int SearchCommand(CommandIo io, const DocumentOptions& options, const std::string& term,
                  bool allFields) {
    // Folded once, in the same way as Contains folds each text; comparing with the raw term would
    // miss names that differ in case.
    const SecretString wanted = FoldedForSearch(term);
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    SecretString found;
    for (uint32_t i = 0; i < document.Count(); ++i) {
        const AccountRecord& record = document.Records()[i];
        // Never the password: a search must not tell what it holds.
        bool match = false;
        for (AccountField field :
             {AccountField::AccountName, AccountField::LoginName, AccountField::WebSite})
            match |= Contains(FieldText(record, field), wanted);
        if (allFields)
            match |= Contains(FieldText(record, AccountField::Comments), wanted);
        if (match) {
            found += DisplayText(record.AccountName, false);
            found.push_back('\n');
        }
    }
    // No match has its own exit code, so a script can tell it from an empty line of output.
    if (found.empty())
        return Fail(io, kExitNoSuchAccount,
                    options.path + ": no account matches \"" + TerminalSafe(term) + "\"");
    io.out.write(found.data(), static_cast<std::streamsize>(found.size()));
    return FinishOutput(io);
}

int ShowFieldsCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                      const std::vector<std::string>& fields) {
    std::vector<AccountField> wanted;
    // The field names are resolved before the document's password is asked, so a misspelt one
    // costs no typing. Order and repeats are kept: a field named twice is printed twice.
    for (const std::string& field : fields) {
        AccountField which;
        if (!FieldForName(field, which))
            return Fail(io, kExitUsage,
                        "-a: \"" + TerminalSafe(field) +
                            "\" is none of AccountName, LoginName, Password, WebSite, Comments");
        wanted.push_back(which);
    }
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, name, index))
        return code;
    // Gathered completely before anything is written, and sent by pointer and length so that a
    // password makes no detour through an ordinary string here.
    SecretString text;
    for (AccountField field : wanted) {
        text += DisplayText(FieldText(document.Records()[index], field),
                            field == AccountField::Comments);
        text.push_back('\n');
    }
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return FinishOutput(io);
}

int ClipCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                unsigned seconds) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, name, index))
        return code;
    // The bytes as a desktop program pastes them: UTF-8.
    const std::string_view kept = FieldText(document.Records()[index], AccountField::Password);
    // An own copy of the bytes, needed again after the wait to recognize the clipboard's content.
    const SecretString password(kept.data(), kept.size());
    std::string error;
    if (!CopyToClipboard(password, error))
        return Fail(io, kExitFailure, error);
    const std::string shown = Shown(document.Records()[index].AccountName);
    // Zero seconds means no clearing: the command returns at once and the password stays until
    // something else replaces it.
    if (seconds == 0) {
        io.err << "cofferly-cli: the password of \"" << shown << "\" is on the clipboard\n";
        return kExitOk;
    }
    io.err << "cofferly-cli: the password of \"" << shown << "\" is on the clipboard; cleared in "
           << seconds << (seconds == 1 ? " second\n" : " seconds\n");
    // Without the flush the notice could sit in the stream's buffer until the wait is over.
    io.err.flush();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Only our own text: whatever the user copied since stays.
    if (ClipboardHolds(password) && !ClearClipboard())
        return Fail(io, kExitFailure, "the clipboard could not be cleared");
    return kExitOk;
}
