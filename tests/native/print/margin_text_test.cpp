/*
 * Checks the conversion between a margin written as decimal text and an int32_t in thousandths, in
 * both directions. Parsing either returns 1 and stores a value or returns 0 and leaves the
 * caller's margin alone, and text without a leading number counts as a success with 0. Formatting
 * keeps two decimals, so a margin survives the trip through text only if it is a multiple of ten.
 */
#include "print/margin_text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ParseMarginText, ReadsTheLeadingDecimalNumberInThousandths) {
    struct Case {
        const char* text;
        int32_t margin;
    } cases[] = {
        {"1", 1000},
        {"0.5", 500},
        {"0.75", 750},
        {"1.25in", 1250},
        {"-0.25", -250},
        {"-.25in", -250},
        {"  +2", 2000},
        {"\t\n3.", 3000},
        {".5", 500},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"- 1", 0},
        {"1 5", 1000},
        {"1,5", 1000},
        // Exact, where a double times 1000 falls short and is cut.
        {"2.01", 2010},
        {"1.001", 1001},
        {"0.0005", 0},
        {"-0.0009", 0},
        {"1.2349", 1234},
        {"1e-3", 1},
        {"1.5E1", 15000},
        {"2e+1in", 20000},
        {"1e", 1000},
        {"1e+", 1000},
        {"5e-400", 0},
        {"000000000000001", 1000},
        {"2147483.647", INT32_MAX},
        {"-2147483.648", INT32_MIN},
        // Decimal only: no hexadecimal, infinity or NaN.
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
    };
    for (const Case& c : cases) {
        // 12345 is none of the expected margins, so returning 1 for "abc" without storing the 0
        // would be noticed.
        int32_t margin = 12345;
        EXPECT_EQ(ParseMarginText(c.text, &margin), 1) << c.text;
        EXPECT_EQ(margin, c.margin) << c.text;
    }
}

TEST(ParseMarginText, RefusesValuesBeyond32BitsAndKeepsTheMargin) {
    // 2147483.648 is one thousandth above INT32_MAX and -2147483.649 one below INT32_MIN; the last
    // exponent does not fit 32 bits itself.
    for (const char* text :
         {"2147483.648", "-2147483.649", "1e10", "99999999999", "1e999999999999"}) {
        int32_t margin = 750;
        EXPECT_EQ(ParseMarginText(text, &margin), 0) << text;
        EXPECT_EQ(margin, 750) << text;
    }
}

TEST(FormatMargin, TwoDecimalsWithHalfHundredthsRoundedUp) {
    struct Case {
        int32_t margin;
        const char* text;
    } cases[] = {
        {500, "0.50"},
        {750, "0.75"},
        {1000, "1.00"},
        {0, "0.00"},
        {125, "0.13"},
        {-125, "-0.13"},
        {-250, "-0.25"},
        {5, "0.01"},
        {4, "0.00"},
        {1250, "1.25"},
        {2005, "2.01"},
        {123456, "123.46"},
        {INT32_MAX, "2147483.75"},
        {INT32_MIN, "-2147483.75"},
    };
    for (const Case& c : cases) {
        char text[kMarginTextSize];
        FormatMargin(c.margin, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.margin;
    }
}

TEST(FormatMargin, ShownTextReadsBackAsTheSameMargin) {
    // Two decimals hold these exactly: 1990 is shown as 1.99 and reads back as 1990, while 125
    // would return as 130.
    for (int32_t margin : {-250, 0, 10, 500, 750, 1990, 25400}) {
        char text[kMarginTextSize];
        FormatMargin(margin, text, sizeof text);
        int32_t read = 0;
        ASSERT_EQ(ParseMarginText(text, &read), 1);
        EXPECT_EQ(read, margin) << text;
    }
}

TEST(ParseMarginText, ReadsAnExponentOfSeveralDigits) {
    // The only nonzero digit is twelve places after the point, so it must not be dropped before
    // the exponent moves it back to 1.
    int32_t margin = -1;
    EXPECT_EQ(ParseMarginText("0.000000000001e12", &margin), 1);
    EXPECT_EQ(margin, 1000);
}
