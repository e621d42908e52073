// What a protected document's key will cost, told from its header alone,
// and the kind and key the file properties show.
#include "document/file_property_texts.h"
#include "document/key_cost.h"
#include "support/memory_file_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds protected headers in memory and checks what can be told from them without deriving a key:
// whether the parameters are costly, whether they fit the address space, and which texts describe
// them. HeaderBytes encodes a header into a document sized for no records and leaves the rest
// zero. It does not check the parameters, so the tests can also make headers that a reader must
// refuse.
std::vector<unsigned char> HeaderBytes(const KdfParameters& parameters,
                                       uint32_t kdf = kKdfArgon2id) {
    ProtectedHeader header = NewProtectedHeader(parameters);
    header.kdfId = kdf;
    std::vector<unsigned char> bytes(ProtectedDocumentSize(0));
    EncodeProtectedHeader(header, bytes.data());
    return bytes;
}

// Memory parameters are counted in KiB, so one MiB is 1024 of them.
constexpr uint32_t kMiB = 1024;

} // namespace

// Work is memory times passes. The default of 64 MiB and 3 passes gives 192, so the limit is 768:
// 256 * 3 and 64 * 12 just reach it, 64 * 13 = 832 and 16 * 64 = 1024 exceed it. 256 MiB plus one
// KiB with a single pass is little work, but breaks the memory limit alone.
TEST(KeyCost, MoreThanFourTimesTheDefaultMemoryOrWorkIsCostly) {
    struct Case {
        KdfParameters parameters;
        bool costly;
    } cases[] = {
        {kDefaultKdfParameters, false}, {kMinKdfParameters, false},
        {{256 * kMiB, 3, 1}, false}, // four times the memory and the work, not more
        {{256 * kMiB + 1, 1, 1}, true}, {{64 * kMiB, 12, 16}, false}, // lanes add no work
        {{64 * kMiB, 13, 1}, true},     {{16 * kMiB, 64, 1}, true},
        {kMaxKdfParameters, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KdfParametersText(c.parameters));
        EXPECT_EQ(KdfCostly(c.parameters), c.costly);
    }
}

TEST(KeyCost, OnlyA32BitProgramRefusesMoreThan512MiB) {
    const KdfParameters half = {512 * kMiB, 1, 1};
    const KdfParameters more = {512 * kMiB + 1, 1, 1};
    // The last argument is the pointer size in bytes. Passing it in lets any build check both the
    // 32-bit and the 64-bit answer.
    EXPECT_FALSE(KdfBeyondAddressSpace(half, 4));
    EXPECT_TRUE(KdfBeyondAddressSpace(more, 4));
    EXPECT_TRUE(KdfBeyondAddressSpace(kMaxKdfParameters, 4));
    EXPECT_FALSE(KdfBeyondAddressSpace(kMaxKdfParameters, 8));
}

TEST(KeyCost, TheParametersAreReadFromAProtectedHeaderOnly) {
    MemoryFileOperations files;
    files.files["big.cfy"] = HeaderBytes(kMaxKdfParameters);
    files.files["cut.cfy"] = HeaderBytes(kMaxKdfParameters);
    // One byte less than a whole header.
    files.files["cut.cfy"].resize(kProtectedHeaderSize - 1);
    // One KiB above the highest memory a reader accepts.
    files.files["beyond.cfy"] = HeaderBytes({kMaxKdfParameters.memoryKiB + 1, 1, 1});
    files.files["other.cfy"] = HeaderBytes(kDefaultKdfParameters, 2);
    files.files["classic.cfy"] = std::vector<unsigned char>(256, 0);
    KdfParameters read = {};
    ASSERT_TRUE(PeekKdfParameters(files, "big.cfy", read));
    EXPECT_EQ(read.memoryKiB, kMaxKdfParameters.memoryKiB);
    EXPECT_EQ(read.iterations, kMaxKdfParameters.iterations);
    EXPECT_EQ(read.parallelism, kMaxKdfParameters.parallelism);
    // The last path was not added to the files, so a file that cannot be read is refused like a
    // bad header.
    for (const char* path : {"cut.cfy", "beyond.cfy", "other.cfy", "classic.cfy", "none.cfy"})
        EXPECT_FALSE(PeekKdfParameters(files, path, read)) << path;
    EXPECT_EQ(KdfParametersText(kMaxKdfParameters), "Argon2id with 1024 MiB, 64 passes, 16 lanes");
    // A count of one takes the singular, "pass" and "lane".
    EXPECT_EQ(KdfParametersText({8 * kMiB, 1, 1}), "Argon2id with 8 MiB, 1 pass, 1 lane");
}

TEST(DocumentKindText, NamesTheKindVersionAndKey) {
    const std::vector<unsigned char> strong = HeaderBytes(kDefaultKdfParameters);
    // The classic signature differs from the protected one in its first byte, F0 against F4;
    // version 3.5 follows as two little-endian 16-bit numbers.
    std::vector<unsigned char> classic = {0xF0, 0xDE, 0xBC, 0x0A, 3, 0, 5, 0};
    classic.resize(256);
    std::vector<unsigned char> newer = HeaderBytes(kDefaultKdfParameters, 7);
    struct Case {
        std::vector<unsigned char> bytes;
        // Kept apart from the bytes so that a case can show a shorter read. Seven bytes cut the
        // version in half, so even the kind is unknown; one byte short of the probe size costs
        // only the key text.
        size_t size;
        const char* kind;
        const char* key;
    } cases[] = {
        {strong, kKindProbeSize, "Protected, version 4.1",
         "Argon2id with 64 MiB, 3 passes, 1 lane; AES-256-GCM"},
        {strong, kKindProbeSize - 1, "Protected, version 4.1", "Unknown: the header is cut short"},
        {newer, kKindProbeSize, "Protected, version 4.1", "Unknown: made by a newer version"},
        {classic, kKindProbeSize, "Classic, version 3.5",
         "None: a digest of the password in the file"},
        {classic, 7, "Not a Cofferly document", ""},
        {std::vector<unsigned char>(96, 'x'), kKindProbeSize, "Not a Cofferly document", ""},
    };
    for (const Case& c : cases) {
        char kind[64], key[64];
        FormatDocumentKind(c.bytes.data(), c.size, kind, sizeof kind, key, sizeof key);
        EXPECT_STREQ(kind, c.kind);
        EXPECT_STREQ(key, c.key);
    }
    // Cut to its buffers, and always ended.
    char kind[9], key[9];
    FormatDocumentKind(strong.data(), strong.size(), kind, sizeof kind, key, sizeof key);
    EXPECT_STREQ(kind, "Protecte");
    EXPECT_STREQ(key, "Argon2id");
}
