#include "accounts/random_password.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands out the bytes given, then fails; notes the size of every request.
struct FixedBytes {
    explicit FixedBytes(std::vector<unsigned char> given) : bytes(std::move(given)) {}
    std::vector<unsigned char> bytes;
    size_t next = 0;
    std::vector<size_t> asked;
};

bool FromFixed(void* context, unsigned char* out, size_t count) {
    FixedBytes& source = *static_cast<FixedBytes*>(context);
    source.asked.push_back(count);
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
