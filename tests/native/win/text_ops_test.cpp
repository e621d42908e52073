/*
 * Checks the byte-wise text helpers on plain char buffers: search, strip or replace, bounded
 * formatting and copying, and the line break put after a call's name in an error text. The cases
 * centre on the edges, such as empty text, a buffer filled exactly and one of size zero.
 */
#include "ui/box_text.h"
#include "win/text_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

// Case counts, and an empty pattern matches at 0 even in empty text. Of two matches the first
// wins: .cfy in name.cfy.cfy gives 4.
TEST(FindSubString, FirstByteExactPosition) {
    struct Case {
        const char* text;
        const char* pattern;
        int position;
    } cases[] = {
        {"abc", "", 0},
        {"", "", 0},
        {"", "a", kNoMatch},
        {"name.cfy.cfy", ".cfy", 4},
        {"NAME.CFY", ".cfy", kNoMatch},
        {"ab", "abc", kNoMatch},
        {"x): y): z", "): ", 1},
        {"\xe9t\xe9", "\xe9", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSubString(c.text, c.pattern), c.position) << c.text << " / " << c.pattern;
}

// A replacement of '\0' means remove and close the gap; any other character is put in place one
// for one.
TEST(StripChar, RemovesOrReplacesEveryOccurrence) {
    struct Case {
        const char* text;
        char character;
        char replacement;
        const char* result;
    } cases[] = {
        {"\"C:\\My Files\\a.cfy\"", '"', '\0', "C:\\My Files\\a.cfy"},
        {"\"\"\"", '"', '\0', ""},
        {"a|b|c|", '|', '\n', "a\nb\nc\n"},
        {"none", 'x', '\0', "none"},
        {"", 'x', 'y', ""},
    };
    for (const Case& c : cases) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.text);
        StripChar(text, c.character, c.replacement);
        EXPECT_STREQ(text, c.result) << c.text;
    }
}

TEST(BoundedFormat, CutsAtTheBufferAndAlwaysTerminates) {
    char buffer[8];
    // Leaves no zero byte in the buffer, so the terminator found below must come from the call.
    std::memset(buffer, 'x', sizeof buffer);
    // The full text abcdef-42 has 9 characters; 7 and the terminator fit. The result is the length
    // stored, where snprintf would return 9.
    EXPECT_EQ(BoundedFormat(buffer, sizeof buffer, "%s-%d", "abcdef", 42), 7u);
    EXPECT_STREQ(buffer, "abcdef-");
    EXPECT_EQ(BoundedFormat(buffer, sizeof buffer, "%d", 1234567), 7u);
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_EQ(BoundedFormat(buffer, sizeof buffer, "%d", 12345678), 7u);
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_EQ(BoundedFormat(buffer, sizeof buffer, "%s", ""), 0u);
    EXPECT_STREQ(buffer, "");

    // The text is copied as it stands: its % signs are not read as placeholders.
    EXPECT_EQ(BoundedCopy(buffer, sizeof buffer, "%s%n and more"), 7u);
    EXPECT_STREQ(buffer, "%s%n an");
    EXPECT_EQ(BoundedCopy(buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(BreakAfterCall, OnlyTheFirstCallMarkerBecomesALineBreak) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"PicSize(GetDC): Error detected reading screen device context\r\rCode 5",
         "PicSize(GetDC)\r\rError detected reading screen device context\r\rCode 5"},
        {"a(b): one (c): two", "a(b)\r\rone (c): two"},
        {"(CreateFontIndirect): Cannot create", "(CreateFontIndirect)\r\rCannot create"},
        {"\rError detected creating SplashBox window class\r\rCode 2",
         "\rError detected creating SplashBox window class\r\rCode 2"},
        {"a):b ) : c", "a):b ) : c"},
        {"ends with ): ", "ends with )\r\r"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Works in place: the marker "): " and its replacement ")\r\r" are both three characters,
        // so the string's length stays right.
        BreakAfterCall(&text[0]);
        EXPECT_EQ(text, c.shown) << c.text;
    }
}

TEST(BoundedText, AnEmptyBufferTakesNothingAndAnUnconvertibleTextLeavesItEmpty) {
    // With size 0 not even a terminator may be written, so the z has to survive.
    char none[1] = {'z'};
    EXPECT_EQ(BoundedFormat(none, 0, "%s", "abc"), 0u);
    EXPECT_EQ(BoundedCopy(none, 0, "abc"), 0u);
    EXPECT_EQ(none[0], 'z');
    // glibc fails on the unpaired surrogate after writing what came before it.
    char text[8] = "old";
    const wchar_t unpaired[] = {0xD800, 0};
    EXPECT_EQ(BoundedFormat(text, sizeof text, "ab%ls", unpaired), 0u);
    EXPECT_STREQ(text, "");
}
