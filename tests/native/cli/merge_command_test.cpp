// The merge command over real files: what it writes, which password the
// result keeps, the conflict copies it finds and sets aside, and a
// document changed while it ran.
#include "cli/cli_app.h"
#include "cli/exit_codes.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the merge command on small documents in a temporary folder and checks its messages, exit
// codes and the bytes left on disk. The accounts below are combined so that each merge has a known
// outcome: one that both sides share, one that differs only in its password, and others that exist
// on one side. Results are read back through the list command, which also shows which password
// opens the document. The last test runs the merge in a second thread and changes the document
// while the merge waits for a password.
const Account kBank = {"Bank", "jdoe", "one", "", ""};
// The same name and login as kBank with another password. Without a base the merge cannot tell
// which is newer and keeps both, the second as "Bank (2)".
const Account kBankThere = {"Bank", "jdoe", "two", "", ""};
const Account kMail = {"Mail", "me", "pw", "", ""};
const Account kShop = {"Shop", "me", "pw", "", ""};

// Lists the account names one to a line, in document order. It also fails the test when the
// password does not open the document, so a call checks both things.
std::string Names(const std::string& path, const std::string& password) {
    const CliResult listed = RunCofferlyCli({"list", path}, {password});
    EXPECT_EQ(listed.code, kExitOk) << listed.err;
    return listed.out;
}

TEST(MergeCommand, KeepsEveryAccountOfBothCopiesOrFollowsTheBase) {
    TempFolder folder;
    const std::string doc = folder.Path("a.cfy"), other = folder.Path("b.cfy"),
                      base = folder.Path("base.cfy");
    // Kept as bytes for three uses: to show that the dry run wrote nothing, to compare with the
    // backup, and to put the document back before the second merge.
    const std::vector<unsigned char> ours = CurrentDocument("pass word", {kBank, kMail});
    WriteBytes(doc, ours);
    WriteBytes(other, CurrentDocument("pass word", {kBankThere, kShop}));
    // The base holds the same accounts as the document, so each difference in the other copy
    // counts as a change made there.
    WriteBytes(base, CurrentDocument("pass word", {kBank, kMail}));

    // A dry run says what the merge does and leaves the document as it was.
    CliResult dry = RunCofferlyCli({"merge", doc, other, "--dry-run"}, {"pass word"});
    ASSERT_EQ(dry.code, kExitOk) << dry.err;
    // Shop is added and the second Bank is kept beside the first, so the document's 2 accounts
    // become 4.
    EXPECT_EQ(dry.out, doc + ": merged " + other +
                           ": 1 added, 0 changed, 0 removed, 1 kept twice: \"Bank (2)\"\n" + doc +
                           ": 4 accounts after the merge; nothing written (--dry-run)\n");
    EXPECT_EQ(ReadBytes(doc), ours);

    // With the base, Mail was removed there and Bank changed only there.
    CliResult three = RunCofferlyCli({"merge", doc, other, "--base", base}, {"pass word"});
    ASSERT_EQ(three.code, kExitOk) << three.err;
    // Shop is added, Bank takes the other password and Mail is removed: 2 + 1 - 1 = 2 accounts.
    EXPECT_EQ(three.out, doc + ": merged " + other +
                             ": 1 added, 1 changed, 1 removed, 0 kept twice\n" + doc +
                             ": 2 accounts written\n");
    EXPECT_EQ(Names(doc, "pass word"), "Bank\nShop\n");
    // The backup holds the document exactly as it was before the merge wrote over it.
    EXPECT_EQ(ReadBytes(folder.Path("Backup of a.cfy")), ours);

    // Without it nothing is removed, and a copy of another name's pair is kept.
    WriteBytes(doc, ours);
    CliResult two = RunCofferlyCli({"merge", doc, other}, {"pass word"});
    ASSERT_EQ(two.code, kExitOk) << two.err;
    // Mail stays, because without a base its absence from the other copy is no proof that it was
    // removed.
    EXPECT_EQ(Names(doc, "pass word"), "Bank\nBank (2)\nMail\nShop\n");
}

TEST(MergeCommand, ACopyOfANewerPasswordIsAskedAndTheResultKeepsIt) {
    TempFolder folder;
    const std::string doc = folder.Path("a.cfy"), other = folder.Path("b.cfy");
    const std::vector<unsigned char> ours = CurrentDocument("old pass", {kBank});
    WriteBytes(doc, ours);
    // Bank is the same in both copies, so the merge adds only Shop and the password is what this
    // test is about.
    WriteBytes(other, CurrentDocument("new pass", {kBank, kShop}));

    // Passwords are used in the order they are asked for: the document's own, then the other
    // copy's, which is wrong here.
    CliResult wrong = RunCofferlyCli({"merge", doc, other}, {"old pass", "not it"});
    EXPECT_EQ(wrong.code, kExitWrongPassword);
    EXPECT_EQ(wrong.err, "cofferly-cli: " + other + ": wrong password\n");
    // With no second password to give, the merge ends as a usage error and not as a wrong
    // password.
    CliResult none = RunCofferlyCli({"merge", doc, other}, {"old pass"});
    EXPECT_EQ(none.code, kExitUsage);
    // Neither failed run may have touched the document.
    EXPECT_EQ(ReadBytes(doc), ours);

    CliResult merged = RunCofferlyCli({"merge", doc, other}, {"old pass", "new pass"});
    ASSERT_EQ(merged.code, kExitOk) << merged.err;
    EXPECT_NE(merged.out.find("its access password is now that of " + other + ", the newer one"),
              std::string::npos)
        << merged.out;
    EXPECT_EQ(Names(doc, "new pass"), "Bank\nShop\n");
    // The old password must stop working, or the result would open with both.
    EXPECT_EQ(RunCofferlyCli({"list", doc}, {"old pass"}).code, kExitWrongPassword);
}

TEST(MergeCommand, AProtectedCopyMakesAClassicDocumentProtected) {
    TempFolder folder;
    const std::string doc = folder.Path("a.cfy"), other = folder.Path("b.cfy");
    WriteBytes(doc, CurrentDocument("pass word", {kBank}));
    // The new command makes a protected document, while the one written above is a classic one.
    ASSERT_EQ(RunCofferlyCli({"new", other}, {"pass word"}).code, kExitOk);
    ASSERT_EQ(RunCofferlyCli({"add", other, "Ünïcode ✓"}, {"pass word", "pw"}).code, kExitOk);

    // One password is enough, as it opens both copies and no second one is asked for.
    CliResult merged = RunCofferlyCli({"merge", doc, other}, {"pass word"});
    ASSERT_EQ(merged.code, kExitOk) << merged.err;
    EXPECT_EQ(merged.out, doc + ": merged " + other +
                              ": 1 added, 0 changed, 0 removed, 0 kept twice\n" + doc +
                              ": 2 accounts written, protected, as a merged copy was\n");
    const CliResult verified = RunCofferlyCli({"verify", doc}, {"pass word"});
    EXPECT_EQ(verified.code, kExitOk) << verified.err;
    EXPECT_NE(verified.out.find("sound, protected"), std::string::npos) << verified.out;
    // The non-ASCII title has to come through the merge and the listing unchanged.
    EXPECT_EQ(Names(doc, "pass word"), "Bank\nÜnïcode ✓\n");
}

TEST(MergeCommand, ConflictCopiesAreMentionedMergedAndSetAside) {
    TempFolder folder;
    const std::string doc = folder.Path("Passwords.cfy");
    const std::string syncthing = "Passwords.sync-conflict-20270104-101500-ABCDEFG.cfy";
    const std::string nextcloud = "Passwords (conflicted copy 2027-01-04 101500).cfy";
    WriteBytes(doc, CurrentDocument("pass word", {kBank}));
    WriteBytes(folder.Path(syncthing), CurrentDocument("pass word", {kBank, kMail}));
    WriteBytes(folder.Path(nextcloud), CurrentDocument("pass word", {kShop}));
    // An ordinary copy whose name follows neither conflict pattern. It holds a different Bank, so
    // a merge that took it in by mistake would show in the names.
    WriteBytes(folder.Path("Passwords copy.cfy"), CurrentDocument("pass word", {kBankThere}));

    // Both commands only mention the conflict copies, on standard error, and still succeed.
    for (const char* command : {"list", "verify"}) {
        SCOPED_TRACE(command);
        const CliResult result = RunCofferlyCli({command, doc}, {"pass word"});
        EXPECT_EQ(result.code, kExitOk);
        for (const std::string& copy : {syncthing, nextcloud})
            EXPECT_NE(result.err.find(folder.Path(copy) + ": a sync tool's conflict copy"),
                      std::string::npos)
                << result.err;
        EXPECT_EQ(result.err.find("Passwords copy.cfy"), std::string::npos);
    }
    // The two options exclude each other, and the refusal leaves the copies in place for the merge
    // below.
    EXPECT_EQ(RunCofferlyCli({"merge", doc, "--conflicts", "--base", doc}, {"pass word"}).code,
              kExitUsage);

    CliResult merged = RunCofferlyCli({"merge", doc, "--conflicts"}, {"pass word"});
    ASSERT_EQ(merged.code, kExitOk) << merged.err;
    // After "Passwords" one name goes on with a space and the other with a period. The space sorts
    // first, so that copy's Shop comes before the other's Mail.
    EXPECT_EQ(Names(doc, "pass word"), "Bank\nShop\nMail\n"); // the copies in name order
    for (const std::string& copy : {syncthing, nextcloud}) {
        EXPECT_FALSE(std::filesystem::exists(folder.Path(copy)));
        // A merged copy is renamed and not deleted, so its contents can still be recovered.
        EXPECT_TRUE(std::filesystem::exists(folder.Path(copy + ".merged")));
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Passwords copy.cfy")));

    // Set aside, they are neither mentioned nor merged again.
    EXPECT_EQ(RunCofferlyCli({"list", doc}, {"pass word"}).err.find("conflict"), std::string::npos);
    CliResult again = RunCofferlyCli({"merge", doc, "--conflicts"}, {"pass word"});
    EXPECT_EQ(again.code, kExitOk);
    EXPECT_EQ(again.out, doc + ": no conflict copies beside it; nothing merged\n");

    // A name taken by an earlier merge is not replaced: the merge is written,
    // the copy stays where it is, and the failure says so.
    WriteBytes(folder.Path(syncthing), CurrentDocument("pass word", {kBankThere}));
    // The same copy name appears again while its ".merged" name is still taken by the first merge.
    CliResult taken = RunCofferlyCli({"merge", doc, "--conflicts"}, {"pass word"});
    EXPECT_EQ(taken.code, kExitFailure);
    EXPECT_NE(taken.err.find("merged, but could not be renamed"), std::string::npos) << taken.err;
    EXPECT_TRUE(std::filesystem::exists(folder.Path(syncthing)));
}

// The thread is blocked reading the descriptor `fd`.
bool ReadingFrom(pid_t thread, int fd) {
    // The kernel gives the number of the system call the thread is blocked in, then its arguments
    // in hexadecimal. For a thread that is running it gives the word "running" instead.
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string number, first;
    file >> number >> first;
    // The number is compared first, so a running thread or an unreadable file never gets to the
    // conversion, which throws on empty text.
    return number == std::to_string(SYS_read) && std::stoul(first, nullptr, 16) == unsigned(fd);
}

TEST(MergeCommand, ADocumentChangedWhileTheMergeRanIsNotWritten) {
    TempFolder folder;
    const std::string doc = folder.Path("a.cfy"), other = folder.Path("b.cfy");
    WriteBytes(doc, CurrentDocument("old pass", {kBank}));
    WriteBytes(other, CurrentDocument("new pass", {kShop}));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Only the first password goes in now, 9 bytes with its line break, so the merge can open the
    // document and then has to wait.
    ASSERT_EQ(write(fds[1], "old pass\n", 9), 9);

    // The merge waits for the other copy's password: the document changes
    // then, after it was read.
    std::atomic<pid_t> tid{0};
    // Written by the merge thread and read here only after the join, so they need no lock.
    int code = -1;
    std::ostringstream out, err;
    std::thread merge([&] {
        // The entries under /proc/self/task are named by kernel thread ids, which std::thread does
        // not give.
        tid = static_cast<pid_t>(syscall(SYS_gettid));
        const std::string fd = std::to_string(fds[0]);
        const char* argv[] = {"cofferly-cli", "merge",         doc.c_str(),
                              other.c_str(),  "--password-fd", fd.c_str()};
        code = RunCli(6, argv, out, err);
    });
    // The first line is in the pipe already: only the second read blocks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool waiting = false;
    // Looks every 5 milliseconds for up to 20 seconds. The id is zero until the thread has
    // started, and is not looked up before that.
    while (!waiting && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        waiting = tid && ReadingFrom(tid, fds[0]);
    }
    // The document is replaced by one with the same password and another account, as another
    // program might do.
    const std::vector<unsigned char> theirs = CurrentDocument("old pass", {kMail});
    WriteBytes(doc, theirs);
    ASSERT_EQ(write(fds[1], "new pass\n", 9), 9);
    // With the writing end closed, a further read meets the end of the input and does not block,
    // so the join can return.
    close(fds[1]);
    merge.join();
    close(fds[0]);
    // Asserted only after the join, because returning with a thread still joinable ends the whole
    // process.
    ASSERT_TRUE(waiting);
    EXPECT_EQ(code, kExitChangedOutside) << err.str();
    // The outside change has to survive: the merge wrote nothing over it.
    EXPECT_EQ(ReadBytes(doc), theirs);
}

} // namespace
