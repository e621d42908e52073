#include "accounts/random_password.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands out the bytes given, then fails; notes the size of every request
// and where the bytes went.
struct FixedBytes {
    explicit FixedBytes(std::vector<unsigned char> given) : bytes(std::move(given)) {}
    std::vector<unsigned char> bytes;
    size_t next = 0;
    std::vector<size_t> asked;
    const unsigned char* place = nullptr;
    size_t largest = 0;
};

bool FromFixed(void* context, unsigned char* out, size_t count) {
    FixedBytes& source = *static_cast<FixedBytes*>(context);
    source.asked.push_back(count);
    source.place = out;
    source.largest = count > source.largest ? count : source.largest;
    for (size_t i = 0; i < count; ++i) {
        if (source.next >= source.bytes.size())
            return false;
        out[i] = source.bytes[source.next++];
    }
    return true;
}

bool FromMersenne(void* context, unsigned char* out, size_t count) {
    auto& engine = *static_cast<std::mt19937*>(context);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(engine() >> 24);
    return true;
}

constexpr size_t kLookBackMost = 256;

// Generates, and then copies what is left where the source wrote its bytes
// (the generator's own stack) before any call can reuse that stack: so no
// call here, not even an inline one at -O0. Not instrumented, because with
// a fake stack for use-after-return that place is marked dead, though its
// bytes are still as the generator left them.
__attribute__((noinline, no_sanitize_address)) bool GenerateAndLookBack(size_t length,
                                                                        FixedBytes& source,
                                                                        char* out, size_t outSize,
                                                                        unsigned char* left) {
    const bool made = GenerateRandomPassword(length, FromFixed, &source, out, outSize);
    const volatile unsigned char* place = source.place;
    for (size_t i = 0; i < source.largest && i < kLookBackMost; ++i)
        left[i] = place[i];
    return made;
}

} // namespace

TEST(RandomPassword, EachByteBelow248PicksItsCharacterModulo62) {
    // The source is asked for a few bytes more than needed; the spare ones
    // are not used.
    FixedBytes source{{0, 1, 50, 51, 52, 61, 62, 247, 9, 9, 9, 9}};
    char out[16];
    ASSERT_TRUE(GenerateRandomPassword(8, FromFixed, &source, out, sizeof out));
    EXPECT_STREQ(out, "AaZz10A0");
}

TEST(RandomPassword, BytesOf248AndAboveAreRejected) {
    FixedBytes source{{248, 255, 250, 3, 249, 4, 0, 0, 0, 0, 0, 0}};
    char out[8];
    ASSERT_TRUE(GenerateRandomPassword(2, FromFixed, &source, out, sizeof out));
    EXPECT_STREQ(out, "bC");

    // All rejected: more bytes are drawn until the password is complete,
    // and a source that gives up leaves no partial password behind.
    FixedBytes rejecting{std::vector<unsigned char>(100, 252)};
    memset(out, 'x', sizeof out);
    EXPECT_FALSE(GenerateRandomPassword(4, FromFixed, &rejecting, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_EQ(rejecting.next, 100u);
}

TEST(RandomPassword, OnlyBytesTheSourceGaveAreUsed) {
    // Rejected bytes make a later round ask for fewer bytes than an earlier
    // one, so the batch still holds a usable byte of that earlier round just
    // past what the source wrote this time.
    FixedBytes source{{255, 255, 255, 255, 255, 255, 255, 0, //
                       255, 255, 255, 255, 255, 255, 255,    //
                       2,   4,   6,   255, 255, 255, 255}};
    char out[8];
    ASSERT_TRUE(GenerateRandomPassword(4, FromFixed, &source, out, sizeof out));
    EXPECT_STREQ(out, "ABCD");
    EXPECT_EQ(source.asked, (std::vector<size_t>{8, 7, 7}));
}

TEST(RandomPassword, LengthZeroAndTooSmallBuffers) {
    FixedBytes source{std::vector<unsigned char>(64, 0)};
    char out[5] = "abc";
    EXPECT_TRUE(GenerateRandomPassword(0, FromFixed, &source, out, 4));
    EXPECT_STREQ(out, "");
    // Bytes enough, but no room for the terminating zero.
    std::memcpy(out, "abc", 4);
    out[4] = '#';
    EXPECT_FALSE(GenerateRandomPassword(4, FromFixed, &source, out, 4));
    EXPECT_STREQ(out, "");
    EXPECT_EQ(out[4], '#');
    // No room at all: nothing written.
    out[0] = 'z';
    EXPECT_FALSE(GenerateRandomPassword(0, FromFixed, &source, out, 0));
    EXPECT_EQ(out[0], 'z');
    EXPECT_TRUE(source.asked.empty());
}

TEST(RandomPassword, CharactersAreUniformOverTheAlphabet) {
    std::mt19937 engine(20240611);
    std::vector<long> counts(256, 0);
    constexpr int passwords = 1000000 / 40;
    char out[41];
    for (int n = 0; n < passwords; ++n) {
        ASSERT_TRUE(GenerateRandomPassword(40, FromMersenne, &engine, out, sizeof out));
        ASSERT_EQ(strlen(out), 40u);
        for (const char* c = out; *c; ++c)
            ++counts[static_cast<unsigned char>(*c)];
    }
    const double expected = 1000000.0 / kPasswordAlphabetSize;
    double chiSquare = 0;
    long total = 0;
    for (size_t i = 0; i < kPasswordAlphabetSize; ++i) {
        const long seen = counts[static_cast<unsigned char>(kPasswordAlphabet[i])];
        ASSERT_GT(seen, 0) << kPasswordAlphabet[i];
        chiSquare += (seen - expected) * (seen - expected) / expected;
        total += seen;
    }
    EXPECT_EQ(total, 1000000); // nothing outside the alphabet
    // 61 degrees of freedom: 99.9% of fair draws stay below 100.9. A plain
    // modulo of every byte would favour the first eight characters by 25%
    // and land near 20000.
    EXPECT_LT(chiSquare, 100.9);
}

TEST(RandomPassword, NothingOfTheDrawnBytesOrAPartialPasswordIsLeft) {
    // Every byte the source gives is nonzero, and every other one is
    // rejected, so that a password takes several rounds.
    auto given = [](size_t count) {
        std::vector<unsigned char> bytes(count);
        for (size_t k = 0; k < count; ++k)
            bytes[k] = k % 2 ? 251 : static_cast<unsigned char>(1 + k % 200);
        return bytes;
    };
    struct Case {
        size_t length, given;
        bool made;
    } cases[] = {
        {8, 100, true},
        {120, 400, true},  // more than one request can take
        {20, 40, false},   // fails in the third round, 18 characters in
        {100, 120, false}, // fails in the second, a full batch in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " from " << c.given);
        FixedBytes source{given(c.given)};
        char out[128];
        unsigned char left[kLookBackMost];
        memset(left, 0xEE, sizeof left);
        ASSERT_EQ(GenerateAndLookBack(c.length, source, out, sizeof out, left), c.made);
        ASSERT_GT(source.asked.size(), 1u);
        ASSERT_LE(source.largest, kLookBackMost);
        for (size_t i = 0; i < source.largest; ++i)
            EXPECT_EQ(left[i], 0) << "byte " << i << " of the source's";
        if (c.made) {
            EXPECT_EQ(strlen(out), c.length);
        } else {
            for (size_t i = 0; i < c.length; ++i)
                EXPECT_EQ(out[i], '\0') << "character " << i;
        }
    }
}
