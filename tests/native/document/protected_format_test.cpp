// The protected reader refuses every file it cannot vouch for, before any
// key work when the header alone shows it, and never hands back a byte of
// records that failed the tag.
#include "document/store/crypto_library.h"
#include "document/store/protected_format.h"
#include "native/document/golden_accounts.h"

#include <gtest/gtest.h>

#include <gcrypt.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Tests the protected format from the header check through key derivation to sealing and opening.
// The fixture derives one key and one golden document for its whole suite; its tests alter copies
// of the document or seal new ones, and pass them to Open, which also checks what a refusal leaves
// behind. The other tests cover the header's bounds and byte layout, and what happens to keys and
// output when a step fails. Two checks run in child processes, because they depend on or change
// the state of the crypto library for the whole process.
constexpr unsigned char kSentinel = 0xA5;

// The key and the document are shared by the tests of this suite, which saves a memory-hard
// derivation for each. Tests must leave both as they are and work on copies.
class ProtectedDocument : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        key_ = new ProtectedKey;
        // The call fills the key as well as returning the document. On failure it returns no
        // bytes, which the size assertion in the first test would show.
        document_ = new std::vector<unsigned char>(GoldenProtectedDocument(*key_));
    }
    static void TearDownTestSuite() {
        delete key_;
        delete document_;
    }

    // Opens `bytes` into records that start as a sentinel, and checks that
    // a refusal leaves nothing of the document in them.
    ProtectedFault Open(const std::vector<unsigned char>& bytes, const ProtectedKey& key) {
        // Room for the largest number of records a header may claim, so that a refusal cannot come
        // from a buffer that is too small.
        std::vector<unsigned char> area(size_t{kMaxRecords} * kWideRecordSize, kSentinel);
        // Starts at a value that is neither zero nor the golden count, so a zero after a refusal
        // shows that the reader set it.
        uint32_t count = 99;
        ProtectedHeader header;
        const ProtectedFault fault =
            OpenProtected(bytes.data(), bytes.size(), key, area.data(), area.size(), count, header);
        if (fault != ProtectedFault::None) {
            EXPECT_EQ(count, 0u);
            // A refused call may leave the area untouched or wipe it, so both the sentinel and
            // zero are accepted. The span covers the records of the golden document.
            for (size_t i = 0; i < kGoldenProtectedCount * kWideRecordSize; ++i)
                if (area[i] != kSentinel && area[i] != 0) {
                    ADD_FAILURE() << "byte " << i << " of the records was left";
                    // One report for each call is enough; otherwise a leak would give thousands.
                    break;
                }
            return fault;
        }
        // Set only after a successful open; after a refusal the records of an earlier call are
        // still here.
        records_.assign(count, AccountRecord{});
        EXPECT_FALSE(
            DecodeProtectedRecords(header, area.data(), count, TextCodec{}, records_.data()));
        return fault;
    }

    static ProtectedKey* key_;
    static std::vector<unsigned char>* document_;
    std::vector<AccountRecord> records_;
};

ProtectedKey* ProtectedDocument::key_ = nullptr;
std::vector<unsigned char>* ProtectedDocument::document_ = nullptr;

// A cleared key: not valid, and nothing left of its bytes, salt or parameters.
void ExpectCleared(const ProtectedKey& key) {
    EXPECT_FALSE(key.Valid());
    // Compares the whole key, not only the valid flag, so a key that was merely marked invalid
    // would fail.
    EXPECT_EQ(std::vector<unsigned char>(key.Bytes(), key.Bytes() + kProtectedKeySize),
              std::vector<unsigned char>(kProtectedKeySize, 0));
    EXPECT_EQ(std::vector<unsigned char>(key.salt, key.salt + kProtectedSaltSize),
              std::vector<unsigned char>(kProtectedSaltSize, 0));
    EXPECT_EQ(key.parameters.memoryKiB, 0u);
    EXPECT_EQ(key.parameters.iterations, 0u);
    EXPECT_EQ(key.parameters.parallelism, 0u);
}

// The pointer leads into the string passed in, so that string must outlive its use; a temporary
// would not do beyond the full expression.
const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Reports failure and writes nothing, so whatever the output held before the call is still there
// afterwards.
bool FailingRandom(void*, unsigned char*, size_t) {
    return false;
}

TEST_F(ProtectedDocument, EverySingleByteChangeIsRefused) {
    ASSERT_EQ(document_->size(), ProtectedDocumentSize(kGoldenProtectedCount));
    size_t headerFaults = 0;
    for (size_t at = 0; at < document_->size(); ++at) {
        // Flips the lowest bit, the highest bit and then all bits. The low byte of the pass count,
        // 1, becomes 0, 129 and 254, each outside 1 to 64.
        for (unsigned char change : {0x01, 0x80, 0xFF}) {
            std::vector<unsigned char> bytes = *document_;
            // XOR with a value other than zero changes the byte in each case, so no round tests
            // the document as it was.
            bytes[at] ^= change;
            const ProtectedFault fault = Open(bytes, *key_);
            ASSERT_NE(fault, ProtectedFault::None) << "byte " << at << " ^ " << int{change};
            // Failed is the answer to an unusable key, as a later test shows. A changed file must
            // be reported as a fault of the file.
            ASSERT_NE(fault, ProtectedFault::Failed) << "byte " << at;
            // Some header changes stay within bounds: a memory of 8192 KiB becomes 8193. Those
            // still have to be refused, and they can be because the tag covers the header too.
            if (fault != ProtectedFault::TagMismatch)
                ++headerFaults;
        }
    }
    // The header's checked fields are refused before any deciphering.
    EXPECT_GT(headerFaults, 0u);
}

TEST_F(ProtectedDocument, EveryTruncationAndAnExtraByteAreRefused) {
    // Goes from no bytes at all to one byte less than the document. The payload length in the
    // header allows exactly one file size, so each of these is refused by length, before the tag
    // matters.
    for (size_t size = 0; size < document_->size(); ++size) {
        std::vector<unsigned char> bytes(document_->begin(), document_->begin() + size);
        const ProtectedFault fault = Open(bytes, *key_);
        EXPECT_TRUE(fault == ProtectedFault::TooShort || fault == ProtectedFault::WrongFileLength)
            << "size " << size << ": " << static_cast<int>(fault);
    }
    std::vector<unsigned char> longer = *document_;
    longer.push_back(0);
    EXPECT_EQ(Open(longer, *key_), ProtectedFault::WrongFileLength);
}

TEST_F(ProtectedDocument, AWrongPasswordFailsTheTag) {
    const std::string wrong = "Golden Key 2";
    ProtectedKey key;
    // Uses the document's own salt and parameters, so that the password is the only difference.
    ASSERT_EQ(DeriveProtectedKey(Bytes(wrong), wrong.size(), key_->parameters, key_->salt, key),
              KeyResult::Ok);
    // The same fault as for altered records: the tag cannot tell a wrong password from a changed
    // file.
    EXPECT_EQ(Open(*document_, key), ProtectedFault::TagMismatch);
}

TEST_F(ProtectedDocument, SavesWithTheKeptKeyDrawANewNonceAndOpenAgain) {
    std::vector<AccountRecord> records = {GoldenMemoryRecord(7), GoldenMemoryRecord(8)};
    // A text longer than its 4.1 field is cut between two characters: the
    // last "я" (two bytes) would straddle the end.
    std::memset(records[1].password, 'p', 254);
    // These two bytes take positions 254 and 255, while the field has room for 255 bytes of text.
    // Keeping the first alone would leave broken UTF-8, so both must go and 254 letters remain.
    std::memcpy(records[1].password + 254, "\xD1\x8F", 2);
    GoldenRandom random;
    // A start far from the golden document's own bytes. At twelve bytes a nonce, the first save
    // draws 200 to 211 and the second 212 to 223.
    random.next = 200;
    std::vector<unsigned char> first(ProtectedDocumentSize(2)), second(first.size());
    ASSERT_TRUE(SealProtected(*key_, records.data(), 2, GoldenRandomBytes, &random, first.data(),
                              first.size()));
    // The same source carries on from the first save. Both saves use one key, and AES-GCM loses
    // its protection if a nonce is repeated under the same key.
    ASSERT_TRUE(SealProtected(*key_, records.data(), 2, GoldenRandomBytes, &random, second.data(),
                              second.size()));
    ProtectedHeader a = DecodeProtectedHeader(first.data()),
                    b = DecodeProtectedHeader(second.data());
    EXPECT_NE(std::memcmp(a.nonce, b.nonce, sizeof a.nonce), 0);
    // The salt belongs to the key: a reader derives the key again from the password and this salt,
    // so a fresh salt without a fresh key would make the file unreadable.
    EXPECT_EQ(std::memcmp(a.salt, key_->salt, sizeof a.salt), 0) << "the salt stays with the key";

    ASSERT_EQ(Open(second, *key_), ProtectedFault::None);
    EXPECT_STREQ(records_[0].accountName, records[0].accountName);
    EXPECT_EQ(std::string(records_[1].password), std::string(254, 'p'));

    // One record, and none at all (the count alone is sealed).
    std::vector<unsigned char> one(ProtectedDocumentSize(1));
    ASSERT_TRUE(SealProtected(*key_, records.data(), 1, GoldenRandomBytes, &random, one.data(),
                              one.size()));
    ASSERT_EQ(Open(one, *key_), ProtectedFault::None);
    // Compares the whole record and not only its texts, so bytes behind a terminator count as
    // well.
    EXPECT_EQ(std::memcmp(&records_[0], &records[0], sizeof records[0]), 0)
        << "every byte of a record in memory comes back";

    std::vector<unsigned char> empty(ProtectedDocumentSize(0));
    // With a count of zero the record pointer may be null.
    ASSERT_TRUE(
        SealProtected(*key_, nullptr, 0, GoldenRandomBytes, &random, empty.data(), empty.size()));
    EXPECT_EQ(Open(empty, *key_), ProtectedFault::None);
}

TEST_F(ProtectedDocument, AnAuthenticCountThatDisagreesIsRefused) {
    // Sealed by hand: one record behind a count of two.
    std::vector<unsigned char> bytes = *document_;
    // Keeps the salt, nonce and parameters of the golden document, so that its key still fits.
    ProtectedHeader header = DecodeProtectedHeader(bytes.data());
    header.payloadLength = 4 + kWideRecordSize;
    bytes.resize(ProtectedDocumentSize(1));
    // The header must be final before the cipher starts, because its bytes are authenticated along
    // with the payload. A later change would fail the tag and hide the fault this test is after.
    EncodeProtectedHeader(header, bytes.data());
    unsigned char* payload = bytes.data() + kProtectedHeaderSize;
    unsigned char record[kWideRecordSize] = {'A'};
    // The record count in little-endian order, as the payload begins with it.
    const unsigned char count[4] = {2, 0, 0, 0};
    AesGcm gcm;
    ASSERT_TRUE(gcm.Start(key_->Bytes(), header.nonce, bytes.data(), kProtectedHeaderSize));
    // The last argument marks the final piece: false here, as the record follows, and true in the
    // next call.
    ASSERT_TRUE(gcm.Encrypt(count, payload, 4, false));
    ASSERT_TRUE(gcm.Encrypt(record, payload + 4, sizeof record, true));
    // The tag stands directly behind the payload.
    ASSERT_TRUE(gcm.Tag(payload + header.payloadLength));
    // The tag is correct, so only the comparison of the sealed count, two, with the one record
    // that the length allows can refuse this.
    EXPECT_EQ(Open(bytes, *key_), ProtectedFault::RecordCountMismatch);
}

// Each field the header check reads, at and just past its bounds.
TEST(ProtectedHeaderCheck, RefusesWhatItDoesNotKnowBeforeAnyKeyWork) {
    // Each case changes a valid 4.0 header through a function pointer, which works because the
    // lambdas capture nothing.
    struct Case {
        const char* name;
        void (*change)(ProtectedHeader&);
        ProtectedFault fault;
    };
    // The payload is four bytes of count plus whole records. 4 + 3 * 1024 would be three records
    // in 4.0, but is one and a half in 4.1. The largest 32-bit length is here because adding the
    // header size to it in 32 bits would wrap round to a small number.
    const Case cases[] = {
        {"signature", [](ProtectedHeader& h) { h.signature = kDocumentSignature; },
         ProtectedFault::NotProtected},
        {"major", [](ProtectedHeader& h) { h.majorVersion = 5; }, ProtectedFault::UnknownVersion},
        {"minor", [](ProtectedHeader& h) { h.minorVersion = 2; }, ProtectedFault::UnknownVersion},
        // 4.1 counts its records in 2048 bytes.
        {"4.1 payload odd",
         [](ProtectedHeader& h) { h.minorVersion = 1, h.payloadLength = 4 + 3 * 1024; },
         ProtectedFault::BadPayloadLength},
        {"4.1 payload too many",
         [](ProtectedHeader& h) { h.minorVersion = 1, h.payloadLength = 4 + 2048 * 1025; },
         ProtectedFault::BadPayloadLength},
        {"kdf", [](ProtectedHeader& h) { h.kdfId = 2; }, ProtectedFault::UnknownKdf},
        {"cipher", [](ProtectedHeader& h) { h.cipherId = 0; }, ProtectedFault::UnknownCipher},
        {"memory low", [](ProtectedHeader& h) { h.kdfMemoryKiB = 8191; },
         ProtectedFault::ParametersOutOfBounds},
        {"memory high", [](ProtectedHeader& h) { h.kdfMemoryKiB = 1024 * 1024 + 1; },
         ProtectedFault::ParametersOutOfBounds},
        {"iterations low", [](ProtectedHeader& h) { h.kdfIterations = 0; },
         ProtectedFault::ParametersOutOfBounds},
        {"iterations high", [](ProtectedHeader& h) { h.kdfIterations = 65; },
         ProtectedFault::ParametersOutOfBounds},
        {"parallelism low", [](ProtectedHeader& h) { h.kdfParallelism = 0; },
         ProtectedFault::ParametersOutOfBounds},
        {"parallelism high", [](ProtectedHeader& h) { h.kdfParallelism = 17; },
         ProtectedFault::ParametersOutOfBounds},
        {"payload short", [](ProtectedHeader& h) { h.payloadLength = 3; },
         ProtectedFault::BadPayloadLength},
        {"payload odd", [](ProtectedHeader& h) { h.payloadLength = 4 + 1023; },
         ProtectedFault::BadPayloadLength},
        {"payload too many", [](ProtectedHeader& h) { h.payloadLength = 4 + 1024 * 1025; },
         ProtectedFault::BadPayloadLength},
        {"payload wraps", [](ProtectedHeader& h) { h.payloadLength = 0xFFFFFFFFu; },
         ProtectedFault::BadPayloadLength},
        {"upper bounds",
         [](ProtectedHeader& h) {
             // The highest accepted value of each parameter at once, which shows that the bounds
             // are inclusive; the unchanged header does the same for the lowest.
             h.kdfMemoryKiB = 1024 * 1024, h.kdfIterations = 64, h.kdfParallelism = 16;
         },
         ProtectedFault::None},
        {"lower bounds", [](ProtectedHeader&) {}, ProtectedFault::None},
    };
    for (const Case& c : cases) {
        // The minor version stays zero, so the base header is a 4.0 one with 1024-byte records,
        // two of them.
        ProtectedHeader header = {};
        header.signature = kProtectedSignature;
        header.majorVersion = 4;
        header.kdfId = 1;
        header.kdfMemoryKiB = 8192;
        header.kdfIterations = 1;
        header.kdfParallelism = 1;
        header.cipherId = 1;
        header.payloadLength = 4 + 2 * 1024;
        c.change(header);
        // Sized for the unchanged header: only the changed field is wrong.
        std::vector<unsigned char> bytes(ProtectedDocumentSize(2, kProtectedClassicMinorVersion));
        EncodeProtectedHeader(header, bytes.data());
        EXPECT_EQ(CheckProtectedHeader(bytes.data(), bytes.size()), c.fault) << c.name;
    }
    // Four bytes are enough to tell another file; a whole header alone is
    // judged by its fields, not as too short.
    const std::vector<unsigned char> other(4, 0);
    // These bytes are not the protected signature, so the file is judged foreign; a golden
    // document cut to four bytes is reported by its length instead.
    EXPECT_EQ(CheckProtectedHeader(other.data(), other.size()), ProtectedFault::NotProtected);
    ProtectedHeader header = {};
    header.signature = kProtectedSignature;
    header.majorVersion = 5;
    // There is no payload behind this header, so the file is also too short for a document. The
    // unknown version must be reported first.
    std::vector<unsigned char> bare(kProtectedHeaderSize);
    EncodeProtectedHeader(header, bare.data());
    EXPECT_EQ(CheckProtectedHeader(bare.data(), bare.size()), ProtectedFault::UnknownVersion);
}

TEST(ProtectedHeaderCheck, EncodesEveryFieldLittleEndianAtItsOffset) {
    ProtectedHeader header = {};
    // Apart from the signature, the values count upwards byte by byte across the fields, so a
    // swapped byte or a misplaced field shows in the comparison.
    header.signature = 0x0ABCDEF4u;
    header.majorVersion = 0x0102;
    header.minorVersion = 0x0304;
    header.kdfId = 0x05060708u;
    header.kdfMemoryKiB = 0x090A0B0Cu;
    header.kdfIterations = 0x0D0E0F10u;
    header.kdfParallelism = 0x11121314u;
    std::memset(header.salt, 0x15, sizeof header.salt);
    header.cipherId = 0x16171819u;
    std::memset(header.nonce, 0x1A, sizeof header.nonce);
    header.payloadLength = 0x1B1C1D1Eu;
    std::memset(header.reserved, 0x1F, sizeof header.reserved);
    unsigned char bytes[kProtectedHeaderSize];
    EncodeProtectedHeader(header, bytes);
    std::vector<unsigned char> expected = {0xF4, 0xDE, 0xBC, 0x0A, 0x02, 0x01, 0x04, 0x03,
                                           0x08, 0x07, 0x06, 0x05, 0x0C, 0x0B, 0x0A, 0x09,
                                           0x10, 0x0F, 0x0E, 0x0D, 0x14, 0x13, 0x12, 0x11};
    // The offsets follow from the sizes: salt at 24, cipher id at 56, nonce at 60, payload length
    // at 72 and reserved bytes at 76, which ends the header at 96.
    expected.insert(expected.end(), 32, 0x15);
    expected.insert(expected.end(), {0x19, 0x18, 0x17, 0x16});
    expected.insert(expected.end(), 12, 0x1A);
    expected.insert(expected.end(), {0x1E, 0x1D, 0x1C, 0x1B});
    expected.insert(expected.end(), 20, 0x1F);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof bytes), expected);
    const ProtectedHeader back = DecodeProtectedHeader(bytes);
    // Compares the structures as raw memory, so a field that was not decoded would show, reserved
    // bytes included.
    EXPECT_EQ(std::memcmp(&back, &header, sizeof header), 0);
}

TEST(ProtectedKeys, SaltFromTheSourceAndRefusalsWithoutAKey) {
    const std::string password = "pw";
    ProtectedKey key;
    EXPECT_EQ(DeriveNewProtectedKey(Bytes(password), password.size(), kMinKdfParameters,
                                    FailingRandom, nullptr, key),
              KeyResult::RandomFailed);
    EXPECT_FALSE(key.Valid());
    KdfParameters tooLarge = kMaxKdfParameters;
    // One KiB above the limit, so the refusal comes from the bounds and not from a lack of memory.
    tooLarge.memoryKiB += 1;
    unsigned char salt[kProtectedSaltSize] = {};
    EXPECT_EQ(DeriveProtectedKey(Bytes(password), password.size(), tooLarge, salt, key),
              KeyResult::Failed);

    // No key, no write: nothing is sealed under a key of zeros.
    std::vector<unsigned char> out(ProtectedDocumentSize(0));
    GoldenRandom random;
    EXPECT_FALSE(
        SealProtected(key, nullptr, 0, GoldenRandomBytes, &random, out.data(), out.size()));
    // Nor is anything opened with one.
    const ProtectedKey none;
    std::vector<unsigned char> records(kGoldenProtectedCount * kWideRecordSize);
    uint32_t count = 0;
    ProtectedHeader header;
    const std::vector<unsigned char> document = GoldenProtectedDocument(key);
    // The document is intact and the buffer large enough, so the missing key is the only reason to
    // refuse; the answer is Failed and not a tag mismatch.
    EXPECT_EQ(OpenProtected(document.data(), document.size(), none, records.data(), records.size(),
                            count, header),
              ProtectedFault::Failed);

    GoldenRandom saltSource;
    saltSource.next = 50;
    ASSERT_EQ(DeriveNewProtectedKey(Bytes(password), password.size(), kMinKdfParameters,
                                    GoldenRandomBytes, &saltSource, key),
              KeyResult::Ok);
    // The source counts up from 50, so the 32 salt bytes run from 50 to 81. That ties the salt to
    // the given source, in order and without a gap.
    EXPECT_EQ(key.salt[0], 50);
    EXPECT_EQ(key.salt[31], 81);
    // The key is valid from here on, so each refusal has another cause: no nonce, a buffer one
    // byte short, and too many records.
    EXPECT_FALSE(SealProtected(key, nullptr, 0, FailingRandom, nullptr, out.data(), out.size()));
    EXPECT_FALSE(
        SealProtected(key, nullptr, 0, GoldenRandomBytes, &random, out.data(), out.size() - 1));
    // The record pointer is null although the count is not zero, so the refusal has to come before
    // a record is read.
    EXPECT_FALSE(SealProtected(key, nullptr, kMaxRecords + 1, GoldenRandomBytes, &random,
                               out.data(), out.size()));

    key.Clear();
    ExpectCleared(key);
}

// A caller may pass in a key that is already in use. If a refusal left it there, later work could
// go on under a key that does not belong to the new password or salt.
TEST(ProtectedKeys, EveryRefusalClearsTheKeyItWasGiven) {
    const std::string password = "pw";
    ProtectedKey known;
    GoldenRandom saltSource;
    ASSERT_EQ(DeriveNewProtectedKey(Bytes(password), password.size(), kMinKdfParameters,
                                    GoldenRandomBytes, &saltSource, known),
              KeyResult::Ok);
    KdfParameters tooLarge = kMaxKdfParameters;
    tooLarge.memoryKiB += 1;
    const ProtectedKey none;
    // Each function makes one call that must be refused and returns true when it was refused in
    // the expected way.
    const std::function<bool(ProtectedKey&)> refusals[] = {
        [&](ProtectedKey& key) {
            return DeriveNewProtectedKey(Bytes(password), password.size(), kMinKdfParameters,
                                         FailingRandom, nullptr, key) == KeyResult::RandomFailed;
        },
        [&](ProtectedKey& key) {
            return DeriveProtectedKey(Bytes(password), password.size(), tooLarge, known.salt,
                                      key) == KeyResult::Failed;
        },
        [&](ProtectedKey& key) { return !CopyProtectedKey(none, key); },
    };
    for (size_t i = 0; i < std::size(refusals); ++i) {
        SCOPED_TRACE(i);
        ProtectedKey key;
        // Starts each round from a valid key. With an empty one the final check would pass even if
        // the refusal cleared nothing.
        ASSERT_TRUE(CopyProtectedKey(known, key));
        ASSERT_TRUE(refusals[i](key));
        ExpectCleared(key);
    }
}

TEST(ProtectedSeal, ASourceThatFailsLeavesNothingOfTheRecords) {
    ProtectedKey key;
    // Called for the key it fills; the document itself is not used here.
    const std::vector<unsigned char> document = GoldenProtectedDocument(key);
    const AccountRecord records[2] = {GoldenMemoryRecord(1), GoldenMemoryRecord(2)};
    std::vector<unsigned char> out(ProtectedDocumentSize(2), kSentinel);
    EXPECT_FALSE(SealProtected(key, records, 2, FailingRandom, nullptr, out.data(), out.size()));
    // Not a byte of the output has changed, so the nonce must be drawn before anything is written
    // to it.
    EXPECT_EQ(out, std::vector<unsigned char>(out.size(), kSentinel));
}

} // namespace

namespace {

// In a process of its own, which sees the library as the program finds it
// at start-up; the exit code names the check that failed.
void CheckTheLibraryIsSetUpByTheFirstKeyWork() {
    // Exit code 1 means that the library was ready before any work, in which case the later steps
    // would prove nothing.
    if (CryptoLibraryReady())
        exit(1);
    std::vector<unsigned char> bytes(ProtectedDocumentSize(0));
    // The result is ignored; what matters is whether the call sets up the library.
    CheckProtectedHeader(bytes.data(), bytes.size());
    ProtectedKey key;
    if (CryptoLibraryReady())
        exit(2); // the header check or a key page set it up
    const unsigned char salt[kProtectedSaltSize] = {};
    // Any bytes serve as a password here, so the first four of the salt are used.
    if (DeriveProtectedKey(salt, 4, kMinKdfParameters, salt, key) != KeyResult::Ok)
        exit(3);
    exit(CryptoLibraryReady() ? 0 : 4);
}

// In a process of its own, where AES can be turned off: a seal that cannot
// start its cipher leaves nothing of the records in the file's bytes.
void SealWithAesDisabled() {
    ProtectedKey key;
    // Must come before AES is turned off, because making the golden document seals records itself.
    const std::vector<unsigned char> document = GoldenProtectedDocument(key);
    int aes = GCRY_CIPHER_AES256;
    // Turning an algorithm off holds for the rest of the process and would break other tests,
    // hence the child process. A result other than zero is an error.
    if (gcry_cipher_ctl(nullptr, GCRYCTL_DISABLE_ALGO, &aes, sizeof aes))
        exit(1);
    const AccountRecord records[2] = {GoldenMemoryRecord(1), GoldenMemoryRecord(2)};
    std::vector<unsigned char> out(ProtectedDocumentSize(2), kSentinel);
    GoldenRandom random;
    if (SealProtected(key, records, 2, GoldenRandomBytes, &random, out.data(), out.size()))
        exit(2);
    // Zeros are expected here, unlike the untouched sentinel after a failed random source: by this
    // point the output has been written to and has to be wiped.
    exit(out == std::vector<unsigned char>(out.size(), 0) ? 0 : 3);
}

TEST(ProtectedSealDeathTest, ACipherThatCannotStartLeavesNothingOfTheRecords) {
    // In this style the child starts the test program afresh instead of continuing a copy of the
    // parent, so it does not inherit a library that earlier tests have set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SealWithAesDisabled(), testing::ExitedWithCode(0), "");
}

TEST(ProtectedLibraryDeathTest, IsSetUpByTheFirstKeyWorkAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 0 is the only pass; the others name the step that failed. The empty pattern accepts any
    // error output.
    EXPECT_EXIT(CheckTheLibraryIsSetUpByTheFirstKeyWork(), testing::ExitedWithCode(0), "");
}

} // namespace
