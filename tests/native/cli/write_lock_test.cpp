// The companion's writes against other writers and readers: the write lock
// beside the document, the temporaries of writers still running or gone,
// reads that share, and the backup of a document that becomes protected.
// A running writer of the other world is stood in for by a record lock on
// its file, which is what Wine makes of its byte-range lock.
#include "cli/exit_codes.h"
#include "document/store/protected_format.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

const std::vector<Account> kAccounts = {{"Bank", "jdoe", "s3cret", "", ""},
                                        {"Mail", "me", "pw", "", ""}};

// A running writer's mark on a file: open while the object lives.
class LiveWriter {
  public:
    explicit LiveWriter(const std::string& path) : fd_(open(path.c_str(), O_RDWR)) {
        struct flock mark = {};
        mark.l_type = F_WRLCK;
        mark.l_whence = SEEK_SET;
        mark.l_start = off_t(1) << 40;
        mark.l_len = 1;
        EXPECT_EQ(fcntl(fd_, F_OFD_SETLK, &mark), 0);
    }
    ~LiveWriter() { End(); }
    void End() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

uint32_t SignatureOf(const std::vector<unsigned char>& bytes) {
    uint32_t signature = 0;
    if (bytes.size() >= sizeof signature)
        memcpy(&signature, bytes.data(), sizeof signature);
    return signature;
}

} // namespace

TEST(WriteLock, ARunningWritersLockIsWaitedForAndNamedAGoneWritersIsTakenOver) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::string lock = path + ".cfylock";
    const std::vector<unsigned char> before = CurrentDocument("pass word", kAccounts);
    WriteBytes(path, before);
    WriteText(lock, "process 4242 on elsewhere (cofferly.exe)\n");
    {
        LiveWriter writer(lock);
        const CliResult refused =
            RunCofferlyCli({"add", path, "Shop", "--generate", "12"}, {"pass word"});
        EXPECT_EQ(refused.code, kExitLocked);
        EXPECT_EQ(refused.err, "cofferly-cli: " + path +
                                   ": locked: being written by process 4242 on elsewhere "
                                   "(cofferly.exe); the document is unchanged\n");
        EXPECT_EQ(ReadBytes(path), before);
    }
    // Its writer gone, the lock is stale: taken over, and removed after.
    const CliResult added =
        RunCofferlyCli({"add", path, "Shop", "--generate", "12"}, {"pass word"});
    EXPECT_EQ(added.code, kExitOk) << added.err;
    EXPECT_FALSE(std::filesystem::exists(lock));
}

TEST(WriteLock, OnlyTemporariesWhoseWriterIsGoneAreRemovedExportsToo) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    WriteBytes(path, CurrentDocument("pass word", kAccounts));
    struct Case {
        const char* name;
        const char* content;
        bool running;
        bool removed;
    } cases[] = {
        {"~cfy00000001.tmp", "", false, true},
        {"~cfy00000002.tmp", "", true, false},          // renamed next, while open
        {"~cfy00000003.tmp", "not ours", false, false}, // no document in it
        {"~cfx00000004.tmp", "Bank,jdoe,s3cret\n", false, true},
        {"~cfx00000005.tmp", "Mail,me,pw\n", true, false},
    };
    for (const Case& c : cases)
        WriteText(folder.Path(c.name), c.content);
    std::vector<std::unique_ptr<LiveWriter>> running;
    for (const Case& c : cases)
        if (c.running)
            running.push_back(std::make_unique<LiveWriter>(folder.Path(c.name)));
    for (const char* command : {"add", "export"}) {
        SCOPED_TRACE(command);
        const CliResult result =
            std::string(command) == "add"
                ? RunCofferlyCli({"add", path, "Shop", "--generate", "12"}, {"pass word"})
                : RunCofferlyCli({"export", path, "--format", "csv", "-o", folder.Path("out.csv")},
                                 {"pass word"});
        EXPECT_EQ(result.code, kExitOk) << result.err;
        for (const Case& c : cases)
            EXPECT_EQ(std::filesystem::exists(folder.Path(c.name)), !c.removed) << c.name;
        for (const Case& c : cases)
            WriteText(folder.Path(c.name), c.content);
    }
}

TEST(WriteLock, ReadsShareAndAWriteWaitsForReaders) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    WriteBytes(path, CurrentDocument("pass word", kAccounts));
    // Another read under way, as verify holds it.
    const int reader = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(reader, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(RunCofferlyCli({"list", path}, {"pass word"}).code, kExitOk);
    EXPECT_EQ(RunCofferlyCli({"verify", path}, {"pass word"}).code, kExitOk);
    // The reader ends within the write's wait.
    std::thread ending([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(reader);
    });
    const CliResult added =
        RunCofferlyCli({"add", path, "Shop", "--generate", "12"}, {"pass word"});
    ending.join();
    EXPECT_EQ(added.code, kExitOk) << added.err;
}

TEST(WriteLock, AClassicDocumentMadeProtectedTakesItsBackupAlong) {
    TempFolder folder;
    const std::string path = folder.Path("a.cfy");
    const std::string backup = folder.Path("Backup of a.cfy");
    WriteBytes(path, CurrentDocument("pass word", kAccounts));
    // A classic backup from before is replaced too.
    WriteBytes(backup, CurrentDocument("pass word", {kAccounts[0]}));
    const CliResult converted =
        RunCofferlyCli({"convert", path, "--protection", "strong"}, {"pass word"});
    ASSERT_EQ(converted.code, kExitOk) << converted.err;
    EXPECT_EQ(SignatureOf(ReadBytes(backup)), kProtectedSignature);
    // The previous document's records, under the same password.
    const CliResult listed = RunCofferlyCli({"list", backup}, {"pass word"});
    EXPECT_EQ(listed.code, kExitOk) << listed.err;
    EXPECT_NE(listed.out.find("Bank"), std::string::npos);
    EXPECT_NE(listed.out.find("Mail"), std::string::npos);
    // Every write after that keeps a protected backup.
    ASSERT_EQ(RunCofferlyCli({"add", path, "Shop", "--generate", "12"}, {"pass word"}).code,
              kExitOk);
    EXPECT_EQ(SignatureOf(ReadBytes(backup)), kProtectedSignature);
}
