/*
 * Holds the password digest and the record cipher to known values, then compares the fast cipher
 * with the byte-by-byte reference. A digest becomes a key text, that text and two fixed keys
 * become a key stream, and enciphering subtracts the stream from the bytes while deciphering adds
 * it back. Random areas come from seeded generators, so a failure repeats with the same bytes. The
 * last test needs a child process because the cipher keeps a stream between calls, and earlier
 * tests would already have built one.
 */
#include "document/store/cipher.h"
#include "document/store/cipher_keys.h"
#include "native/document/cipher_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The same n and seed give the same bytes, so a test can make its input again to compare with. One
// generator step is spent per byte and only its low 8 bits are kept.
std::vector<unsigned char> RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

} // namespace

// Golden values: the digest is stored in every document header, so any
// change here means existing documents no longer open.
TEST(PasswordDigest, KnownTexts) {
    struct Case {
        std::string text;
        uint32_t digest;
    } cases[] = {
        {"a", 0x0005CE12u},
        {"A", 0x0003E3D2u},
        {"secret", 0x00ADF573u},
        {"Password1", 0x0177505Au},
        {"caf\xE9", 0x003D086Eu}, // the accented letter counts as negative
        {"correct horse battery staple", 0x10265A5Cu},
        {std::string(254, 'x'), 0xD7F77768u},
        {std::string(300, 'x'), 0xD7F77768u}, // only the first 254 characters count
    };
    for (const Case& c : cases) {
        // Cut to 30 characters so that the 254 and 300 character texts do not flood a failure
        // message; those two therefore print the same trace.
        SCOPED_TRACE(c.text.substr(0, 30));
        EXPECT_EQ(PasswordDigest(c.text.c_str()), c.digest);
    }
    // An empty text and a null pointer both give 0, which makes 0 a digest the cipher really
    // meets.
    EXPECT_EQ(PasswordDigest(""), 0u);
    EXPECT_EQ(PasswordDigest(nullptr), 0u);
}

TEST(PasswordDigest, CharactersAbove127CountAsNegative) {
    // One character at position 0 of a 1-character text: weightA[1] * c * weightB[0].
    auto expected = [](int c) {
        // Multiplied as signed int and only then cast, so a negative product becomes its value
        // modulo 2^32. Weights below 127 and a c of at most 255 keep the product within 127 * 127
        // * 255 = 4112895, far from overflow.
        return static_cast<uint32_t>(
            static_cast<int32_t>(static_cast<signed char>(kDigestWeightsA[1])) * c *
            static_cast<signed char>(kDigestWeightsB[0]));
    };
    // 0xE9 is 233 as an unsigned character and 233 - 256 = -23 as a signed one; only the second
    // may match.
    EXPECT_EQ(PasswordDigest("\xE9"), expected(0xE9 - 256));
    EXPECT_NE(PasswordDigest("\xE9"), expected(0xE9));
}

TEST(PasswordDigest, WeightTablesHaveTheirFormat) {
    // strlen gives the declared size only when no zero byte sits inside the table and one follows
    // directly after it.
    ASSERT_EQ(strlen(kDigestWeightsA), kDigestWeightsASize);
    ASSERT_EQ(strlen(kDigestWeightsB), kDigestWeightsBSize);
    for (const char* table : {kDigestWeightsA, kDigestWeightsB})
        for (const char* c = table; *c; ++c)
            EXPECT_TRUE(*c > ' ' && *c < 127) << "weight " << int(*c);
    // The reference steps each index over the key and its terminating zero, so the lengths 116 and
    // 120 give the periods 117 and 121.
    ASSERT_EQ(strlen(reinterpret_cast<const char*>(kCipherKeyA)), kCipherKeyALength);
    ASSERT_EQ(strlen(reinterpret_cast<const char*>(kCipherKeyB)), kCipherKeyBLength);
    EXPECT_EQ(memchr(kCipherKeyA, ' ', kCipherKeyALength), nullptr);
    EXPECT_EQ(std::count(kCipherKeyB, kCipherKeyB + kCipherKeyBLength, ' '), 1);
}

// Three characters per byte: 4 bytes fill 12 of the 16 in out, and the terminating zero is the
// 13th. A count of 0 still gives a terminated, empty text.
TEST(FormatHexBytes, TwoUpperCaseDigitsAndABlankPerByte) {
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F, 0x0C};
    char out[16];
    EXPECT_STREQ(FormatHexBytes(bytes, 4, out), "00 AB 7F 0C ");
    EXPECT_STREQ(FormatHexBytes(bytes, 0, out), "");
}

// The digest's bytes are written lowest first, 11 characters with no blank at the end. Each of
// these then adds its own character code as two digits and a blank, '7' as 37 and '9' as 39, so
// the whole is 11 + 11 * 3 = 44 long.
TEST(RecordCipher, DigestKeyTextIsHexPairsThenTheirCodes) {
    char text[kDigestKeyTextLength + 1];
    BuildDigestKeyText(0x12345678, text); // ORed with the mask: 0x52345E79
    EXPECT_STREQ(text, "79 5E 34 52"
                       "37 39 20 35 45 20 33 34 20 35 32 ");
    EXPECT_EQ(strlen(text), kDigestKeyTextLength);
}

TEST(RecordCipher, KnownKeyStream) {
    unsigned char area[16] = {};
    // Deciphering adds the key, so an area of zeros comes out as the key stream itself.
    RecordCipher(area, sizeof area, 0x12345678, CipherDirection::Decipher);
    const unsigned char expected[16] = {0x7F, 0x7F, 0x77, 0x7F, 0x7F, 0xFF, 0xFF, 0x7E,
                                        0xF3, 0xFF, 0x77, 0xBB, 0x77, 0xFF, 0xF7, 0x7F};
    EXPECT_EQ(memcmp(area, expected, sizeof area), 0);
}

TEST(RecordCipher, MatchesTheByteByByteAlgorithmOverLongAreas) {
    // Lengths around the key stream's whole period (lcm of 117, 121, 45) and
    // a full document's record area.
    const size_t period = 70785;
    // After 117 * 121 = 14157 bytes the two fixed keys line up again but the 45-step digest key
    // does not, as 14157 leaves 27 over. 3 * period + 17 = 212372 stops shortly after a third full
    // wrap.
    for (size_t length : {size_t(1), size_t(45), size_t(117 * 121), period - 1, period, period + 1,
                          3 * period + 17, size_t(1024 * 1024)}) {
        for (uint32_t digest : {0u, 0x12345678u, 0xFFFFFFFFu, 0x0005CE12u}) {
            SCOPED_TRACE(testing::Message() << "length " << length << " digest " << digest);
            auto fast = RandomBytes(length, static_cast<unsigned>(length ^ digest));
            auto slow = fast;
            RecordCipher(fast.data(), length, digest, CipherDirection::Encipher);
            ReferenceRecordCipher(slow.data(), length, digest, CipherDirection::Encipher);
            ASSERT_EQ(fast, slow);
            // Both areas are equal at this point, so a difference found below comes from the
            // decipher direction alone.
            RecordCipher(fast.data(), length, digest, CipherDirection::Decipher);
            ReferenceRecordCipher(slow.data(), length, digest, CipherDirection::Decipher);
            ASSERT_EQ(fast, slow);
        }
    }
}

TEST(RecordCipher, TheCopyingFormGivesTheSameBytesAndLeavesItsSourceAlone) {
    const size_t period = 70785;
    for (size_t length : {size_t(0), size_t(1), period - 1, period + 1, size_t(1024 * 1024)}) {
        for (CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
            SCOPED_TRACE(testing::Message() << "length " << length);
            const auto source = RandomBytes(length, static_cast<unsigned>(length + 3));
            auto inPlace = source;
            RecordCipher(inPlace.data(), length, 0x0005CE12u, direction);
            // One byte longer than the cipher may write, with 0xEE as the marker that shows a
            // write past the end.
            std::vector<unsigned char> copied(length + 1, 0xEE);
            EXPECT_EQ(
                RecordCipherCopy(source.data(), copied.data(), length, 0x0005CE12u, direction), 1);
            EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.end(), copied.begin()));
            EXPECT_EQ(copied[length], 0xEE) << "nothing written past the end";
            EXPECT_EQ(source, RandomBytes(length, static_cast<unsigned>(length + 3)));
        }
    }
}

TEST(RecordCipher, EncipherThenDecipherRestoresEveryByte) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        uint32_t digest = random();
        // Rounds 0 and 1 take the lengths 0 and 1, which a draw from 0 to 199999 would hardly ever
        // reach.
        size_t length = round < 2 ? round : random() % 200000;
        auto original = RandomBytes(length, round);
        auto data = original;
        RecordCipher(data.data(), length, digest, CipherDirection::Encipher);
        // An empty area stays equal to its original, so a change is asked for only above 64 bytes.
        if (length > 64) {
            EXPECT_NE(data, original);
        }
        RecordCipher(data.data(), length, digest, CipherDirection::Decipher);
        ASSERT_EQ(data, original) << "digest " << digest << " length " << length;
    }
}

TEST(RecordCipher, LengthZeroChangesNothing) {
    unsigned char byte = 0x5A;
    EXPECT_EQ(RecordCipher(&byte, 0, 1234, CipherDirection::Encipher), 1);
    EXPECT_EQ(byte, 0x5A);
}

// An area must be deciphered with the call boundaries it was enciphered with: the position in the
// stream counts from the start of a call, not from the start of the document.
TEST(RecordCipher, RestartsTheKeyStreamOnEveryCall) {
    const auto original = RandomBytes(3000, 1);
    auto inTwoCalls = original;
    RecordCipher(inTwoCalls.data(), 1000, 99, CipherDirection::Encipher);
    RecordCipher(inTwoCalls.data() + 1000, 2000, 99, CipherDirection::Encipher);
    auto inOneCall = original;
    RecordCipher(inOneCall.data(), 3000, 99, CipherDirection::Encipher);
    std::vector<unsigned char> secondAlone(original.begin() + 1000, original.end());
    RecordCipher(secondAlone.data(), secondAlone.size(), 99, CipherDirection::Encipher);

    EXPECT_TRUE(std::equal(secondAlone.begin(), secondAlone.end(), inTwoCalls.begin() + 1000));
    // Byte 1000 met stream position 1000 in the single call but position 0 in the second of the
    // two calls.
    EXPECT_FALSE(std::equal(inOneCall.begin() + 1000, inOneCall.end(), inTwoCalls.begin() + 1000));
}

TEST(RecordCipher, BitsOfTheMaskDoNotChangeTheKeyStream) {
    auto a = RandomBytes(5000, 3);
    auto b = a;
    uint32_t digest = 0x00ADF573u & ~kDigestKeyMask;
    RecordCipher(a.data(), a.size(), digest, CipherDirection::Encipher);
    RecordCipher(b.data(), b.size(), digest | kDigestKeyMask, CipherDirection::Encipher);
    EXPECT_EQ(a, b);
    auto c = RandomBytes(5000, 3);
    // 0x2 lies outside the mask: 0x78 ORed with the mask's low byte gives 0x79, where that bit is
    // still clear. Changing it must therefore change the stream.
    RecordCipher(c.data(), c.size(), digest ^ 0x2, CipherDirection::Encipher);
    EXPECT_NE(a, c);
}

// In a process of its own, so that its stream is the first one built: the
// kept stream must be made even when the first digest is 0 (an empty text).
void EncipherWithDigestZeroAndExit() {
    unsigned char fast[64] = {};
    unsigned char slow[64] = {};
    RecordCipher(fast, sizeof fast, 0, CipherDirection::Encipher);
    ReferenceRecordCipher(slow, sizeof slow, 0, CipherDirection::Encipher);
    // The parent sees only the exit status, so the comparison is reported as 0 for equal and 1 for
    // different.
    exit(memcmp(fast, slow, sizeof fast) == 0 ? 0 : 1);
}

TEST(RecordCipherDeathTest, TheFirstStreamOfAProcessIsBuiltAlsoForDigestZero) {
    // This style starts the test program afresh for the child, so it does not inherit a stream
    // built by an earlier test, as a plain fork would.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EncipherWithDigestZeroAndExit(), testing::ExitedWithCode(0), "");
}
