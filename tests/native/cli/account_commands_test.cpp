// The commands on one account, the help and the refusals of the parser.
#include "cli/cli_app.h"
#include "cli/exit_codes.h"
#include "native/cli/fixture_documents.h"
#include "support/stack_leftovers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The fields are chosen to tell cases apart: Mail's password contains "Bank", so a search that
// looked in passwords would show it, and "see BANK" stands in notes alone. The tests depend on the
// order too, since accounts are numbered from 1 and Mail is number 3.
const std::vector<Account> kAccounts = {
    {"Bank", "jdoe", "s3cret", "https://bank.example", "PIN in the drawer"},
    {"Caf\u00E9", "me@example.com", "\u20ACuro", "zone\u00E0\u00FE", "see BANK"},
    {"Mail", "\u0160\u0152\u017D\u0178", "Bank-pw", "imap.example", ""}, // 1252's own capitals
};

// Each test gets a fixture of its own, so it begins with kAccounts under the password "pass"
// whatever another test wrote. The order of the members matters: path is built from folder, which
// must be declared first.
struct AccountCommands : testing::Test {
    void SetUp() override { WriteBytes(path, CurrentDocument("pass", kAccounts)); }
    // Puts the document's path after the command, so args must hold at least the command itself.
    // The lines answer the questions in turn: first the document's password, then, where one is
    // asked for, the account's. args is a copy, which leaves the tables of cases unchanged.
    CliResult Run(std::vector<std::string> args, std::vector<std::string> lines = {"pass"}) {
        args.insert(args.begin() + 1, path);
        return RunCofferlyCli(args, lines);
    }
    TempFolder folder;
    std::string path = folder.Path("a.cfy");
};

} // namespace

// An empty text matches every account, and a search without a hit prints nothing and has an exit
// code of its own. Folding must reach beyond ASCII: the small letters U+0161, U+0153, U+017E and
// U+00FF find the capitals in Mail's login.
TEST_F(AccountCommands, SearchLooksInNamesLoginsAndSitesNeverInPasswords) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
    } cases[] = {
        {{"search", "bank"}, kExitOk, "Bank\n"}, // not Mail, whose password holds it
        {{"search", "BANK", "--all-fields"}, kExitOk, "Bank\nCaf\u00E9\n"},
        {{"search", "CAF\u00C9"}, kExitOk, "Caf\u00E9\n"},  // every script's letters fold
        {{"search", "cafe\u0301"}, kExitOk, "Caf\u00E9\n"}, // in normal form C
        {{"search", "EXAMPLE"}, kExitOk, "Bank\nCaf\u00E9\nMail\n"},
        {{"search", "s3cret"}, kExitNoSuchAccount, ""},
        {{"search", "\u4E2D"}, kExitNoSuchAccount, ""},
        {{"search", "\u0161\u0153\u017E\u00FF"}, kExitOk, "Mail\n"},
        {{"search", ""}, kExitOk, "Bank\nCaf\u00E9\nMail\n"},
        {{"search", "ZONE\u00C0\u00DE"}, kExitOk, "Caf\u00E9\n"},
        {{"search", "Xank"}, kExitNoSuchAccount, ""}, // from its first letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        CliResult result = Run(c.args);
        EXPECT_EQ(result.code, c.code) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(AccountCommands, ShowAttributeGivesOneFieldAndNothingElse) {
    CliResult one = Run({"show", "Caf\u00E9", "-a", "password"});
    EXPECT_EQ(one.code, kExitOk) << one.err;
    EXPECT_EQ(one.out, "\u20ACuro\n");
    // No account is called "1", so it is taken as a number. The fields come in the order of the
    // options, one to a line.
    CliResult two = Run({"show", "1", "-a", "LoginName", "-a", "url"});
    EXPECT_EQ(two.out, "jdoe\nhttps://bank.example\n");
    EXPECT_EQ(Run({"show", "Bank", "-a", "colour"}).code, kExitUsage);
    // "4" is one past the last account, so the message speaks of a number as well. "123456" has
    // six digits and is reported as a name only, like "Nope".
    for (const std::string missing : {"4", "", "Nope", "123456"}) {
        SCOPED_TRACE(missing);
        CliResult result = Run({"show", missing, "-a", "Password"});
        EXPECT_EQ(result.code, kExitNoSuchAccount);
        // Up to 5 digits name a number too.
        EXPECT_EQ(result.err, ClassicNote(path) + "cofferly-cli: " + path +
                                  ": no account named \"" + missing + "\"" +
                                  (missing == "4" ? " nor of that number" : "") + "\n");
    }
    // These are the numbers that show, edit and rm take in place of a name.
    CliResult numbered = Run({"list", "--numbers"});
    EXPECT_EQ(numbered.out, "1  Bank\n2  Caf\u00E9\n3  Mail\n");
}

TEST_F(AccountCommands, AddEditAndRemoveWriteThroughTheStoreWithItsBackup) {
    // The account's password is no option here: it is the second input line, after the document's
    // own password.
    CliResult added = Run({"add", "Shop", "-u", "buyer", "--url", "https://shop.example", "--notes",
                           "line 1\nline 2"},
                          {"pass", "sh0p-pw"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
    EXPECT_EQ(added.out, path + ": account \"Shop\" added, 4 in all\n");
    // The backup holds the document as it was before the add, byte for byte.
    EXPECT_EQ(ReadBytes(folder.Path("Backup of a.cfy")), CurrentDocument("pass", kAccounts));
    // From here on expected follows the file: each change made by a command is made to it as well,
    // so that whole documents can be compared.
    std::vector<Account> expected = kAccounts;
    expected.push_back({"Shop", "buyer", "sh0p-pw", "https://shop.example", "line 1\r\nline 2"});
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));

    EXPECT_EQ(Run({"add", "Shop"}, {"pass", "x"}).code, kExitExists);
    EXPECT_EQ(Run({"add", std::string(48, 'n')}, {"pass", "x"}).code, kExitUsage);
    EXPECT_EQ(Run({"add", "Long"}, {"pass", std::string(48, 'p')}).code, kExitUsage);
    // With --generate no account password is asked for, so the document's password is the only
    // line.
    CliResult generated = Run({"add", "Gen", "--generate", "20"});
    ASSERT_EQ(generated.code, kExitOk) << generated.err;
    // 20 characters and the line break that show adds.
    EXPECT_EQ(Run({"show", "Gen", "-a", "Password"}).out.size(), 21u);

    // An option given with an empty value clears its field, while a field without an option is
    // kept: the login goes, the site and the notes stay.
    CliResult edited =
        Run({"edit", "4", "--name", "Shop 2", "--login", "", "--password"}, {"pass", "new-pw"});
    ASSERT_EQ(edited.code, kExitOk) << edited.err;
    expected[3] = {"Shop 2", "", "new-pw", "https://shop.example", "line 1\r\nline 2"};
    // The emptied login still prints its line, so the output begins with a line break.
    EXPECT_EQ(Run({"show", "Shop 2", "-a", "LoginName", "-a", "Password"}).out, "\nnew-pw\n");
    EXPECT_EQ(Run({"edit", "Bank"}).code, kExitUsage); // nothing to change
    EXPECT_EQ(Run({"edit", "Nobody", "--url", "x"}).code, kExitNoSuchAccount);

    EXPECT_EQ(Run({"rm", "Gen", "--yes"}).code, kExitOk);
    // Gen is gone by now, so four accounts are left and this removal makes it three. Number 2 is
    // index 1 in expected.
    CliResult removed = Run({"rm", "2", "--yes"});
    ASSERT_EQ(removed.code, kExitOk) << removed.err;
    EXPECT_EQ(removed.out, path + ": account \"Caf\u00E9\" removed, 3 in all\n");
    expected.erase(expected.begin() + 1);
    // Comparing the whole file also shows that the refused commands in between wrote nothing and
    // that Gen left no trace.
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));
}

// The add runs inside LeavesOnItsStack, which is given the secret to look for. The text is unusual
// enough not to turn up by chance.
TEST_F(AccountCommands, AddLeavesNoCopyOfTheNewPasswordOnItsStack) {
    const std::string secret = "Qz7-stack-secret-8Wx";
    CliResult added;
    bool started = false;
    EXPECT_FALSE(LeavesOnItsStack(
        [&] {
            added = Run({"add", "Shop"}, {"pass", secret});
        },
        secret, started));
    // A command that never ran would leave nothing behind either, so the check above counts only
    // if this holds.
    ASSERT_TRUE(started);
    ASSERT_EQ(added.code, kExitOk) << added.err;
    EXPECT_EQ(Run({"show", "Shop", "-a", "Password"}).out, secret + "\n");
    EXPECT_EQ(Run({"add", "Other"}, {"wrong", "x"}).code, kExitWrongPassword);
    // A malformed option is refused before the password is asked.
    EXPECT_EQ(Run({"add", "Other", "--url", "\xFF"}, {"wrong"}).code, kExitUsage);
    EXPECT_EQ(Run({"add", "Other"}, {"pass"}).code, kExitUsage); // no line for it
    ASSERT_EQ(Run({"add", "Long", "-g", "30"}).code, kExitOk);
    // 30 characters and the line break; -g is the short form of --generate.
    EXPECT_EQ(Run({"show", "Long", "-a", "Password"}).out.size(), 31u);
}

// Names and passwords hold 47 characters, notes 751. Line breaks become \r\n before the notes are
// measured, so 751 characters and one \n count as 753, not 752.
TEST_F(AccountCommands, FieldsTakeTheirWidthAndNotesTheEditorsLineBreaks) {
    const std::string name47(47, 'n'), notes751(751, 'x'), password47(47, 'p');
    // A classic field counts characters of its code page, not bytes of UTF-8.
    std::string accented47;
    // Each of these letters takes two bytes in UTF-8, so the name has 94 bytes but 47 characters,
    // and still fits.
    for (int i = 0; i < 47; ++i)
        accented47 += "\u00E9";
    // A generated password differs from run to run, so its case for code page 1251 can look only
    // for "U+00", the start of the refused character's number.
    struct Case {
        std::vector<std::string> args;
        std::string password;
        Account stored; // empty name: refused, `says` in the message
        std::string says;
    } cases[] = {
        {{"add", name47}, "pw", {name47, "", "pw", "", ""}, ""},
        {{"add", accented47}, "pw", {accented47, "", "pw", "", ""}, ""},
        {{"add", accented47 + "\u00E9"}, "pw", {}, "NAME: 48 characters, the field holds 47"},
        {{"add", "N", "--notes", notes751}, "pw", {"N", "", "pw", "", notes751}, ""},
        {{"add", "N"}, password47, {"N", "", password47, "", ""}, ""},
        {{"add", "N", "--notes", "a\nb\r\nc\n"}, "pw", {"N", "", "pw", "", "a\r\nb\r\nc\r\n"}, ""},
        {{"add", "N", "--notes", "\nx"}, "pw", {"N", "", "pw", "", "\r\nx"}, ""},
        {{"add", "N", "--notes", "\r\nx"}, "pw", {"N", "", "pw", "", "\r\nx"}, ""},
        {{"add", name47 + "n"}, "pw", {}, "NAME: 48 characters, the field holds 47\n"},
        {{"add", "N", "--notes", notes751 + "\n"},
         "pw",
         {},
         "--notes: 753 characters, the field holds 751"},
        {{"add", "N"},
         password47 + "p",
         {},
         "the password has 48 characters, the field holds 47; nothing changed"},
        {{"add", ""}, "pw", {}, "NAME: an account needs a name"},
        {{"add", "\u4E2D"},
         "pw",
         {},
         "NAME: U+4E2D is not a character of code page 1252, the only characters a classic "
         "document keeps; a protected one keeps any (convert --protection strong)\n"},
        {{"add", "N", "-g", "1"},
         "",
         {},
         "--generate: (Value 1 not in range 0 to 0) OR (Value 1 not in range 4 to 46)"},
        // Latin-1 is not in code page 1251.
        {{"add", "N", "-g", "20", "-e", "--code-page", "1251"},
         "",
         {},
         "--generate: the password: U+00"},
        {{"add", "N"},
         "\u043F\u0430\u0440\u043E\u043B\u044C",
         {},
         "the password: U+043F is not a character of code page 1252"},
        {{"add", "N", "-u", "\xC3"}, "pw", {}, "--login: not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back().substr(0, 8) + " " + c.password.substr(0, 8));
        // Every case starts from an empty document: the name N can be used again, and the result
        // is one account or none.
        WriteBytes(path, CurrentDocument("pass", {}));
        CliResult result = Run(c.args, {"pass", c.password});
        if (c.stored.name.empty()) {
            EXPECT_EQ(result.code, kExitUsage);
            // Only a part of the message is looked for, since the path and other text can stand
            // around it.
            EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
            EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", {}));
        } else {
            EXPECT_EQ(result.code, kExitOk) << result.err;
            EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", {c.stored}));
        }
    }
}

TEST_F(AccountCommands, ANameIsShownOnOneLineAndTheNotesWithTheirLineBreaks) {
    // Controls but the tab, and the C1 controls that 0x81, 0x8D, 0x8F, 0x90
    // and 0x9D of code page 1252 stand for, are shown as ?.
    WriteBytes(path, CurrentDocument("pass", {{"Two\r\nlines\u0081\u008D\u008F\u0090\u009D\x7F\t",
                                               "", "", "", "\r\n2\n\n3\r4\r5\r\n"}}));
    // \r\n, a lone \n and a lone \r each come out as one \n. The last of them is followed by the
    // line break that show adds, hence two at the end.
    EXPECT_EQ(Run({"show", "1", "-a", "Comments"}).out, "\n2\n\n3\n4\n5\n\n");
    // \r and \n give one ? each, not one for the pair. The five C1 controls and 0x7F give the six
    // after "lines", and the tab stays.
    EXPECT_EQ(Run({"search", "two"}).out, "Two??lines??????\t\n");
    EXPECT_EQ(Run({"rm", "1", "--yes"}).out,
              path + ": account \"Two??lines??????\t\" removed, 0 in all\n");
}

// Both ends of the list are tried: the first account when names are compared, the last when one is
// removed.
TEST_F(AccountCommands, AFullDocumentTakesNoMoreAndEditChangesOnlyThePassword) {
    std::vector<Account> full(kMaxRecords, Account{"", "", "", "", ""});
    for (size_t i = 0; i < full.size(); ++i)
        full[i].name = "A" + std::to_string(i);
    WriteBytes(path, CurrentDocument("pass", full));
    CliResult refused = Run({"add", "One more"}, {"pass", "pw"});
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_NE(refused.err.find("full (1024 accounts)"), std::string::npos) << refused.err;
    // The document is still full here, so this code shows that a name already taken is reported
    // before the lack of room.
    EXPECT_EQ(Run({"add", "A0"}, {"pass", "pw"}).code, kExitExists); // the first is compared too
    // The names start at A0 and the numbers at 1, so 1024 is A1023, the last account, which
    // pop_back takes from the copy.
    CliResult last = Run({"rm", "1024", "--yes"});
    ASSERT_EQ(last.code, kExitOk) << last.err;
    full.pop_back();
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", full));

    WriteBytes(path, CurrentDocument("pass", kAccounts));
    CliResult edited = Run({"edit", "Mail", "--password"}, {"pass", "changed"});
    ASSERT_EQ(edited.code, kExitOk) << edited.err;
    EXPECT_EQ(edited.out, path + ": account 3 \"Mail\" changed\n");
    std::vector<Account> expected = kAccounts;
    expected[2].password = "changed";
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));
    // The message gives the new name; the account keeps its number. No second line is needed, as
    // --password is not given.
    EXPECT_EQ(Run({"edit", "3", "--name", "M"}).out, path + ": account 3 \"M\" changed\n");
}

namespace {

// The code stays -1 without a terminal or when a signal ended the child. 99 means that the child
// could not open its terminal, 98 that it could not send back its messages. Prompts arrive in
// shown, by the terminal; err comes through a pipe, so the two never mix.
struct TerminalResult {
    int code = -1;
    std::string err, shown; // shown: what the terminal displayed
};

// Runs the companion in a child with a terminal of its own; each answer is
// typed once its prompt has appeared, since the prompt flushes what was typed
// ahead.
TerminalResult RunAtTerminal(const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& answers) {
    TerminalResult result;
    // O_NOCTTY keeps this from becoming the terminal of the test program itself.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    int errPipe[2];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return result;
    }
    const std::string slave = ptsname(master);
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        close(errPipe[0]);
        // The leader of a new session has no controlling terminal, and on Linux the first one it
        // opens without O_NOCTTY becomes it. The open must therefore come after setsid.
        setsid();
        const int terminal = open(slave.c_str(), O_RDWR); // the controlling terminal now
        std::vector<const char*> argv{"cofferly-cli"};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        std::ostringstream out, err;
        const int code =
            terminal < 0 ? 99 : RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
        // Only the messages go back to the parent; what RunCli wrote to out is dropped with the
        // child.
        const std::string text = err.str();
        if (write(errPipe[1], text.data(), text.size()) < 0)
            _exit(98);
        // _exit skips the exit handlers and the buffered output that the child inherited from the
        // test program, which would otherwise run or appear twice.
        _exit(code);
    }
    // While the parent kept this end open, the pipe would never report its end, and the reading
    // below would stop only after ten seconds.
    close(errPipe[1]);
    // Appends up to 256 bytes. False means that nothing came for ten seconds, that the stream
    // ended or that reading failed; callers treat all three as the end.
    auto readSome = [&](int fd, std::string& into) {
        pollfd wait = {fd, POLLIN, 0};
        char block[256];
        if (poll(&wait, 1, 10000) <= 0)
            return false;
        const ssize_t got = read(fd, block, sizeof block);
        if (got > 0)
            into.append(block, static_cast<size_t>(got));
        return got > 0;
    };
    // The search goes on behind the last prompt found. "again: " comes once in every try, and
    // without this the second answer would be typed on the strength of the first prompt.
    size_t from = 0;
    for (const auto& [prompt, answer] : answers) {
        size_t at;
        while ((at = result.shown.find(prompt, from)) == std::string::npos)
            if (!readSome(master, result.shown))
                break;
        if (at == std::string::npos) {
            ADD_FAILURE() << "no prompt \"" << prompt << "\" after: " << result.shown;
            kill(pid, SIGKILL); // it waits for an answer that never comes
            break;
        }
        from = at + prompt.size();
        const std::string typed = answer + "\n";
        EXPECT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    }
    // The pipe is emptied before waitpid: a child blocked on a full pipe would not exit, and the
    // parent would wait for it without reading.
    while (readSome(errPipe[0], result.err)) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Takes what the terminal still holds. On Linux reading the master fails once no process has
    // the other side open, and that ends the loop.
    while (readSome(master, result.shown)) {
    }
    close(master);
    close(errPipe[0]);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Goes on one character after each hit, so overlapping occurrences count too.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(AccountCommands, AtATerminalThePasswordIsTypedTwiceInThreeTriesAndRmAsks) {
    const std::pair<std::string, std::string> document = {"Password for a.cfy: ", "pass"};
    // The typings must agree exactly: "ONE" differs in case and "one " by a blank, and each uses
    // up a try. The third failure ends the command.
    TerminalResult mismatched = RunAtTerminal({"add", path, "New"}, {document,
                                                                     {"Account password: ", "one"},
                                                                     {"again: ", "two"},
                                                                     {"Account password: ", "one"},
                                                                     {"again: ", "ONE"},
                                                                     {"Account password: ", "one"},
                                                                     {"again: ", "one "}});
    EXPECT_EQ(mismatched.code, kExitUsage);
    EXPECT_EQ(mismatched.err, "cofferly-cli: the passwords do not match; again (2 more)\n"
                              "cofferly-cli: the passwords do not match; again (1 more)\n"
                              "cofferly-cli: the passwords do not match; nothing changed\n");
    EXPECT_EQ(Count(mismatched.shown, "Account password: "), 3u);
    // Not even an account without a password was added.
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", kAccounts));

    // A mismatch starts over with the first prompt, so both typings of the second try are new and
    // "three" is what is stored.
    TerminalResult added = RunAtTerminal({"add", path, "New"}, {document,
                                                                {"Account password: ", "one"},
                                                                {"again: ", "two"},
                                                                {"Account password: ", "three"},
                                                                {"again: ", "three"}});
    EXPECT_EQ(added.code, kExitOk) << added.err;
    std::vector<Account> expected = kAccounts;
    expected.push_back({"New", "", "three", "", ""});
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));

    // The input ends (Ctrl+D) at the second typing: nothing is written.
    for (const std::string command : {"add", "passwd"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, path};
        if (command == "add")
            args.push_back("Late");
        // \x04 at the start of a line is the end of input for a terminal that reads by lines. One
        // typing alone must not count as confirmed, neither for an account nor for the document.
        TerminalResult ended = RunAtTerminal(
            args, {document,
                   {command == "add" ? "Account password: " : "New password: ", "first"},
                   {"again: ", "\x04"}});
        EXPECT_EQ(ended.code, kExitUsage) << ended.err;
        EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));
    }

    // The question is the same whether the account was given by name or by number, and shows both.
    // "n" leaves the file as it was and ends with an error code.
    const std::string question = "Remove account 2 \"Caf\u00E9\"? [y/N] ";
    TerminalResult kept = RunAtTerminal({"rm", path, "Caf\u00E9"}, {document, {question, "n"}});
    EXPECT_EQ(kept.code, kExitUsage);
    EXPECT_EQ(kept.err, "cofferly-cli: " + path + ": not removed\n");
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));
    TerminalResult removed = RunAtTerminal({"rm", path, "2"}, {document, {question, "yes"}});
    EXPECT_EQ(removed.code, kExitOk) << removed.err;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(ReadBytes(path), CurrentDocument("pass", expected));

    // A new access password: the same two typings in three tries.
    TerminalResult passwd = RunAtTerminal({"passwd", path}, {document,
                                                             {"New password: ", "first"},
                                                             {"again: ", "First"},
                                                             {"New password: ", "second"},
                                                             {"again: ", "second"}});
    EXPECT_EQ(passwd.code, kExitOk) << passwd.err;
    EXPECT_EQ(passwd.err, "cofferly-cli: the new passwords do not match; again (2 more tries)\n");
    // The document opens with the new password, so it was really written under it.
    EXPECT_EQ(RunCofferlyCli({"list", path}, {"second"}).code, kExitOk);
    // The password is "second" by now, so the pair in document no longer fits.
    TerminalResult refused = RunAtTerminal({"passwd", path}, {{"Password for a.cfy: ", "second"},
                                                              {"New password: ", "once"},
                                                              {"again: ", "twice"},
                                                              {"New password: ", "once"},
                                                              {"again: ", "twice"},
                                                              {"New password: ", "once"},
                                                              {"again: ", "twice"}});
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_EQ(refused.err, "cofferly-cli: the new passwords do not match; again (2 more tries)\n"
                           "cofferly-cli: the new passwords do not match; again (1 more try)\n"
                           "cofferly-cli: the new passwords do not match; nothing changed\n");
}

TEST_F(AccountCommands, TwoAccountsOfOneNameAreNamedByNumber) {
    WriteBytes(path,
               CurrentDocument("pass", {{"Twin", "a", "", "", ""}, {"Twin", "b", "", "", ""}}));
    // --yes answers whether to remove, not which of the two, so the command refuses instead of
    // taking the first.
    CliResult both = Run({"rm", "Twin", "--yes"});
    EXPECT_EQ(both.code, kExitUsage);
    EXPECT_NE(both.err.find("2 accounts are named \"Twin\"; give its number"), std::string::npos);
    // The number still reaches the second Twin, whose login is b.
    EXPECT_EQ(Run({"show", "2", "-a", "login"}).out, "b\n");
}

TEST_F(AccountCommands, EveryRefusalOfTheParserIsOneLine) {
    // These go to RunCofferlyCli directly, because Run would put a path after the first word. The
    // escape character in "\x1B[2J" would let the message clear the screen, so it must come out as
    // ?.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"frobnicate"},
         "cofferly-cli: unknown command \"frobnicate\"; the commands: list, "
         "show, search, clip, add, edit, rm, export"},
        {{"help", "frobnicate"}, "unknown command \"frobnicate\""},
        {{"list"}, "cofferly-cli: FILE is required"},
        {{"export", "a.cfy", "--format", "xml"}, "cofferly-cli: --format: xml not in {csv,json}"},
        {{"generate", "--length", "99"}, "cofferly-cli: --length: Value 99 not in range"},
        {{"\x1B[2J"}, "unknown command \"?[2J\""},
        {{"add", "a.cfy", "N", "--name", "M"}, "--name"}, // a name of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        CliResult result = RunCofferlyCli(c.args);
        EXPECT_EQ(result.code, kExitUsage);
        EXPECT_EQ(result.err.find("cofferly-cli: "), 0u) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // The first line break must be the last character, which makes the message exactly one
        // line. An empty text would pass this, npos being equal to 0 - 1, but fails the check on
        // the prefix.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        EXPECT_EQ(result.out, "");
    }
    CliResult version = RunCofferlyCli({"--version"});
    EXPECT_EQ(version.code, kExitOk);
    EXPECT_EQ(version.out.find("cofferly-cli "), 0u) << version.out;
    // Help that was asked for goes to out with kExitOk, while the refusals above leave out empty.
    for (const char* asked : {"-h", "--help"}) {
        CliResult all = RunCofferlyCli({asked});
        EXPECT_EQ(all.code, kExitOk) << asked;
        EXPECT_NE(all.out.find("search"), std::string::npos) << asked;
    }
    CliResult help = RunCofferlyCli({"help", "clip"});
    EXPECT_EQ(help.code, kExitOk);
    EXPECT_NE(help.out.find("SECONDS"), std::string::npos);
    EXPECT_NE(RunCofferlyCli({"help"}).out.find("search"), std::string::npos);
}

namespace {

// An X server of our own, with DISPLAY pointing at it for the test.
class PrivateDisplay {
  public:
    // Starts Xvfb and waits until it writes its display number to the pipe. A failure throws
    // nothing: ready_ stays false, the environment is left alone, and the test has to ask Ready().
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // The server picks a free display itself and reports it on this descriptor, which it
        // inherits because pipe sets no close-on-exec flag.
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
        // pid_ is not specified after a failed spawn, so it is set back for the destructor.
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With this end closed, the read below returns 0 if the server dies without a number,
        // instead of waiting for ever.
        close(fds[1]);
        char number[16] = {};
        // One byte less than the zeroed block is read, so atoi finds a terminated text.
        if (pid_ > 0 && read(fds[0], number, sizeof number - 1) > 0) {
            previous_ = getenv("DISPLAY") ? getenv("DISPLAY") : "";
            setenv("DISPLAY", (":" + std::to_string(atoi(number))).c_str(), 1);
            // Without this variable the programs started by the test are not led to the clipboard
            // of a Wayland session.
            unsetenv("WAYLAND_DISPLAY");
            ready_ = true;
        }
        close(fds[0]);
    }
    ~PrivateDisplay() {
        // kill with -1 would signal every process it may reach, so a server that never started
        // must be passed over.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (ready_)
            setenv("DISPLAY", previous_.c_str(), 1);
    }
    bool Ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string previous_;
};

// Gives an empty text both for an empty clipboard and when xclip fails, as its messages are
// dropped. The tests therefore ask again until something comes.
std::string Clipboard() {
    std::string text;
    FILE* pipe = popen("xclip -selection clipboard -out 2>/dev/null", "r");
    char block[256];
    size_t got;
    while (pipe && (got = fread(block, 1, sizeof block, pipe)) > 0)
        text.append(block, got);
    if (pipe)
        pclose(pipe);
    return text;
}

// An X selection is handed out by the program that owns it, so xclip stays in the background after
// pclose. Its output is redirected so that it does not hold on to the test's own.
void SetClipboard(const std::string& text) {
    FILE* pipe = popen("xclip -selection clipboard -in >/dev/null 2>&1", "w");
    fwrite(text.data(), 1, text.size(), pipe);
    pclose(pipe);
}

} // namespace

TEST_F(AccountCommands, ClipHoldsThePasswordAndClearsOnlyItsOwnText) {
    PrivateDisplay display;
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start";
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced);
        CliResult result;
        // The longer time leaves room to replace the text before the command would clear it.
        const std::string seconds = replaced ? "2" : "1";
        // clip returns only when its time is up, so it runs in a thread of its own while this one
        // watches the clipboard.
        std::thread clip([&] { result = Run({"clip", "Caf\u00E9", seconds}); });
        std::string held;
        // Up to 40 pauses of 25 ms, one second in all, besides the time xclip takes.
        for (int i = 0; i < 40 && held.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            held = Clipboard();
        }
        EXPECT_EQ(held, "\u20ACuro"); // UTF-8, as desktop programs paste it
        if (replaced)
            SetClipboard("the user's own");
        // The thread writes result, so it may be read only after the join.
        clip.join();
        EXPECT_EQ(result.code, kExitOk) << result.err;
        EXPECT_EQ(result.err, "cofferly-cli: the password of \"Caf\u00E9\" is on the clipboard; "
                              "cleared in " +
                                  seconds + (replaced ? " seconds\n" : " second\n"));
        EXPECT_EQ(Clipboard(), replaced ? "the user's own" : "");
    }
    // 0: left there.
    CliResult kept = Run({"clip", "Caf\u00E9", "0"});
    EXPECT_EQ(kept.code, kExitOk) << kept.err;
    EXPECT_EQ(kept.err, "cofferly-cli: the password of \"Caf\u00E9\" is on the clipboard\n");
    EXPECT_EQ(Clipboard(), "\u20ACuro");
    // PrivateDisplay has already removed WAYLAND_DISPLAY, so without DISPLAY no clipboard is left
    // to reach.
    unsetenv("DISPLAY");
    CliResult none = Run({"clip", "Bank", "1"});
    EXPECT_EQ(none.code, kExitFailure);
    EXPECT_NE(none.err.find("no clipboard"), std::string::npos);
}

TEST_F(AccountCommands, ClipClearsTheClipboardOnEachSignalThatStopsIt) {
    PrivateDisplay display;
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        CliResult result;
        // 60 seconds are far more than the test needs, so the signal ends the wait and not the
        // time.
        std::thread clip([&] { result = Run({"clip", "Caf\u00E9", "60"}); });
        // The signals are held before the copy, so one sent once the
        // clipboard holds the text can only stop the wait.
        std::string held;
        for (int i = 0; i < 200 && held.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            held = Clipboard();
        }
        ASSERT_EQ(held, "\u20ACuro");
        // Sent to the thread that runs clip, not to the process: there the signal could go to this
        // thread, where its default action would end the whole test program.
        pthread_kill(clip.native_handle(), signal);
        clip.join();
        // An interrupted wait counts as a failure although the clipboard is cleared just the same.
        EXPECT_EQ(result.code, kExitFailure);
        EXPECT_NE(result.err.find(std::string("stopped by ") + (signal == SIGINT    ? "SIGINT"
                                                                : signal == SIGTERM ? "SIGTERM"
                                                                                    : "SIGHUP")),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(Clipboard(), "");
    }
}
