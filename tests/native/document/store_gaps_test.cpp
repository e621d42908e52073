// What the store must refuse when it cannot confirm a file: a document it
// cannot hold, a change it cannot rule out before the rename, a temporary
// it cannot read, an export over a read-only file, and a key derivation
// that runs out of memory.
#include "document/store/cipher.h"
#include "document/store/document_store.h"
#include "document/store/export_write.h"
#include "document/store/protected_format.h"
#include "native/document/golden_accounts.h"
#include "support/fresh_work_memory.h"
#include "support/memory_file_operations.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Memory files whose calls fail where a test asks.
class RefusingFiles : public MemoryFileOperations {
  public:
    bool failIdentify = false;
    bool failExamineAfterTemporary = false;
    bool failHeldRead = false;
    bool refuseHold = false;
    uint64_t writeTime = 1;
    uint64_t writeTimeAfterTemporary = 0; // when not 0, once a temporary is made
    // Bytes the examination does not see, as if the file grew right after
    // it; the open file's own size has them unless it keeps growing.
    uint64_t grownBy = 0;
    bool keepsGrowing = false;
    unsigned identified = 0; // calls of Identify
    std::set<std::string> readOnly, unopenable, unreadable;

    uint32_t LastError() const override {
        return error_ ? error_ : MemoryFileOperations::LastError();
    }
    bool Examine(const std::string& path, FileStatus& status) override {
        if (temporaryMade_ && failExamineAfterTemporary)
            return Fail();
        MemoryFileOperations::Examine(path, status);
        const bool later = temporaryMade_ && writeTimeAfterTemporary;
        status.writeTime = !status.exists ? 0 : later ? writeTimeAfterTemporary : writeTime;
        status.readOnly = readOnly.count(path) != 0;
        status.size -= status.exists && path == "doc" ? grownBy : 0;
        return true;
    }
    bool Identify(Handle file, FileStatus& status) override {
        ++identified;
        if (failIdentify)
            return Fail();
        if (!MemoryFileOperations::Identify(file, status) || !Examine(Path(file), status))
            return false;
        status.size += keepsGrowing ? 0 : grownBy;
        return true;
    }
    Handle Open(const std::string& path, OpenMode mode) override {
        // Access denied: what a sharing violation comes to on either platform.
        if ((mode == OpenMode::HoldExisting && refuseHold) || unopenable.count(path)) {
            Fail();
            return kNoHandle;
        }
        error_ = 0;
        const Handle file = MemoryFileOperations::Open(path, mode);
        paths_[file] = path;
        if (mode == OpenMode::HoldExisting)
            held_ = file;
        return file;
    }
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override {
        if ((failHeldRead && file == held_) || unreadable.count(Path(file))) {
            got = 0;
            return Fail();
        }
        return MemoryFileOperations::Read(file, into, size, got);
    }
    Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                           std::string& path) override {
        temporaryMade_ = true;
        const Handle file = MemoryFileOperations::CreateTemporary(folder, kind, path);
        paths_[file] = path;
        return file;
    }
    void ListTemporaries(const std::string&, void (*found)(const std::string&, void*),
                         void* context) override {
        std::vector<std::string> names;
        for (const auto& entry : files)
            if (IsTemporaryName(entry.first))
                names.push_back(entry.first);
        for (const std::string& name : names)
            found(name, context);
    }

    // What is spoiled after a temporary is made starts with the next one.
    void ForgetTemporaries() { temporaryMade_ = false; }

  private:
    bool Fail() {
        error_ = Code(StandardError::AccessDenied);
        return false;
    }
    std::string Path(Handle file) const {
        auto it = paths_.find(file);
        return it == paths_.end() ? std::string() : it->second;
    }
    uint32_t error_ = 0;
    bool temporaryMade_ = false;
    Handle held_ = kNoHandle;
    std::map<Handle, std::string> paths_;
};

WriteOutcome Write(FileOperations& files, const FileIdentity& expected = {},
                   bool requireBackup = false, bool sweepTemporaries = true) {
    static AccountRecord records[2];
    snprintf(records[0].accountName, sizeof records[0].accountName, "one");
    snprintf(records[1].accountName, sizeof records[1].accountName, "two");
    DocumentHeader header = {};
    header.passwordDigest = PasswordDigest("pw");
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = records;
    request.count = 2;
    request.expected = expected;
    request.compareContent = true;
    request.requireBackup = requireBackup;
    request.sweepTemporaries = sweepTemporaries;
    FreshWorkMemory memory;
    return WriteDocumentFile(files, memory, request);
}

size_t Temporaries(const MemoryFileOperations& files) {
    size_t count = 0;
    for (const auto& entry : files.files)
        count += IsTemporaryName(entry.first);
    return count;
}

} // namespace

TEST(StoreGaps, AFileThatCannotBeHeldIsNotReplaced) {
    RefusingFiles files;
    files.files["doc"] = {1, 2, 3};
    files.refuseHold = true;
    const WriteOutcome outcome = Write(files);
    EXPECT_EQ(outcome.fault.kind, StoreFailure::OpenFailed);
    EXPECT_EQ(outcome.fault.code, files.Code(StandardError::AccessDenied));
    EXPECT_EQ(files.files["doc"], (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(Temporaries(files), 0u);
}

// Each early answer of the check before the rename, and the check as the
// write begins: what cannot be confirmed to be the file expected is
// another writer's change. Caught as the write begins, not even the backup
// is written.
TEST(StoreGaps, TheCheckBeforeTheRenameRefusesWhatItCannotConfirm) {
    struct Case {
        const char* what;
        bool existing;
        void (*spoil)(RefusingFiles&);
        bool backedUp;
    };
    const Case cases[] = {
        {"the held file cannot be identified", true,
         [](RefusingFiles& f) { f.failIdentify = true; }, true},
        {"the file cannot be examined", false,
         [](RefusingFiles& f) { f.failExamineAfterTemporary = true; }, false},
        {"the entry changed with the same length and bytes", true,
         [](RefusingFiles& f) { f.writeTimeAfterTemporary = 2; }, true},
        {"the held bytes cannot be read", true, [](RefusingFiles& f) { f.failHeldRead = true; },
         true},
        {"the entry had changed when the write began", true,
         [](RefusingFiles& f) { f.writeTime = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefusingFiles files;
        FileIdentity expected;
        if (c.existing) {
            const WriteOutcome first = Write(files);
            ASSERT_FALSE(first.fault);
            expected = first.identity;
        } else {
            expected.known = true; // found missing
        }
        const std::vector<unsigned char> before = files.files["doc"];
        if (!c.existing)
            files.files.erase("doc");
        files.files.erase("Backup of doc");
        files.ForgetTemporaries();
        c.spoil(files);
        const WriteOutcome outcome = Write(files, expected);
        EXPECT_TRUE(outcome.changedOutside);
        EXPECT_FALSE(outcome.fault);
        EXPECT_EQ(files.files.count("doc"), c.existing ? 1u : 0u);
        if (c.existing) {
            EXPECT_EQ(files.files["doc"], before);
        }
        EXPECT_EQ(Temporaries(files), 0u);
        EXPECT_EQ(files.files.count("Backup of doc"), c.backedUp ? 1u : 0u);
    }
}

// The backup reads past the size the file was examined with, to meet its
// end without asking the open file its size: one that grew since is asked
// and backed up whole; one still growing at every read is given up, which
// stops a write that requires its backup.
TEST(StoreGaps, AFileGrowingAsItIsBackedUpIsReadToItsEndOrGivenUp) {
    struct Case {
        const char* what;
        uint64_t grownBy;
        bool keepsGrowing;
        unsigned identified;
    };
    const Case cases[] = {
        {"as examined", 0, false, 0},
        {"grew by a byte", 1, false, 1},
        {"grew once", 3000, false, 1},
        {"keeps growing", 3000, true, 3},
        {"keeps growing by a byte", 1, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefusingFiles files;
        const std::vector<unsigned char> before(5000, 7);
        files.files["doc"] = before;
        files.grownBy = c.grownBy;
        files.keepsGrowing = c.keepsGrowing;
        const WriteOutcome outcome = Write(files, {}, true);
        EXPECT_EQ(files.identified, c.identified);
        if (c.keepsGrowing) {
            EXPECT_EQ(outcome.fault.kind, StoreFailure::BackupFailed);
            EXPECT_EQ(outcome.fault.code, files.Code(StandardError::Busy));
            EXPECT_EQ(files.files["doc"], before);
            EXPECT_EQ(files.files.count("Backup of doc"), 0u);
        } else {
            EXPECT_FALSE(outcome.fault);
            EXPECT_EQ(files.files["Backup of doc"], before);
        }
        EXPECT_EQ(Temporaries(files), 0u);
    }
}

namespace {

// Work memory that has no room for what a read stages.
class NoStagingMemory : public FreshWorkMemory {
  public:
    unsigned char* Take(WorkUse use, size_t size) override {
        return use == WorkUse::ReadStaging ? nullptr : FreshWorkMemory::Take(use, size);
    }
};

} // namespace

// No memory for the backup's read stops the write, whatever its rule for a
// backup that fails, and says how much was asked.
TEST(StoreGaps, NoMemoryForTheBackupsReadStopsTheWrite) {
    RefusingFiles files;
    const std::vector<unsigned char> before(5000, 7);
    files.files["doc"] = before;
    AccountRecord records[1] = {};
    WriteRequest request;
    request.path = "doc";
    request.records = records;
    request.count = 1;
    NoStagingMemory memory;
    const WriteOutcome outcome = WriteDocumentFile(files, memory, request);
    EXPECT_EQ(outcome.fault.kind, StoreFailure::NoMemory);
    EXPECT_EQ(outcome.fault.size, 5001u) << "the file and the byte that finds its end";
    EXPECT_EQ(files.files["doc"], before);
    EXPECT_EQ(files.files.count("Backup of doc"), 0u);
}

// A document that cannot be read for its backup has none, and a write that
// requires one stops with the read's own code.
TEST(StoreGaps, AnUnreadableDocumentStopsAWriteThatRequiresItsBackup) {
    RefusingFiles files;
    const std::vector<unsigned char> before(5000, 7);
    files.files["doc"] = before;
    files.unreadable.insert("doc");
    const WriteOutcome outcome = Write(files, {}, true);
    EXPECT_EQ(outcome.fault.kind, StoreFailure::BackupFailed);
    EXPECT_EQ(outcome.fault.code, files.Code(StandardError::AccessDenied));
    EXPECT_EQ(files.files["doc"], before);
    EXPECT_EQ(files.files.count("Backup of doc"), 0u);
}

// A writer that has cleared the folder once asks a write not to look again.
TEST(StoreGaps, StaleTemporariesAreLookedForOnlyWhenTheWriterAsks) {
    for (const bool sweep : {true, false}) {
        SCOPED_TRACE(sweep ? "asked" : "not asked");
        RefusingFiles files;
        files.files["~cfy0000beef.tmp"] = {};
        ASSERT_FALSE(Write(files, {}, false, sweep).fault);
        EXPECT_EQ(Temporaries(files), sweep ? 0u : 1u);
    }
}

TEST(StoreGaps, ATemporaryThatCannotBeReadIsLeftAlone) {
    RefusingFiles files;
    const std::string stale = TemporaryName(TemporaryKind::Document, 100),
                      held = TemporaryName(TemporaryKind::Document, 101),
                      unreadable = TemporaryName(TemporaryKind::Document, 102);
    files.files[stale];
    files.files[held] = {0, 0, 0, 0};
    files.files[unreadable];
    files.unopenable.insert(held);
    files.unreadable.insert(unreadable);
    ASSERT_FALSE(Write(files).fault);
    EXPECT_FALSE(files.files.count(stale)) << "an empty temporary is a stopped write's";
    EXPECT_TRUE(files.files.count(held));
    EXPECT_TRUE(files.files.count(unreadable));
}

TEST(StoreGaps, AnExportOverAReadOnlyFileIsRefusedAndLeavesItAlone) {
    RefusingFiles files;
    files.files["out.csv"] = {'o', 'l', 'd'};
    files.readOnly.insert("out.csv");
    const unsigned char text[] = "new";
    FreshWorkMemory memory;
    const StoreFault fault = WriteWholeFile(files, memory, "out.csv", text, 3);
    EXPECT_EQ(fault.kind, StoreFailure::Refused);
    EXPECT_EQ(files.files["out.csv"], (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_EQ(Temporaries(files), 0u);
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// In a process of its own: an address space of 512 MiB cannot hold the
// 1 GiB the header asks of the key derivation.
void OpenAskingOneGiB() {
    std::ifstream in(std::string(COFFERLY_GOLDEN_DIR) + "/" + kGoldenProtectedName,
                     std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < kProtectedHeaderSize)
        exit(2);
    ProtectedHeader header = DecodeProtectedHeader(bytes.data());
    header.kdfMemoryKiB = kMaxKdfParameters.memoryKiB;
    EncodeProtectedHeader(header, bytes.data());
    MemoryFileOperations files;
    files.files["doc"] = bytes;
    const rlimit limit = {512u << 20, 512u << 20};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        exit(3);
    ProtectedKey key;
    ReadRequest request;
    request.path = "doc";
    request.password = reinterpret_cast<const unsigned char*>(kGoldenPassword);
    request.passwordLength = strlen(kGoldenPassword);
    request.key = &key;
    FreshWorkMemory memory;
    const ReadOutcome outcome = ReadDocumentFile(files, memory, request);
    if (outcome.fault.kind != StoreFailure::KeyNoMemory)
        exit(4);
    exit(outcome.fault.size == (uint64_t{1} << 30) && !key.Valid() ? 0 : 5);
}

} // namespace
#endif

TEST(StoreGapsDeathTest, AKeyDerivationOutOfMemoryGivesItsByteCount) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "ASan's shadow memory does not fit a limited address space";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenAskingOneGiB(), testing::ExitedWithCode(0), "");
#endif
}
