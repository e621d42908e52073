// The store's identity of a file: the same bytes give the same checksum
// however they are read, a write's identity is the one the next read finds,
// and a write refuses to replace a file that is no longer the one expected.
#include "document/store/cipher.h"
#include "document/store/crypto_library.h"
#include "document/store/document_store.h"
#include "document/store/protected_format.h"
#include "support/fresh_work_memory.h"
#include "support/memory_file_operations.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

WriteOutcome Write(MemoryFileOperations& files, uint32_t count, const FileIdentity& expected = {},
                   bool compareContent = true) {
    static AccountRecord records[4];
    for (uint32_t i = 0; i < count; ++i)
        snprintf(records[i].accountName, sizeof records[i].accountName, "account %u", i);
    DocumentHeader header = {};
    header.passwordDigest = PasswordDigest("pw");
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = records;
    request.count = count;
    request.expected = expected;
    request.compareContent = compareContent;
    FreshWorkMemory memory;
    return WriteDocumentFile(files, memory, request);
}

// Work memory that has no room for one use.
class RefusingMemory : public FreshWorkMemory {
  public:
    explicit RefusingMemory(WorkUse refused) : refused_(refused) {}
    unsigned char* Take(WorkUse use, size_t size) override {
        return use == refused_ ? nullptr : FreshWorkMemory::Take(use, size);
    }

  private:
    WorkUse refused_;
};

} // namespace

TEST(DocumentStore, TheChecksumDoesNotDependOnHowTheBytesAreSplit) {
    std::vector<unsigned char> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    Checksum whole;
    whole.Add(bytes.data(), bytes.size());
    for (size_t split : {0u, 1u, 31u, 32u, 33u, 256u, 4999u, 5000u}) {
        Checksum parts;
        parts.Add(bytes.data(), split);
        parts.Add(bytes.data() + split, 0);
        parts.Add(bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(parts.Value(), whole.Value()) << "split at " << split;
    }
    // Pieces that fill a pending block and run past it, or stop short of it.
    for (size_t piece : {1u, 7u, 20u, 31u, 33u, 64u}) {
        Checksum pieces;
        for (size_t at = 0; at < bytes.size(); at += piece)
            pieces.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(pieces.Value(), whole.Value()) << "pieces of " << piece;
    }
    // Every byte counts, in each lane of a step and among the ones pending.
    for (size_t at : {0u, 5u, 8u, 13u, 16u, 21u, 24u, 31u, 4992u, 4993u, 4999u}) {
        bytes[at] ^= 0x10;
        Checksum flipped;
        flipped.Add(bytes.data(), bytes.size());
        EXPECT_NE(flipped.Value(), whole.Value()) << "byte " << at;
        bytes[at] ^= 0x10;
    }
    Checksum changed;
    bytes[4321] ^= 1;
    changed.Add(bytes.data(), bytes.size());
    EXPECT_NE(changed.Value(), whole.Value());
    // A zero more at the end is another file.
    Checksum longer;
    bytes[4321] ^= 1;
    bytes.push_back(0);
    longer.Add(bytes.data(), bytes.size());
    EXPECT_NE(longer.Value(), whole.Value());
}

TEST(DocumentStore, AWriteRemembersWhatTheNextReadFindsAndRefusesAnotherWritersChange) {
    MemoryFileOperations files;
    const WriteOutcome first = Write(files, 2);
    ASSERT_FALSE(first.fault);
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
    ASSERT_FALSE(read.fault);
    EXPECT_TRUE(SameFile(first.identity, read.identity));
    FileIdentity now;
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Unchanged);

    // Another writer changes one byte of a record: same size, same entry.
    const std::vector<unsigned char> theirs = [&] {
        std::vector<unsigned char> bytes = files.files["doc"];
        bytes[300] ^= 0x20;
        return bytes;
    }();
    files.files["doc"] = theirs;
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Changed);
    const WriteOutcome refused = Write(files, 3, read.identity);
    EXPECT_TRUE(refused.changedOutside);
    EXPECT_FALSE(refused.fault);
    EXPECT_EQ(files.files["doc"], theirs);
    // Seen before anything is written: no backup, and no temporary file.
    EXPECT_EQ(files.files.size(), 1u);
    // The window's write, which holds the file and so compares only the
    // entry at the rename, sees it as it begins.
    EXPECT_TRUE(Write(files, 3, read.identity, false).changedOutside);
    EXPECT_EQ(files.files.size(), 1u);

    // Gone altogether is a change too; what was found then may be written.
    files.files.erase("doc");
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Changed);
    const WriteOutcome gone = Write(files, 1, read.identity);
    EXPECT_TRUE(gone.changedOutside);
    EXPECT_TRUE(gone.identity.known && SameFile(gone.identity, now))
        << "a refused write says what it found";
    EXPECT_FALSE(Write(files, 1, now).fault);
    EXPECT_EQ(files.files["doc"].size(), 256u + 1024u);
}

namespace {

// A file that shrinks between the store's size check and its read: the
// entry still gives the size it had.
class ShrinkingFile : public MemoryFileOperations {
  public:
    uint64_t sizeBefore = 0;
    bool Identify(Handle file, FileStatus& status) override {
        const bool known = MemoryFileOperations::Identify(file, status);
        status.size = sizeBefore;
        return known;
    }
};

} // namespace

TEST(DocumentStore, ARecordAreaCutShortNamesTheRecordItStoppedIn) {
    ShrinkingFile files;
    ASSERT_FALSE(Write(files, 3).fault);
    std::vector<unsigned char>& bytes = files.files["doc"];
    files.sizeBefore = bytes.size();
    bytes.resize(sizeof(DocumentHeader) + 1024 + 500); // in the second record
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
    EXPECT_EQ(read.fault.kind, StoreFailure::RecordReadFailed);
    EXPECT_EQ(read.fault.record, 2u);
    EXPECT_EQ(read.fault.code, files.Code(StandardError::EndOfFile));
}

TEST(DocumentStore, TheChecksumCoversTheFileAsFarAsAWholeDocumentGoes) {
    // Bytes past the records count, up to the size of the largest document
    // of either kind.
    const size_t whole = ProtectedDocumentSize(kMaxRecords);
    uint64_t checksums[3];
    for (int change = 0; change < 3; ++change) {
        MemoryFileOperations files;
        ASSERT_FALSE(Write(files, 2).fault);
        std::vector<unsigned char>& bytes = files.files["doc"];
        bytes.resize(whole + 10);
        if (change == 1)
            bytes[whole - 1] = 1; // within
        if (change == 2)
            bytes[whole + 9] = 1; // past it
        FreshWorkMemory memory;
        const ReadOutcome read =
            ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
        ASSERT_FALSE(read.fault);
        EXPECT_TRUE(read.identity.known);
        checksums[change] = read.identity.checksum;
    }
    EXPECT_NE(checksums[1], checksums[0]);
    EXPECT_EQ(checksums[2], checksums[0]);

    // The compare before a write reads as far, from the first byte.
    MemoryFileOperations files;
    ASSERT_FALSE(Write(files, 2).fault);
    files.files["doc"].resize(whole + 10);
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
    FileIdentity now;
    files.files["doc"][whole + 9] = 1;
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Unchanged);
    files.files["doc"][0] ^= 1;
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Changed);
    files.files["doc"][0] ^= 1;
    files.files["doc"][whole - 1] = 1;
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Changed);
}

namespace {

// Which areas are held: the window keeps its work memory for the whole run,
// so an area not given back would keep its bytes until the next save.
class HeldAreas : public FreshWorkMemory {
  public:
    std::set<WorkUse> held;
    unsigned char* Take(WorkUse use, size_t size) override {
        held.insert(use);
        return FreshWorkMemory::Take(use, size);
    }
    void Release(WorkUse use) override {
        held.erase(use);
        FreshWorkMemory::Release(use);
    }
};

} // namespace

TEST(DocumentStore, AReadKeepsOnlyItsRecordsAndAWriteGivesEveryAreaBack) {
    MemoryFileOperations files;
    ASSERT_FALSE(Write(files, 3).fault);
    HeldAreas memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
    ASSERT_FALSE(read.fault);
    EXPECT_EQ(memory.held, std::set<WorkUse>{WorkUse::ReadStaging});

    HeldAreas writing;
    AccountRecord records[3] = {};
    DocumentHeader header = {};
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = records;
    request.count = 3;
    ASSERT_FALSE(WriteDocumentFile(files, writing, request).fault);
    EXPECT_TRUE(writing.held.empty());
}

TEST(DocumentStore, OnlyItsOwnTemporaryNamesAreTaken) {
    struct Case {
        const char* name;
        bool ours;
    } cases[] = {
        {"~cfy0123abcd.tmp", true},   {"~cfy9876fedc.tmp", true},  {"~cfyz123abcd.tmp", false},
        {"~cfy0123abcz.tmp", false},  {"~cfy0123abc!.tmp", false}, {"~cfy0123ABCD.tmp", false},
        {"~cfy0123abcd.tmpx", false}, {"~cfy0123abc.tmp", false},  {"~cfx0123abcd.tmp", true},
        {"~cfz0123abcd.tmp", false},  {"~cfy0123abcd.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryName(c.name), c.ours) << c.name;
}

TEST(DocumentStore, AFileIsJudgedByItsSignatureWhateverItsSize) {
    struct Case {
        std::vector<unsigned char> bytes;
        StoreFailure kind;
    } cases[] = {
        {{0xF4, 0xDE, 0xBC, 0x0A}, StoreFailure::ProtectedDamaged}, // a protected signature alone
        {std::vector<unsigned char>(300, 0), StoreFailure::NotADocument},
        {{0xF0, 0xDE, 0xBC}, StoreFailure::NotADocument},
        {std::vector<unsigned char>(100, 0), StoreFailure::NotADocument}, // short, and not ours
        {{0xF0, 0xDE, 0xBC, 0x0A}, StoreFailure::HeaderCut},              // ours, cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        MemoryFileOperations files;
        files.files["doc"] = c.bytes;
        FreshWorkMemory memory;
        EXPECT_EQ(ReadDocumentFile(files, memory, {"doc", 0, false}).fault.kind, c.kind);
    }
}

namespace {

// A disk that changes the first byte of every write to a temporary file.
class FlippingDisk : public MemoryFileOperations {
  public:
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override {
        std::vector<unsigned char> bytes(static_cast<const unsigned char*>(from),
                                         static_cast<const unsigned char*>(from) + size);
        if (size)
            bytes[0] ^= 1;
        return MemoryFileOperations::Write(file, bytes.data(), size, put);
    }
};

} // namespace

TEST(DocumentStore, AWriteReadsBackItsHeaderToo) {
    FlippingDisk files;
    const WriteOutcome written = Write(files, 0); // the header alone
    EXPECT_EQ(written.fault.kind, StoreFailure::ReadBackDiffers);
    EXPECT_EQ(files.files.count("doc"), 0u);
}

TEST(DocumentStore, TheIdentityOfAWriteOrACompareGuardsTheNextWrite) {
    MemoryFileOperations files;
    const WriteOutcome first = Write(files, 2);
    ASSERT_FALSE(first.fault);
    files.files["doc"][300] ^= 1;
    const WriteOutcome refused = Write(files, 1, first.identity);
    EXPECT_TRUE(refused.changedOutside);
    // What a refused write found is what an answer to overwrite expects.
    files.files["doc"][302] ^= 1;
    EXPECT_TRUE(Write(files, 1, refused.identity).changedOutside);
    FileIdentity now;
    ASSERT_EQ(CompareWithDisk(files, "doc", first.identity, now), DiskState::Changed);
    files.files["doc"][301] ^= 1;
    EXPECT_TRUE(Write(files, 1, now).changedOutside);
    // Without the compare of the bytes an unchanged entry is enough.
    const WriteOutcome last = Write(files, 2);
    EXPECT_FALSE(Write(files, 1, last.identity, false).changedOutside);
}

namespace {

// A disk whose reads fail from the given call on, counted from when it is
// told.
class FailingReads : public MemoryFileOperations {
  public:
    void FailFromRead(int call) {
        failFrom_ = call;
        reads_ = 0;
    }
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override {
        if (++reads_ >= failFrom_)
            return false;
        return MemoryFileOperations::Read(file, into, size, got);
    }

  private:
    int failFrom_ = 1 << 30;
    int reads_ = 0;
};

} // namespace

TEST(DocumentStore, ABytePastTheRecordsThatCannotBeReadLeavesTheIdentityUnknown) {
    FailingReads files;
    ASSERT_FALSE(Write(files, 2).fault);
    files.files["doc"].push_back(0); // one byte past the records
    files.FailFromRead(3);           // the header, the records, then that byte
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
    ASSERT_FALSE(read.fault);
    EXPECT_FALSE(read.identity.known); // so the next write asks nothing
    files.FailFromRead(1);
    FileIdentity now;
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Unreadable);
}

namespace {

// A disk that fills up after `room` bytes of writing.
class FillingDisk : public MemoryFileOperations {
  public:
    size_t room = 0;
    // The write lock's line is not the document's: it never fills the disk.
    Handle CreateLockFile(const std::string& path) override {
        return lock_ = MemoryFileOperations::CreateLockFile(path);
    }
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override {
        if (file == lock_)
            return MemoryFileOperations::Write(file, from, size, put);
        const uint32_t fits = static_cast<uint32_t>(std::min<size_t>(size, room));
        room -= fits;
        return MemoryFileOperations::Write(file, from, fits, put);
    }

  private:
    Handle lock_ = kNoHandle;
};

bool CountingBytes(void*, unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return true;
}

} // namespace

TEST(DocumentStore, AFullDiskDuringAProtectedWriteNamesTheHeaderOrTheRecord) {
    ProtectedKey key;
    const unsigned char salt[kProtectedSaltSize] = {};
    ASSERT_EQ(DeriveProtectedKey(salt, 4, kMinKdfParameters, salt, key), KeyResult::Ok);
    AccountRecord records[2] = {};
    const size_t head = kProtectedHeaderSize + kProtectedCountSize; // the count is the head's
    struct Case {
        size_t room;
        StoreFailure kind;
        uint64_t record;
    } cases[] = {
        {head - 1, StoreFailure::HeaderWriteFailed, 0},
        {head + 2047, StoreFailure::RecordWriteFailed, 1},
        {head + 2048, StoreFailure::RecordWriteFailed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        FillingDisk files;
        files.room = c.room;
        DocumentHeader header = {};
        WriteRequest request;
        request.path = "doc";
        request.digest = header.passwordDigest;
        request.previous = header;
        request.records = records;
        request.count = 2;
        request.key = &key;
        request.random = CountingBytes;
        FreshWorkMemory memory;
        const WriteOutcome written = WriteDocumentFile(files, memory, request);
        EXPECT_EQ(written.fault.kind, c.kind);
        if (c.record) {
            EXPECT_EQ(written.fault.record, c.record);
        }
        EXPECT_EQ(files.files.count("doc"), 0u);
    }
}

TEST(DocumentStore, AProtectedFileLongerThanAnyIsRefusedBeforeAnyKeyWork) {
    ProtectedKey key;
    const unsigned char salt[kProtectedSaltSize] = {};
    ASSERT_EQ(DeriveProtectedKey(salt, 4, kMinKdfParameters, salt, key), KeyResult::Ok);
    MemoryFileOperations files;
    std::vector<unsigned char> bytes(ProtectedDocumentSize(0));
    ASSERT_TRUE(SealProtected(key, nullptr, 0, CountingBytes, nullptr, bytes.data(), bytes.size()));
    bytes.resize(ProtectedDocumentSize(kMaxRecords) + 1);
    files.files["doc"] = bytes;
    ProtectedKey found;
    ReadRequest request{"doc", 0, false};
    request.password = salt;
    request.passwordLength = 4;
    request.key = &found;
    // Nor is it read into memory first.
    RefusingMemory memory(WorkUse::WriteImage);
    const ReadOutcome read = ReadDocumentFile(files, memory, request);
    EXPECT_EQ(read.fault.kind, StoreFailure::ProtectedDamaged);
    EXPECT_EQ(read.fault.detail, ProtectedFault::WrongFileLength);
    EXPECT_FALSE(found.Valid());
}

TEST(DocumentStore, AFileThatIsThereIsNeverTheSameAsNone) {
    // An empty file: size, time and checksum may all read as zero.
    FileIdentity there = {};
    there.known = 1;
    there.exists = 1;
    FileIdentity none = {};
    none.known = 1;
    EXPECT_FALSE(SameEntry(there, none));
    EXPECT_FALSE(SameFile(none, there));
    EXPECT_TRUE(SameFile(none, none));
}

TEST(DocumentStore, AKeptKeyOpensAnotherCopyOnlyWhenDerivedForItsSalt) {
    const unsigned char password[] = "pass";
    unsigned char salt[kProtectedSaltSize] = {};
    ProtectedKey key;
    ASSERT_EQ(DeriveProtectedKey(password, 4, kMinKdfParameters, salt, key), KeyResult::Ok);
    salt[0] = 1;
    ProtectedKey otherSalt;
    ASSERT_EQ(DeriveProtectedKey(password, 4, kMinKdfParameters, salt, otherSalt), KeyResult::Ok);
    AccountRecord record = {};
    snprintf(record.accountName, sizeof record.accountName, "Bank");
    MemoryFileOperations files;
    std::vector<unsigned char> bytes(ProtectedDocumentSize(1));
    ASSERT_TRUE(SealProtected(key, &record, 1, CountingBytes, nullptr, bytes.data(), bytes.size()));
    files.files["doc"] = bytes;
    struct Case {
        const char* name;
        const ProtectedKey* opening;
        StoreFailure expected;
    } cases[] = {
        {"the key it was written with", &key, StoreFailure::None},
        {"a key of another salt", &otherSalt, StoreFailure::WrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadRequest request{"doc", 1234, true};
        request.knownKey = c.opening;
        FreshWorkMemory memory;
        const ReadOutcome read = ReadDocumentFile(files, memory, request);
        EXPECT_EQ(read.fault.kind, c.expected);
        if (c.expected != StoreFailure::None)
            continue;
        ASSERT_EQ(read.header.recordCount, 1u);
        EXPECT_EQ(read.header.passwordDigest, 1234u);
        EXPECT_TRUE(read.identity.known) << "the next write checks for another writer's change";
        AccountRecord decoded = {};
        DecodeStagedRecords(read, &decoded);
        EXPECT_STREQ(decoded.accountName, "Bank");
    }
}

namespace {

// Files whose reads fail after the first few, or that cannot be closed.
class FailingFiles : public MemoryFileOperations {
  public:
    int readsLeft = 1000;
    bool failClose = false;
    bool failSeek = false;
    bool failIdentify = false;
    uint32_t LastError() const override { return 42; }
    bool Identify(Handle file, FileStatus& status) override {
        return !failIdentify && MemoryFileOperations::Identify(file, status);
    }
    bool Seek(Handle file, uint64_t offset) override {
        return !failSeek && MemoryFileOperations::Seek(file, offset);
    }
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override {
        if (readsLeft-- <= 0)
            return false;
        return MemoryFileOperations::Read(file, into, size, got);
    }
    bool Close(Handle file) override { return MemoryFileOperations::Close(file) && !failClose; }
};

const unsigned char kPass[] = "pass";

// A protected document of one record under the key of "pass" and salt 0.
std::vector<unsigned char> OneRecordProtected(ProtectedKey& key) {
    const unsigned char salt[kProtectedSaltSize] = {};
    EXPECT_EQ(DeriveProtectedKey(kPass, 4, kMinKdfParameters, salt, key), KeyResult::Ok);
    AccountRecord record = {};
    snprintf(record.accountName, sizeof record.accountName, "Bank");
    std::vector<unsigned char> bytes(ProtectedDocumentSize(1));
    EXPECT_TRUE(SealProtected(key, &record, 1, CountingBytes, nullptr, bytes.data(), bytes.size()));
    return bytes;
}

// The same document sealed again by hand with a count of two: authentic,
// and wrong.
std::vector<unsigned char> CountOfTwo(std::vector<unsigned char> bytes, const ProtectedKey& key) {
    const ProtectedHeader header = DecodeProtectedHeader(bytes.data());
    unsigned char* payload = bytes.data() + kProtectedHeaderSize;
    const unsigned char count[4] = {2, 0, 0, 0};
    unsigned char record[kWideRecordSize] = {'A'};
    AesGcm gcm;
    EXPECT_TRUE(gcm.Start(key.Bytes(), header.nonce, bytes.data(), kProtectedHeaderSize));
    EXPECT_TRUE(gcm.Encrypt(count, payload, 4, false));
    EXPECT_TRUE(gcm.Encrypt(record, payload + 4, sizeof record, true));
    EXPECT_TRUE(gcm.Tag(payload + header.payloadLength));
    return bytes;
}

} // namespace

// Each refusal of a protected read says what it was, and one found after
// the key was made leaves no key to keep.
TEST(DocumentStore, EachRefusalOfAProtectedReadIsNamedAndKeepsNoKeyItFound) {
    ProtectedKey key;
    const std::vector<unsigned char> bytes = OneRecordProtected(key);
    ProtectedKey otherSalt;
    const unsigned char salt1[kProtectedSaltSize] = {1};
    ASSERT_EQ(DeriveProtectedKey(kPass, 4, kMinKdfParameters, salt1, otherSalt), KeyResult::Ok);
    const std::vector<unsigned char> countOfTwo = CountOfTwo(bytes, key);
    const size_t room =
        ProtectedDocumentSize(1) - kProtectedHeaderSize - kProtectedCountSize - kProtectedTagSize;
    struct Case {
        const char* what;
        WorkUse noRoomFor;
        int reads;
        const char* password;
        const ProtectedKey* knownKey;
        const std::vector<unsigned char>* file;
        bool failClose;
        StoreFailure expected;
        uint64_t size;
        bool keyGone;
    };
    const Case cases[] = {
        {"no room for the file", WorkUse::WriteImage, 1000, "pass", nullptr, &bytes, false,
         StoreFailure::NoMemory, bytes.size(), false},
        {"no room for the records", WorkUse::ReadStaging, 1000, "pass", nullptr, &bytes, false,
         StoreFailure::NoMemory, room, false},
        {"the rest cannot be read", WorkUse::Count, 1, "pass", nullptr, &bytes, false,
         StoreFailure::ProtectedReadFailed, 0, false},
        {"no status", WorkUse::Count, -1, "pass", nullptr, &bytes, false,
         StoreFailure::StatusFailed, 0, false},
        {"a wrong password", WorkUse::Count, 1000, "Pass", nullptr, &bytes, false,
         StoreFailure::WrongPassword, 0, true},
        {"a kept key of another salt", WorkUse::Count, 1000, nullptr, &otherSalt, &bytes, false,
         StoreFailure::WrongPassword, 0, true},
        {"an authentic count that disagrees", WorkUse::Count, 1000, "pass", nullptr, &countOfTwo,
         false, StoreFailure::ProtectedDamaged, 0, true},
        {"a file that cannot be closed", WorkUse::Count, 1000, "pass", nullptr, &bytes, true,
         StoreFailure::CloseFailed, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingFiles files;
        files.files["doc"] = *c.file;
        files.readsLeft = c.reads < 0 ? 1000 : c.reads;
        files.failIdentify = c.reads < 0;
        files.failClose = c.failClose;
        ProtectedKey found;
        ASSERT_TRUE(CopyProtectedKey(key, found)); // what an earlier read left there
        ReadRequest request{"doc", 0, false};
        request.password =
            c.password ? reinterpret_cast<const unsigned char*>(c.password) : nullptr;
        request.passwordLength = c.password ? strlen(c.password) : 0;
        request.knownKey = c.knownKey;
        request.key = &found;
        RefusingMemory memory(c.noRoomFor);
        const ReadOutcome read = ReadDocumentFile(files, memory, request);
        EXPECT_EQ(read.fault.kind, c.expected);
        if (c.expected == StoreFailure::NoMemory) {
            EXPECT_EQ(read.fault.size, c.size);
        }
        if (c.expected == StoreFailure::ProtectedReadFailed ||
            c.expected == StoreFailure::CloseFailed || c.expected == StoreFailure::StatusFailed) {
            EXPECT_EQ(read.fault.code, 42u);
        }
        if (c.expected == StoreFailure::ProtectedDamaged) {
            EXPECT_EQ(read.fault.detail, ProtectedFault::RecordCountMismatch);
        }
        if (c.keyGone) {
            EXPECT_FALSE(found.Valid());
        }
    }
}

TEST(DocumentStore, EachRefusalOfAClassicReadIsNamed) {
    MemoryFileOperations written;
    ASSERT_FALSE(Write(written, 2).fault);
    const std::vector<unsigned char> classic = written.files["doc"];
    // A document of a version before the classic record, which is converted
    // when it is opened for writing.
    DocumentHeader header;
    memcpy(&header, classic.data(), sizeof header);
    header.majorVersion = 3;
    header.minorVersion = 4;
    header.recordCount = 0;
    std::vector<unsigned char> legacy(sizeof header);
    memcpy(legacy.data(), &header, sizeof header);
    struct Case {
        const char* what;
        const std::vector<unsigned char>* file;
        void (*spoil)(FailingFiles&);
        WorkUse noRoomFor;
        bool readOnly;
        StoreFailure expected;
    };
    const Case cases[] = {
        {"no rewind", &classic, [](FailingFiles& f) { f.failSeek = true; }, WorkUse::Count, false,
         StoreFailure::RewindFailed},
        {"no header read", &classic, [](FailingFiles& f) { f.readsLeft = 0; }, WorkUse::Count,
         false, StoreFailure::HeaderReadFailed},
        {"no room for the records", &classic, [](FailingFiles&) {}, WorkUse::ReadStaging, false,
         StoreFailure::NoMemory},
        {"no close", &classic, [](FailingFiles& f) { f.failClose = true; }, WorkUse::Count, false,
         StoreFailure::CloseFailed},
        {"a legacy version read only", &legacy, [](FailingFiles&) {}, WorkUse::Count, true,
         StoreFailure::LegacyReadOnly},
        {"a legacy version to convert", &legacy, [](FailingFiles&) {}, WorkUse::Count, false,
         StoreFailure::None},
        // Its size unknown, the document is read all the same, and is there.
        {"no status", &classic, [](FailingFiles& f) { f.failIdentify = true; }, WorkUse::Count,
         false, StoreFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailingFiles files;
        files.files["doc"] = *c.file;
        c.spoil(files);
        ReadRequest request{"doc", PasswordDigest("pw"), c.readOnly};
        RefusingMemory memory(c.noRoomFor);
        const ReadOutcome read = ReadDocumentFile(files, memory, request);
        EXPECT_EQ(read.fault.kind, c.expected);
        EXPECT_EQ(read.legacy, c.file == &legacy && !c.readOnly);
        if (c.expected == StoreFailure::None) {
            EXPECT_TRUE(read.identity.known && read.identity.exists);
        }
        if (c.expected == StoreFailure::NoMemory) {
            EXPECT_EQ(read.fault.size, 2 * sizeof(ClassicAccountRecord));
        } else if (c.expected != StoreFailure::None && c.expected != StoreFailure::LegacyReadOnly) {
            EXPECT_EQ(read.fault.code, 42u);
        }
    }
}

namespace {

// In a process of its own, where AES can be turned off: the key is made,
// the cipher cannot start, and the key made is not kept.
void ReadWithAesDisabled() {
    ProtectedKey key;
    MemoryFileOperations files;
    files.files["doc"] = OneRecordProtected(key);
    int aes = GCRY_CIPHER_AES256;
    if (gcry_cipher_ctl(nullptr, GCRYCTL_DISABLE_ALGO, &aes, sizeof aes))
        exit(1);
    ProtectedKey found;
    ReadRequest request{"doc", 0, false};
    request.password = kPass;
    request.passwordLength = 4;
    request.key = &found;
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, request);
    if (read.fault.kind != StoreFailure::CipherFailed)
        exit(2);
    exit(found.Valid() ? 3 : 0);
}

} // namespace

TEST(DocumentStoreDeathTest, ACipherThatCannotStartKeepsNoKey) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadWithAesDisabled(), testing::ExitedWithCode(0), "");
}

namespace {

// What the lock file says while the document is being replaced.
class LockWatchingFiles : public MemoryFileOperations {
  public:
    std::vector<unsigned char> lockAtReplace;
    bool Replace(const std::string& temporary, const std::string& target) override {
        lockAtReplace = files[target + ".cfylock"];
        return MemoryFileOperations::Replace(temporary, target);
    }
};

} // namespace

// A gone writer's lock, longer than this writer's line, is taken over and
// says only who holds it now; a new one is this line alone.
TEST(DocumentStore, ALockNamesOnlyItsWriterWhetherMadeOrTakenOver) {
    const std::string line = "process 1 on memory (tests)\n";
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "taken over" : "made");
        LockWatchingFiles files;
        if (stale) {
            const std::string old = "process 424242 on a host with a much longer name (cofferly)\n";
            files.files["doc.cfylock"].assign(old.begin(), old.end());
        }
        ASSERT_FALSE(Write(files, 2).fault);
        EXPECT_EQ(std::string(files.lockAtReplace.begin(), files.lockAtReplace.end()), line);
        EXPECT_FALSE(files.files.count("doc.cfylock"));
    }
}
