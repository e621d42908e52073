// The commands on one account: add, edit, rm, search, show -a, clip.
#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "cli/account_import.h"
#include "cli/clipboard.h"
#include "cli/command_support.h"
#include "cli/cp1252.h"
#include "cli/exit_codes.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Indexed by AccountField, so the order must follow that enumeration.
const char* const kOptionOf[kAccountFieldCount] = {"NAME", "--login", "password", "--url",
                                                   "--notes"};

// A field's text from an option: code page 1252, within the field, line
// breaks as the program's editor keeps them.
int TakeField(CommandIo io, AccountField field, const std::string& utf8, AccountRecord& record) {
    // The text is converted and checked in full before the record is touched, so a refused value
    // leaves the field as it was.
    SecretString text;
    const Utf8Problem problem = Utf8ToCp1252(utf8, text);
    if (problem.fault != Utf8Fault::None)
        return Fail(
            io, kExitUsage,
            std::string(kOptionOf[static_cast<size_t>(field)]) + ": " +
                (problem.fault == Utf8Fault::Malformed
                     ? "not valid UTF-8"
                     : CodePointName(problem.codePoint) + " is not a character of code page 1252"));
    if (field == AccountField::Comments) {
        SecretString lines;
        for (size_t i = 0; i < text.size(); ++i) {
            // Puts a carriage return before a bare line feed only: "a\nb" grows from 3 to 4
            // characters, while "a\r\nb" stays as it is.
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                lines.push_back('\r');
            lines.push_back(text[i]);
        }
        text.swap(lines);
    }
    const FieldView view = FieldOf(record, field);
    // Measured after the line breaks have grown, and one place is kept for the terminating zero. A
    // field 64 wide takes 63 characters.
    if (text.size() > view.width - 1)
        return Fail(io, kExitUsage,
                    std::string(kOptionOf[static_cast<size_t>(field)]) + ": " +
                        std::to_string(text.size()) + " characters, the field holds " +
                        std::to_string(view.width - 1));
    // Clears the whole field, so that no tail of a longer old value stays behind a shorter new
    // one.
    memset(view.text, 0, view.width);
    memcpy(view.text, text.data(), text.size());
    return kExitOk;
}

// The account's password: generated, or asked (twice on a terminal, three
// tries), or one line from the descriptor after the document's password.
int TakePassword(CommandIo io, const DocumentOptions& options, unsigned generate,
                 AccountRecord& record) {
    // Also supplies the terminating zero, since the copy further down writes only the password's
    // own characters.
    memset(record.Password, 0, sizeof record.Password);
    if (generate) {
        if (!GenerateRandomPassword(generate, SystemRandomBytes, nullptr, record.Password,
                                    sizeof record.Password))
            return Fail(io, kExitFailure, "the system's random source failed");
        return kExitOk;
    }
    const size_t holds = sizeof record.Password - 1;
    std::string error;
    // Only a terminal gets another try. Attempts 1 and 2 announce 2 and 1 more, and the third
    // failure ends the command.
    for (int attempt = 1;; ++attempt) {
        SecretString password, again;
        std::string problem;
        if (!ReadPassword(options.passwordFd, "Account password: ", password, error))
            return Fail(io, kExitUsage, error);
        if (password.size() > holds)
            problem = "the password has " + std::to_string(password.size()) +
                      " characters, the field holds " + std::to_string(holds);
        else if (options.passwordFd == kTerminal) {
            // The second entry is asked for only once the first is known to fit, so a password
            // that is too long is reported without typing it again.
            if (!ReadPassword(kTerminal, "Account password again: ", again, error))
                return Fail(io, kExitUsage, error);
            if (again != password)
                problem = "the passwords do not match";
        }
        if (problem.empty()) {
            memcpy(record.Password, password.data(), password.size());
            return kExitOk;
        }
        // Text from a descriptor cannot be typed anew, so its first problem is final.
        if (options.passwordFd != kTerminal || attempt == 3)
            return Fail(io, kExitUsage, problem + "; nothing changed");
        io.err << "cofferly-cli: " << problem << "; again (" << 3 - attempt << " more)\n";
    }
}

std::string Shown(std::string_view cp1252) {
    const SecretString shown = DisplayText(cp1252, false);
    return std::string(shown.data(), shown.size());
}

// Case folded as the code page's letters pair up.
unsigned char Folded(unsigned char c) {
    // Upper and lower case lie 0x20 apart in both ranges: 'A' 0x41 becomes 'a' 0x61, and 0xC0
    // becomes 0xE0. 0xD7 is the multiplication sign, which has no lower case.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    // These three letters have their small forms 0x10 higher: 0x8A becomes 0x9A.
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<unsigned char>(c + 0x10);
    // The one capital whose small form follows neither distance.
    if (c == 0x9F)
        return 0xFF;
    return c;
}

// Tries the term at each position, folding both sides, so "BANK" is found in "My bank". An empty
// term matches any text.
bool Contains(std::string_view text, std::string_view term) {
    if (term.empty())
        return true;
    // Adding to start, rather than subtracting from the text's size, keeps the unsigned arithmetic
    // from wrapping when the term is the longer one.
    for (size_t start = 0; start + term.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < term.size() && Folded(static_cast<unsigned char>(text[start + i])) ==
                                      Folded(static_cast<unsigned char>(term[i])))
            ++i;
        if (i == term.size())
            return true;
    }
    return false;
}

} // namespace

// Checks the options before the document is opened, and the name and the room in the table before
// the account's password is asked for, so a hopeless request ends early. The file is written only
// after all of these have passed.
int AddCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    AccountRecord record;
    memset(&record, 0, sizeof record);
    // The password has no text option of its own; TakePassword fills it in later.
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (f != static_cast<size_t>(AccountField::Password))
            if (int code = TakeField(io, static_cast<AccountField>(f), edit.text[f], record))
                return code;
    if (record.AccountName[0] == '\0')
        return Fail(io, kExitUsage, "NAME: an account needs a name");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    // Names are compared byte for byte, so "Bank" and "bank" count as two accounts.
    for (uint32_t i = 0; i < document.Count(); ++i)
        if (!strcmp(document.Records()[i].AccountName, record.AccountName))
            return Fail(io, kExitExists,
                        options.path + ": has an account named \"" + Shown(record.AccountName) +
                            "\" already; edit changes it");
    if (document.Count() >= MaxRecords)
        return Fail(io, kExitUsage,
                    options.path + ": full (" + std::to_string(MaxRecords) + " accounts)");
    // Must follow LoadWithPassword: when both passwords come from one descriptor, the document's
    // is the first line and the account's the next.
    if (int code = TakePassword(io, options, edit.generate, record))
        return code;
    document.table.Append(record);
    // The table holds the account now, so this copy of the password is wiped; the message below
    // therefore takes the name from the table.
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account \""
           << Shown(document.Records()[document.Count() - 1].AccountName) << "\" added, "
           << document.Count() << " in all\n";
    return FinishOutput(io);
}

// Changes one account through a copy, which goes back into the table only when every new value has
// been accepted. A refusal on the way leaves both table and file unchanged.
int EditCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    bool any = edit.askPassword || edit.generate;
    for (bool given : edit.given)
        any |= given;
    if (!any)
        return Fail(io, kExitUsage,
                    "edit: nothing to change; give --name, --login, --url, --notes, --password "
                    "or --generate");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, edit.account, index))
        return code;
    AccountRecord record = document.Records()[index];
    // Fields without an option keep the text they were loaded with.
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (edit.given[f])
            if (int code = TakeField(io, static_cast<AccountField>(f), edit.text[f], record))
                return code;
    // Tested on the finished record, so --name with an empty text is refused.
    if (record.AccountName[0] == '\0')
        return Fail(io, kExitUsage, "--name: an account needs a name");
    if (edit.askPassword || edit.generate)
        if (int code = TakePassword(io, options, edit.generate, record))
            return code;
    document.table.Records()[index] = record;
    WipeMemory(&record, sizeof record);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account " << index + 1 << " \""
           << Shown(document.Records()[index].AccountName) << "\" changed\n";
    return FinishOutput(io);
}

// Asks before removing unless --yes was given, then closes the gap in the table and writes the
// document back.
int RemoveCommand(CommandIo io, const DocumentOptions& options, const AccountEdit& edit) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, edit.account, index))
        return code;
    // Copied now because the record is overwritten before the last message names it.
    const std::string name = Shown(document.Records()[index].AccountName);
    if (!edit.yes) {
        bool yes = false;
        std::string error;
        const std::string question =
            "Remove account " + std::to_string(index + 1) + " \"" + name + "\"? [y/N] ";
        // A question that cannot be put is a failure, not a yes; the error points to --yes for
        // such runs.
        if (!AskYesNo(question.c_str(), yes, error))
            return Fail(io, kExitUsage, error + "; --yes removes without asking");
        if (!yes)
            return Fail(io, kExitUsage, options.path + ": not removed");
    }
    AccountRecord* records = document.table.Records();
    const uint32_t count = document.table.Count();
    // Moves the later records down one place. With 5 accounts and index 1, the 3 records from
    // index 2 move; for the last account the length is 0.
    memmove(&records[index], &records[index + 1], (count - index - 1) * sizeof *records);
    // The last slot still holds a second copy of the final record, or the removed account itself
    // when it was last, so it is wiped before the count drops.
    WipeMemory(&records[count - 1], sizeof *records);
    document.table.SetCount(count - 1);
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": account \"" << name << "\" removed, " << count - 1 << " in all\n";
    return FinishOutput(io);
}

// Prints the names of the matching accounts in document order. Finding none ends with an exit code
// of its own.
int SearchCommand(CommandIo io, const DocumentOptions& options, const std::string& term,
                  bool allFields) {
    SecretString wanted;
    // A term with characters outside code page 1252 cannot occur in a field, so the loop below is
    // skipped and the answer is no match. The document is still loaded first, so a failure there
    // is reported as usual.
    const bool holdable = Utf8ToCp1252(term, wanted).fault == Utf8Fault::None;
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    SecretString found;
    for (uint32_t i = 0; holdable && i < document.Count(); ++i) {
        const AccountRecord& record = document.Records()[i];
        // Never the password: a search must not tell what it holds.
        bool match = false;
        for (AccountField field :
             {AccountField::AccountName, AccountField::LoginName, AccountField::WebSite})
            match |= Contains(FieldText(record, field), wanted);
        // Notes are searched only on request.
        if (allFields)
            match |= Contains(FieldText(record, AccountField::Comments), wanted);
        if (match) {
            found += DisplayText(record.AccountName, false);
            found.push_back('\n');
        }
    }
    // Each match adds at least a line feed, so an empty result really means no match, even if a
    // name shows as nothing.
    if (found.empty())
        return Fail(io, kExitNoSuchAccount,
                    options.path + ": no account matches \"" + TerminalSafe(term) + "\"");
    io.out.write(found.data(), static_cast<std::streamsize>(found.size()));
    return FinishOutput(io);
}

int ShowFieldsCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                      const std::vector<std::string>& fields) {
    // All the field names are resolved before the document is opened, so a misspelt one costs no
    // password entry.
    std::vector<AccountField> wanted;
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
    SecretString text;
    // Prints in the order the fields were asked for, one after another, and a field named twice
    // appears twice. Only Comments passes true to DisplayText.
    for (AccountField field : wanted) {
        text += DisplayText(FieldText(document.Records()[index], field),
                            field == AccountField::Comments);
        text.push_back('\n');
    }
    // Gathered in full and written once, so nothing is printed unless the account was found.
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return FinishOutput(io);
}

// Puts the password on the clipboard and, unless seconds is 0, stays running for that time to
// clear it again. The notices go to the error stream, so standard output stays empty.
int ClipCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                unsigned seconds) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, name, index))
        return code;
    // The bytes as a desktop program pastes them: UTF-8.
    SecretString password;
    Cp1252ToUtf8(FieldText(document.Records()[index], AccountField::Password), password);
    std::string error;
    if (!CopyToClipboard(password, error))
        return Fail(io, kExitFailure, error);
    const std::string shown = Shown(document.Records()[index].AccountName);
    // Zero means no time limit: the command ends at once and the password stays on the clipboard.
    if (seconds == 0) {
        io.err << "cofferly-cli: the password of \"" << shown << "\" is on the clipboard\n";
        return kExitOk;
    }
    io.err << "cofferly-cli: the password of \"" << shown << "\" is on the clipboard; cleared in "
           << seconds << (seconds == 1 ? " second\n" : " seconds\n");
    // Flushed so that the notice is visible during the wait, not after it.
    io.err.flush();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Only our own text: whatever the user copied since stays.
    if (ClipboardHolds(password) && !ClearClipboard())
        return Fail(io, kExitFailure, "the clipboard could not be cleared");
    return kExitOk;
}
