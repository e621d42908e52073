// The companion's writes through the store against what happens to real
// files: a process stopped at any step of a write, a signal in the middle
// of one, another program's change between the read and the write, a
// document that is a symbolic link, and a document of another owner.
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed on to posix_spawn, so the stopping writer runs with this process's environment.
extern char** environ;

namespace {

// The first account alone makes the older backup and both make the document, so a test can tell
// from the bytes which of the two a file holds.
const std::vector<Account> kAccounts = {{"Bank", "jdoe", "s3cret", "", "notes"},
                                        {"Mail", "me", "pw", "", ""}};

// The stopping writer's exit: the signal that ended it, or its code.
int RunStoppingWriter(const std::string& path, const char* step, int signal) {
    // Kept in a variable of its own because argv holds a pointer into it, which must stay valid
    // until posix_spawn has returned.
    const std::string number = std::to_string(signal);
    const char* argv[] = {COFFERLY_STOPPING_WRITER, path.c_str(), "pass word", step,
                          number.c_str(),           nullptr};
    pid_t child;
    // posix_spawn returns an error number instead of setting errno; with anything but 0 there is
    // no child to wait for.
    if (posix_spawn(&child, COFFERLY_STOPPING_WRITER, nullptr, nullptr,
                    const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // A signal is given back negated to keep it apart from an exit code, which is 0 to 255: a
    // writer ended by SIGKILL (9) gives -9.
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// Looks at the folder's own entries, not into its subfolders. rfind from position 0 can match only
// at the start of the name, so it is a test for the prefix.
std::vector<std::string> TemporariesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("~cfy", 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

} // namespace

// Learns the finished bytes from a run that is not stopped, then kills one run at each step.
// SIGKILL cannot be caught, so no handler in the writer can tidy up first: what is checked is what
// the steps themselves leave on disk.
TEST(StoreSafety, AWriterKilledAtAnyStepLeavesTheOldOrTheNewDocumentAndBackupAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::string backup = folder.Path("Backup of a.cfy");
    const std::vector<unsigned char> older = CurrentDocument("pass word", {kAccounts[0]});
    const std::vector<unsigned char> before = CurrentDocument("pass word", kAccounts);
    // What the write makes when nothing stops it.
    WriteBytes(path, before);
    // The result is compared byte for byte with later runs, so the same document and password must
    // give the same bytes each time.
    ASSERT_EQ(RunStoppingWriter(path, "none", 0), 0);
    const std::vector<unsigned char> after = ReadBytes(path);
    // If the write changed nothing, the old and the new document could not be told apart and the
    // cases below would prove nothing.
    ASSERT_NE(after, before);

    // The backup is written first, through its own temporary file: a kill
    // there leaves the previous backup or the new one, never a part.
    struct Case {
        const char* step;
        bool replaced;
        bool backedUp;
    };
    // The flags change only at the two renaming steps: backedUp from "backup-replaced" on,
    // replaced at "replaced" alone. A new document beside the older backup is therefore never an
    // accepted outcome.
    const Case cases[] = {{"backup-created", false, false}, {"backup-mid-write", false, false},
                          {"backup-flushed", false, false}, {"backup-read-back", false, false},
                          {"backup-replaced", false, true}, {"created", false, true},
                          {"mid-write", false, true},       {"flushed", false, true},
                          {"read-back", false, true},       {"replaced", true, true}};
    int clean = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Both files are set back for each case, since the complete write at the end of the case
        // before has changed them.
        WriteBytes(path, before);
        WriteBytes(backup, older);
        // An exit code here instead of -SIGKILL would mean that the writer ran on past the step.
        EXPECT_EQ(RunStoppingWriter(path, c.step, SIGKILL), -SIGKILL);
        // For "backup-replaced" both files must equal before; for "created", which follows it, the
        // same holds, as the document's own temporary does not touch either of them.
        const bool whole = ReadBytes(path) == (c.replaced ? after : before) &&
                           ReadBytes(backup) == (c.backedUp ? before : older);
        EXPECT_TRUE(whole);
        // The next write clears what the stopped one left, its lock too.
        WriteBytes(path, before);
        ASSERT_EQ(RunStoppingWriter(path, "none", 0), 0);
        EXPECT_EQ(ReadBytes(path), after);
        EXPECT_EQ(ReadBytes(backup), before);
        const bool tidy =
            TemporariesIn(folder.Path("")).empty() && !std::filesystem::exists(path + ".cfylock");
        EXPECT_EQ(TemporariesIn(folder.Path("")), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(path + ".cfylock"));
        // A bool adds 0 or 1, so a case counts when the kill left whole files and the next write
        // left no temporary or lock. The total is only printed; the expectations above decide
        // whether the test passes.
        clean += whole && tidy;
    }
    printf("kill matrix: %zu cases tried, %d handled cleanly\n", std::size(cases), clean);
}

// Unlike SIGKILL these signals can be caught, so the writer has the chance to tidy up. It must
// still end by the signal itself, which the negative result shows, and not turn it into an exit
// code.
TEST(StoreSafety, ASignalDuringAWriteRemovesItsTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::vector<unsigned char> before = CurrentDocument("pass word", kAccounts);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        WriteBytes(path, before);
        EXPECT_EQ(RunStoppingWriter(path, "mid-write", signal), -signal);
        EXPECT_EQ(ReadBytes(path), before);
        // Looked at before another write runs, so the stopped writer must have removed the file
        // itself.
        EXPECT_EQ(TemporariesIn(folder.Path("")), std::vector<std::string>{});
    }
}

// Calls the load and the write back directly instead of running a command, which leaves room for a
// change between the two.
TEST(StoreSafety, AChangeByAnotherProgramAfterTheReadIsNeverOverwritten) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    WriteBytes(path, CurrentDocument("pass word", kAccounts));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Ten bytes: the nine of the password and the line's end. They fit into the pipe's buffer, so
    // the write returns although nobody reads yet.
    ASSERT_EQ(write(fds[1], "pass word\n", 10), 10);
    // With the writing end closed, a reader that goes on past the line meets the end of input
    // instead of waiting.
    close(fds[1]);
    std::ostringstream out, err;
    CommandIo io{out, err};
    LoadedDocument loaded;
    ASSERT_EQ(LoadWithPassword(io, {path, fds[0]}, loaded), kExitOk);
    close(fds[0]);

    // The window saves in between: same size, one record changed.
    const std::vector<unsigned char> theirs =
        CurrentDocument("pass word", {{"Bank", "jdoe", "n3w", "", "notes"}, kAccounts[1]});
    WriteBytes(path, theirs);
    // As the size is the same, comparing sizes alone would miss the change and the other program's
    // record would be lost.
    EXPECT_EQ(WriteBack(io, path, loaded), kExitChangedOutside);
    EXPECT_EQ(err.str(), "cofferly-cli: " + path +
                             ": changed by another program since it was read; nothing written\n");
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Backup of a.cfy")));
}

// Renaming a new file over the link's name would put a plain file in the link's place and leave
// the target with the old password. The two checks after the command rule out both.
TEST(StoreSafety, ADocumentThatIsALinkStaysALinkToTheWrittenFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    const std::string target = folder.Path("real/a.cfy");
    const std::string link = folder.Path("link.cfy");
    WriteBytes(target, CurrentDocument("pass word", kAccounts));
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(RunCofferlyCli({"passwd", link}, {"pass word", "another"}).code, kExitOk);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(RunCofferlyCli({"verify", target}, {"another"}).code, kExitOk);
    // Both folders are searched, since a temporary could have been made beside the target or
    // beside the link.
    EXPECT_EQ(TemporariesIn(folder.Path("real")), std::vector<std::string>{});
    EXPECT_EQ(TemporariesIn(folder.Path("")), std::vector<std::string>{});
}

// A file newly made by root belongs to root, so a write that replaces the document has to carry
// over the owner, group and mode.
TEST(StoreSafety, ADocumentOfAnotherOwnerKeepsItsOwnerAndMode) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    WriteBytes(path, CurrentDocument("pass word", kAccounts));
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(RunCofferlyCli({"passwd", path}, {"pass word", "another"}).code, kExitOk);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    // The mask drops the file type and keeps the permission bits together with the set-ID and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
