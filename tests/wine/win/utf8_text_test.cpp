#include "win/utf8_text.h"
#include "wine/support/memory_scan.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct ScriptText {
    const char* name;
    const char* utf8;
    size_t units; // UTF-16 units
};

const ScriptText kTexts[] = {
    {"latin1", "caf\xC3\xA9 na\xC3\xAFve", 10},
    {"greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", 8},
    {"cyrillic", "\xD0\xA1\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB1\xD0\xB0\xD0\xBD\xD0\xBA", 8},
    {"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 4},
    {"cjk", "\xE5\xBE\xAE\xE4\xBF\xA1", 2},
    {"emoji", "\xF0\x9F\x94\x91 vault", 8}, // one character, two units
};

} // namespace

// The manifest the test exe shares with both programs is honoured: the A
// calls carry UTF-8, and reading their texts copies nothing.
TEST(Utf8Text, TheManifestMakesUtf8TheCodePageInForce) {
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    EXPECT_TRUE(AnsiCodePageIsUtf8());
    const char* text = kTexts[4].utf8;
    AnsiTextAsUtf8 read(text);
    EXPECT_EQ(read.c_str(), text);
    Utf8TextAsAnsi written(text);
    EXPECT_EQ(written.c_str(), text);
    EXPECT_TRUE(written.Complete());
}

TEST(Utf8Text, EveryScriptRoundTripsThroughUtf16) {
    for (const ScriptText& t : kTexts) {
        SCOPED_TRACE(t.name);
        std::wstring wide = WideFromUtf8(t.utf8);
        EXPECT_EQ(wide.size(), t.units);
        EXPECT_EQ(Utf8FromWide(wide.c_str()), t.utf8);

        wchar_t exact[32];
        ASSERT_LT(t.units, 32u);
        EXPECT_TRUE(WideFromUtf8(t.utf8, exact, t.units + 1));
        EXPECT_EQ(std::wstring(exact), wide);
        char back[64];
        EXPECT_TRUE(Utf8FromWide(exact, back, std::strlen(t.utf8) + 1));
        EXPECT_STREQ(back, t.utf8);

        // One unit or byte short: nothing of the text stays in the buffer.
        EXPECT_FALSE(WideFromUtf8(t.utf8, exact, t.units));
        EXPECT_EQ(std::wstring(exact, t.units), std::wstring(t.units, L'\0'));
        EXPECT_FALSE(Utf8FromWide(wide.c_str(), back, std::strlen(t.utf8)));
        EXPECT_EQ(std::string(back, std::strlen(t.utf8)), std::string(std::strlen(t.utf8), '\0'));
    }
    EXPECT_EQ(WideFromUtf8(""), L"");
    wchar_t one[1] = {L'x'};
    EXPECT_TRUE(WideFromUtf8("", one, 1));
    EXPECT_EQ(one[0], L'\0');
}

TEST(Utf8Text, InvalidSequencesReadAsReplacementCharacters) {
    // A cut sequence, an overlong '/', a surrogate written as UTF-8.
    EXPECT_EQ(WideFromUtf8("a\xC3"), L"a\xFFFD");
    EXPECT_EQ(WideFromUtf8("\xC0\xAF").find(L'/'), std::wstring::npos);
    EXPECT_EQ(WideFromUtf8("\xED\xA0\x80").find_first_not_of(L'\xFFFD'), std::wstring::npos);
    // A lone surrogate from a W call becomes U+FFFD, not CESU bytes.
    const wchar_t lone[] = {L'x', 0xD83D, 0};
    EXPECT_EQ(Utf8FromWide(lone), "x\xEF\xBF\xBD");
    // Explicit lengths stop before the terminator and past embedded bytes.
    EXPECT_EQ(WideFromUtf8("abc", 2), L"ab");
}

TEST(Utf8Text, NamedCodePagesConvertAndRefuseWhatTheyCannotHold) {
    std::string out;
    EXPECT_TRUE(Utf8FromCodePage(1252, "caf\xE9 \x80", out));
    EXPECT_EQ(out, "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_TRUE(CodePageFromUtf8(1252, out.c_str(), out));
    EXPECT_EQ(out, "caf\xE9 \x80");

    EXPECT_TRUE(CodePageFromUtf8(1251, kTexts[2].utf8, out));
    EXPECT_EQ(out, "\xD1\xE1\xE5\xF0\xE1\xE0\xED\xEA");
    EXPECT_TRUE(Utf8FromCodePage(1251, out.c_str(), out));
    EXPECT_EQ(out, kTexts[2].utf8);

    // Cyrillic in 1252, and U+0101, which best fit would make a plain "a".
    EXPECT_FALSE(CodePageFromUtf8(1252, kTexts[2].utf8, out));
    EXPECT_EQ(out, "????????");
    EXPECT_FALSE(CodePageFromUtf8(1252, "\xC4\x81", out));
    EXPECT_EQ(out, "?");

    char buffer[16];
    EXPECT_TRUE(Utf8FromCodePage(1252, "\xE9t\xE9", buffer, 6));
    EXPECT_STREQ(buffer, "\xC3\xA9t\xC3\xA9");
    EXPECT_FALSE(Utf8FromCodePage(1252, "\xE9t\xE9", buffer, 5));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(CodePageFromUtf8(1252, "\xC3\xA9t\xC3\xA9", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "\xE9t\xE9");
    EXPECT_FALSE(CodePageFromUtf8(1252, kTexts[4].utf8, buffer, sizeof buffer));
}

TEST(Utf8Text, SecretsCopyInPlaceOnlyWhenTheyFit) {
    char buffer[8] = "p\xC3\xA4ss";
    EXPECT_TRUE(Utf8FromAnsi(buffer, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "p\xC3\xA4ss");
    char out[5];
    EXPECT_FALSE(AnsiFromUtf8(buffer, out, sizeof out));
    EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, '\0'));
    EXPECT_TRUE(AnsiFromUtf8("pass", out, sizeof out));
    EXPECT_STREQ(out, "pass");
}

TEST(Utf8Text, NormalisationComposesWhatWasTypedDecomposed) {
    struct Case {
        const char* name;
        const char* typed;
        const char* nfc;
    } cases[] = {
        {"acute", "cafe\xCC\x81", "caf\xC3\xA9"},
        {"hangul jamo", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},
        {"already composed", "\xD0\xB9\xE5\xBE\xAE", "\xD0\xB9\xE5\xBE\xAE"},
        // Composition exclusions grow: U+0958 is U+0915 U+093C in NFC.
        {"excluded", "\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string nfc;
        EXPECT_TRUE(NormalizeUtf8(c.typed, nfc));
        EXPECT_EQ(nfc, c.nfc);
        char buffer[16];
        EXPECT_TRUE(NormalizeUtf8(c.typed, buffer, std::strlen(c.nfc) + 1));
        EXPECT_STREQ(buffer, c.nfc);
        if (*c.nfc) {
            EXPECT_FALSE(NormalizeUtf8(c.typed, buffer, std::strlen(c.nfc)));
        }
    }
}

// A password passes through UTF-16 to be normalised: once the caller has
// wiped its own buffers, no copy of it stays in the process, narrow or wide.
// The search looks for the password's end, as a freed block's first bytes
// are the heap's own.
TEST(Utf8Text, NormalisingASecretLeavesNoCopyBehind) {
    const std::string scrambled = Scramble("Qv7-kettle-Harbour-lantern-Mosaic-91");
    const std::string tail = scrambled.substr(scrambled.size() - 16);
    char typed[64] = {};
    char nfc[64] = {};
    for (size_t i = 0; i < scrambled.size(); ++i)
        typed[i] = static_cast<char>(scrambled[i] ^ kScramble);
    std::memcpy(typed + scrambled.size(), "e\xCC\x81", 4);
    ASSERT_TRUE(NormalizeUtf8(typed, nfc, sizeof nfc));
    EXPECT_EQ(std::strcmp(nfc + scrambled.size(), "\xC3\xA9"), 0);
    SecureZeroMemory(typed, sizeof typed);
    SecureZeroMemory(nfc, sizeof nfc);
    EXPECT_EQ(CountInWritableMemory(tail), 0);
    EXPECT_EQ(CountInWritableMemory(tail, true), 0);
}
