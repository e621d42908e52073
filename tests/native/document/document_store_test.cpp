// The store's identity of a file: the same bytes give the same checksum
// however they are read, a write's identity is the one the next read finds,
// and a write refuses to replace a file that is no longer the one expected.
#include "document/store/cipher.h"
#include "document/store/document_store.h"
#include "support/fresh_work_memory.h"
#include "support/memory_file_operations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

WriteOutcome Write(MemoryFileOperations& files, uint32_t count, const FileIdentity& expected = {}) {
    static AccountRecord records[4];
    for (uint32_t i = 0; i < count; ++i)
        snprintf(records[i].AccountName, sizeof records[i].AccountName, "account %u", i);
    DocumentHeader header = {};
    header.PasswordDigest = PasswordDigest("pw");
    WriteRequest request;
    request.path = "doc";
    request.header = &header;
    request.records = records;
    request.count = count;
    request.expected = expected;
    request.compareContent = true;
    FreshWorkMemory memory;
    return WriteDocumentFile(files, memory, request);
}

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
    // Only the document and the backup of it: no temporary file stays.
    EXPECT_EQ(files.files.size(), 2u);

    // Gone altogether is a change too; what was found then may be written.
    files.files.erase("doc");
    EXPECT_EQ(CompareWithDisk(files, "doc", read.identity, now), DiskState::Changed);
    EXPECT_TRUE(Write(files, 1, read.identity).changedOutside);
    EXPECT_FALSE(Write(files, 1, now).fault);
    EXPECT_EQ(files.files["doc"].size(), 256u + 1024u);
}
