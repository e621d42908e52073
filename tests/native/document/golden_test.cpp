// The committed golden documents and digests are the file format: every
// existing document depends on the key tables, the weights and the layout
// they pin. They were written once; a change that alters them fails here.
#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "native/document/golden_accounts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the shipped golden files in both directions: the bytes must decode to accounts computed
// by formula, and where a writer is tested its output must equal the bytes on disk. ReadGolden
// loads a file whole and gives an empty vector when it cannot be opened, so the tests assert the
// size before they pass the bytes on. Decode then takes classic and legacy documents through
// header, digest and record area, while OpenGoldenProtected takes protected ones through header,
// key derivation and tag. SameRecord compares what comes out with the expected account.
std::vector<unsigned char> ReadGolden(const std::string& name) {
    std::ifstream in(std::string(COFFERLY_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the file by value, so the caller's bytes stay as read whatever decoding does to this copy;
// the current-document test compares them again afterwards. The file must hold at least a whole
// header, because the copy below comes before the checks.
std::vector<AccountRecord> Decode(std::vector<unsigned char> file) {
    DocumentHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    EXPECT_EQ(CheckHeader(header, PasswordDigest(kGoldenPassword)), HeaderCheck::Ok);
    EXPECT_EQ(file.size(), ExpectedFileSize(header));
    std::vector<AccountRecord> records(header.recordCount);
    // The decode functions return something that tests false on success, hence EXPECT_FALSE here
    // and in the calls below.
    EXPECT_FALSE(
        DecodeRecordArea(header, file.data() + sizeof header, TextCodec{}, records.data()));
    return records;
}

// Walks the fields listed in kFieldLayouts and compares their texts, so a difference outside those
// fields goes unseen.
bool SameRecord(const AccountRecord& a, const AccountRecord& b) {
    for (const FieldLayout& layout : kFieldLayouts)
        if (FieldText(a, layout.field) != FieldText(b, layout.field))
            return false;
    return true;
}

// Opens a golden protected document with the golden password's bytes.
std::vector<AccountRecord> OpenGoldenProtected(const std::vector<unsigned char>& file,
                                               uint32_t expectedCount) {
    // The header has to be checked first: it supplies the derivation parameters and the salt,
    // without which the password gives another key.
    ProtectedHeader header;
    EXPECT_EQ(CheckProtectedHeader(file.data(), file.size(), &header), ProtectedFault::None);
    const std::string password = kGoldenPassword;
    ProtectedKey key;
    EXPECT_EQ(DeriveProtectedKey(reinterpret_cast<const unsigned char*>(password.data()),
                                 password.size(), HeaderKdfParameters(header), header.salt, key),
              KeyResult::Ok);
    // The payload length counts the four-byte record count as well as the records, so the area is
    // a little larger than needed: 8196 bytes for the 8192 of four wide records.
    std::vector<unsigned char> area(header.payloadLength);
    uint32_t count = 0;
    EXPECT_EQ(OpenProtected(file.data(), file.size(), key, area.data(), area.size(), count, header),
              ProtectedFault::None);
    EXPECT_EQ(count, expectedCount);
    std::vector<AccountRecord> records(count);
    // The header goes along because 4.0 and 4.1 keep records of different widths, and nothing else
    // in this call tells them apart.
    EXPECT_FALSE(DecodeProtectedRecords(header, area.data(), count, TextCodec{}, records.data()));
    return records;
}

} // namespace

TEST(GoldenFiles, TheCurrentDocumentDecodesToItsAccountsAndIsWrittenTheSame) {
    const std::vector<unsigned char> file = ReadGolden("current-3.5.cfy");
    ASSERT_EQ(file.size(), 256u + kGoldenCurrentCount * 1024u);
    // 72 records make 73728 bytes, so the key stream runs through its whole period and starts
    // again.
    ASSERT_GT(kGoldenCurrentCount * 1024u, 70785u) << "every key position is used";
    std::vector<AccountRecord> records = Decode(file);
    for (uint32_t i = 0; i < kGoldenCurrentCount; ++i)
        EXPECT_TRUE(SameRecord(records[i], GoldenMemoryRecord(i))) << "record " << i;
    // Writing the same accounts back gives the same bytes.
    std::vector<unsigned char> area(records.size() * sizeof(ClassicAccountRecord));
    ASSERT_FALSE(EncodeClassicRecords(records.data(), kGoldenCurrentCount, TextCodec{},
                                      reinterpret_cast<ClassicAccountRecord*>(area.data())));
    // Enciphers in place, after encoding: the file holds the enciphered form of the classic
    // records.
    RecordCipher(area.data(), area.size(), PasswordDigest(kGoldenPassword),
                 CipherDirection::Encipher);
    // This form of std::equal reads as many bytes from the file as the area holds, so it relies on
    // the sizes asserted above.
    EXPECT_TRUE(std::equal(area.begin(), area.end(), file.begin() + 256));
    DocumentHeader built = {};
    std::memcpy(&built, file.data(), sizeof built);
    // BuildHeader works on a copy of the header just read. A field it leaves alone therefore
    // compares equal, and one it sets to another value is found.
    DocumentHeader again = built;
    BuildHeader(again, kGoldenCurrentCount);
    EXPECT_EQ(std::memcmp(&again, &built, sizeof built), 0) << "the header fields moved";
}

TEST(GoldenFiles, EveryLegacyVersionConvertsToItsAccounts) {
    for (const LegacyVersion& v : kGoldenLegacyVersions) {
        SCOPED_TRACE(v.name);
        std::vector<unsigned char> file = ReadGolden(std::string(v.name) + ".cfy");
        // Legacy records take 512 bytes, half a current one: 256 + 5 * 512 = 2816 bytes.
        ASSERT_EQ(file.size(), 256u + kGoldenLegacyCount * 512u);
        std::vector<AccountRecord> records = Decode(file);
        for (uint32_t i = 0; i < kGoldenLegacyCount; ++i) {
            // The formula record goes through the legacy decoder too, so both sides of the
            // comparison have had the same text conversion.
            const LegacyAccountRecord legacy = GoldenLegacyRecord(i);
            AccountRecord expected = {};
            ASSERT_FALSE(DecodeLegacyRecords(&legacy, 1, TextCodec{}, &expected));
            EXPECT_TRUE(SameRecord(records[i], expected));
            // A legacy record has no web site to read, so the field must come out empty.
            EXPECT_STREQ(records[i].webSite, "");
        }
    }
}

TEST(GoldenFiles, DigestsOfEveryPasswordLengthStayTheSame) {
    std::ifstream in(std::string(COFFERLY_GOLDEN_DIR) + "/digests.txt");
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        size_t length = 0;
        std::string hex;
        fields >> length >> hex;
        // The file gives a length and a hexadecimal digest; the password itself is rebuilt from
        // the length by formula.
        EXPECT_EQ(PasswordDigest(GoldenDigestText(length).c_str()),
                  static_cast<uint32_t>(std::stoul(hex, nullptr, 16)))
            << "length " << length;
        ++checked;
    }
    // Without this count a missing or shortened digest file would pass, as the loop would check
    // little or nothing.
    EXPECT_EQ(checked, 254);
}

TEST(GoldenFiles, TheProtectedDocumentsDecodeToTheirAccountsAndTheWriterGivesTheSame) {
    // 4.0: classic records in code page 1252, still read.
    const std::vector<unsigned char> old = ReadGolden(kGoldenProtected40Name);
    ASSERT_EQ(old.size(), ProtectedDocumentSize(kGoldenProtected40Count, 0));
    const std::vector<unsigned char> oldStart(old.begin(), old.begin() + 24);
    // In order: signature, version 4.0, derivation id 1, memory, one pass, one lane. The memory
    // bytes 00 20 00 00 read as 0x2000, that is 8192 KiB or 8 MiB.
    EXPECT_EQ(oldStart,
              (std::vector<unsigned char>{0xF4, 0xDE, 0xBC, 0x0A, 4, 0, 0, 0, 1, 0, 0, 0,
                                          0x00, 0x20, 0,    0,    1, 0, 0, 0, 1, 0, 0, 0}));
    const std::vector<AccountRecord> oldRecords = OpenGoldenProtected(old, kGoldenProtected40Count);
    for (uint32_t i = 0; i < oldRecords.size(); ++i)
        EXPECT_TRUE(SameRecord(oldRecords[i], GoldenMemoryRecord(i))) << "record " << i;

    // 4.1: wide UTF-8 records, what every write makes.
    const std::vector<unsigned char> file = ReadGolden(kGoldenProtectedName);
    ASSERT_EQ(file.size(), ProtectedDocumentSize(kGoldenProtectedCount));
    const std::vector<unsigned char> start(file.begin(), file.begin() + 24);
    // The same start as 4.0 except for the minor version in the seventh byte.
    EXPECT_EQ(start, (std::vector<unsigned char>{0xF4, 0xDE, 0xBC, 0x0A, 4, 0, 1, 0, 1, 0, 0, 0,
                                                 0x00, 0x20, 0,    0,    1, 0, 0, 0, 1, 0, 0, 0}));
    ProtectedHeader header;
    ASSERT_EQ(CheckProtectedHeader(file.data(), file.size(), &header), ProtectedFault::None);
    EXPECT_EQ(header.payloadLength, 4u + 2048u * kGoldenProtectedCount);
    const std::vector<AccountRecord> records = OpenGoldenProtected(file, kGoldenProtectedCount);
    const std::vector<AccountRecord> expected = GoldenProtectedRecords();
    for (uint32_t i = 0; i < records.size(); ++i)
        EXPECT_TRUE(SameRecord(records[i], expected[i])) << "record " << i;
    ProtectedKey again;
    // A byte for byte match is possible only because GoldenRandom fixes the salt and the nonce.
    // The key is an output this test has no further use for.
    EXPECT_EQ(GoldenProtectedDocument(again), file) << "the writer changed the format";
}
