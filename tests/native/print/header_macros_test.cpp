/*
 * Checks how a print header's $ macros are expanded, how times and dates are written from regional
 * settings, and how text is split into tokens. The fixture holds one set of settings, put back to
 * the defaults before each of its tests; a test changes them first and then calls the Expand, Time
 * or Date helper, which reads them. Apart from the hours a test picks and one changed year, all
 * run on the same fixed moment, so the expected texts do not depend on the clock. The tests near
 * the end press on the limits of the output buffer.
 */
#include "print/date_time_text.h"
#include "print/header_macros.h"
#include "win/text_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Takes the field as an array reference, so the copy is bounded by the field's own size. A plain
// pointer will not compile here.
template <size_t N> void Set(char (&field)[N], const char* text) {
    BoundedCopy(field, N, text);
}

// Monday 5 January 1998, 14:05.
std::tm At(int hour, int minute) {
    // tm counts years from 1900 and months from 0, so 98 and 0 are January 1998. The weekday is
    // set by hand and has to agree with the date, since the date pictures print its name.
    std::tm t{};
    t.tm_year = 98;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_wday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

class Macros : public ::testing::Test {
  protected:
    void SetUp() override { SetDefaultRegionalSettings(intl_); }

    std::string Expand(const char* text, const char* fileName = "C:\\Data\\mine.cfy",
                       int page = 3) {
        char line[kExpandedLineSize];
        size_t length = ExpandMacros(line, sizeof line, text, fileName, page, At(14, 5), intl_);
        // The returned length leaves out the closing zero, and the line must end exactly there.
        // Every expansion made through this helper checks it.
        EXPECT_EQ(length, std::strlen(line));
        return line;
    }
    std::string Time(int hour, int minute) {
        char text[kTimeTextSize];
        TimeText(At(hour, minute), intl_, text, sizeof text);
        return text;
    }
    std::string Date(bool longForm) {
        char text[256];
        DateText(longForm, At(14, 5), intl_, text, sizeof text);
        return text;
    }

    RegionalSettings intl_;
};
} // namespace

TEST_F(Macros, EachMacroAndTheDollarRules) {
    // A dollar takes the next character with it: "$$" gives one dollar, an unknown letter stays
    // without its dollar, and a dollar at the end vanishes, so "$$$" gives "$". The case of the
    // letter matters for the file name and the date, where $f is the part after the last backslash
    // and $D the long date, but not for the page or the time.
    struct Case {
        const char* text;
        const char* fileName;
        int page;
        const char* line;
    } cases[] = {
        {"Page $P of $$", "a.cfy", 3, "Page 3 of $"},
        {"- Page $p -", "a.cfy", 120, "- Page 120 -"},
        {"100$", "a.cfy", 1, "100"},
        {"$", "a.cfy", 1, ""},
        {"$$$", "a.cfy", 1, "$"},
        {"$Q$x$ $1", "a.cfy", 1, "Qx 1"},
        {"$f", "C:\\Data\\mine.cfy", 1, "mine.cfy"},
        {"$F", "C:\\Data\\mine.cfy", 1, "C:\\Data\\mine.cfy"},
        {"$f", "mine.cfy", 1, "mine.cfy"},
        {"$f", "C:\\Data\\", 1, ""},
        {"$T $t", "a.cfy", 1, "2:05 2:05"},
        {"[$d]", "a.cfy", 1, "[01 /05 /98 ]"},
        {"File: $F - $D - $T", "C:\\x.cfy", 1, "File: C:\\x.cfy - Mon Jan 5 1998  - 2:05"},
        {"", "a.cfy", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.text, c.fileName, c.page), c.line) << c.text;
}

TEST_F(Macros, TimeFollowsTheClockAndZeroSettings) {
    struct Case {
        int twentyFourHour;
        int leadingZero;
        const char* morning;
        const char* evening;
        int hour;
        int minute;
        const char* time;
    } cases[] = {
        {0, 0, "", "", 14, 5, "2:05"},
        {0, 0, "", "", 9, 30, "9:30"},
        {0, 1, "", "", 14, 5, "02:05"},
        {0, 1, "", "", 9, 30, "09:30"},
        {1, 0, "", "", 14, 5, "14:05"},
        {1, 0, "", "", 9, 5, "9:05"},
        {1, 0, "", "", 0, 30, "0:30"},
        {1, 1, "", "", 0, 30, "00:30"},
        {0, 0, "AM", "PM", 12, 0, "12:00 PM"},
        {0, 0, "AM", "PM", 0, 15, "12:15 AM"},
        {0, 0, "AM", "PM", 11, 59, "11:59 AM"},
        {0, 0, "AM", "", 23, 59, "11:59"},
        // The 24-hour clock takes the afternoon suffix at every hour.
        {1, 0, "AM", "h", 9, 5, "9:05 h"},
    };
    // Each case sets all four settings, so none depends on the one before. On the 12-hour clock,
    // hours 0 and 12 both show as 12. A space goes before a suffix only when there is one: 23:59
    // with an empty evening suffix ends at "11:59".
    for (const Case& c : cases) {
        intl_.twentyFourHour = c.twentyFourHour;
        intl_.leadingZero = c.leadingZero;
        Set(intl_.morningSuffix, c.morning);
        Set(intl_.eveningSuffix, c.evening);
        EXPECT_EQ(Time(c.hour, c.minute), c.time) << c.hour << ":" << c.minute;
    }
}

TEST_F(Macros, TimeSeparatorIsLiteralText) {
    // If the separator became part of a format string, its %n and %s would be taken as conversions
    // and not printed as they stand.
    Set(intl_.timeSeparator, "%n%s.");
    EXPECT_EQ(Time(14, 5), "2%n%s.05");
    Set(intl_.timeSeparator, "");
    EXPECT_EQ(Time(14, 5), "205");
}

TEST_F(Macros, TimeIsCutToItsBuffer) {
    std::memset(intl_.timeSeparator, ':', sizeof intl_.timeSeparator - 1);
    std::memset(intl_.eveningSuffix, 'P', sizeof intl_.eveningSuffix - 1);
    std::string time = Time(14, 5);
    // The cut is made while the hour still reads "02", and the zero is dropped afterwards, so the
    // result is one character shorter than the buffer could hold.
    EXPECT_EQ(time.size(), kTimeTextSize - 2); // 254 characters, less the dropped "0"
    EXPECT_EQ(time.substr(0, 3), "2::");
}

TEST_F(Macros, DatePictures) {
    struct Case {
        bool longForm;
        const char* picture;
        const char* separator;
        const char* date;
    } cases[] = {
        {true, "ddd, mmm d, yyyy", "/", "Mon Jan 5 1998 "},
        {true, "dddd, MMMM dd, yyyy", "/", "Monday January 05 1998 "},
        {true, "d' of 'MMMM yyyy", "/", "5 ofJanuary 1998 "},
        {true, "at, on", "/", "aton"},
        {true, "ddddd mmmmm y yyy", "/", "5 1 98 98 "},
        {false, "mm/dd/yy", "/", "01 /05 /98 "},
        {false, "M/d/yyyy", "/", "1 /5 /1998 "},
        {false, "dd.MM.yyyy", ".", "05 .01 .1998 "},
        {false, "yyyy--MM--dd", "--", "1998 --01 --05 "},
        {false, "/M//d/", "/", "1 /5 "},
        {false, "M/d", "", "Jan "},  // no separator: one three-letter token
        {false, "a/d", "/", "a/5 "}, // a literal of one letter first
    };
    // A known token is followed by a space, a literal is not, hence "5 ofJanuary". Letters count
    // in either case. Five d's or m's fall back to the plain number, and one or three y's to the
    // two-digit year. In the short form the separator is written before each token but the first,
    // and empty tokens are skipped, so "/M//d/" gives "1 /5 ".
    for (const Case& c : cases) {
        Set(c.longForm ? intl_.longDate : intl_.shortDate, c.picture);
        Set(intl_.dateSeparator, c.separator);
        EXPECT_EQ(Date(c.longForm), c.date) << c.picture;
    }
}

TEST(NextToken, SplitsLikeStrtokOnUnsignedBytes) {
    // A writable array, because the tokens are ended in place. The byte 0xE9 is negative where
    // char is signed, so it shows whether separators are compared as unsigned bytes. Runs of
    // separators count as one, and those at either end give no empty token.
    char text[] = ",,one,\xe9two\xe9\xe9,three,,";
    std::vector<std::string> tokens;
    char* position = nullptr;
    for (char* t = NextToken(text, ",\xe9", &position); t;
         t = NextToken(nullptr, ",\xe9", &position))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(NextToken(nullptr, ",", &position), nullptr);

    char empty[] = ",,,";
    EXPECT_EQ(NextToken(empty, ",", &position), nullptr);
}

TEST_F(Macros, LongLineEndsAfterTheLastWholePiece) {
    const std::string path = "C:\\" + std::string(47, 'p'); // 50 characters
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "$F";
    std::string line = Expand(many.c_str(), path.c_str());
    // Twenty paths make 1000 characters. The next would make 1050, more than the line holds, and
    // is left out whole instead of being cut.
    EXPECT_EQ(line.size(), 20 * path.size());
    EXPECT_EQ(line.substr(line.size() - path.size()), path);

    // Four 255-character paths leave room for exactly three more characters.
    const std::string longPath = "C:\\" + std::string(252, 'q');
    // Four paths take 1020 characters. Plain characters are pieces of one each, so "abc" still
    // goes in and "d" does not.
    line = Expand("$F$F$F$Fabcd", longPath.c_str());
    EXPECT_EQ(line.size(), kExpandedLineSize - 1);
    EXPECT_EQ(line.substr(line.size() - 4), "qabc");
}

TEST_F(Macros, NeverWritesPastTheGivenSize) {
    const std::string path = "C:\\" + std::string(300, 'p');
    for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{310}, size_t{kExpandedLineSize}}) {
        // Eight guard bytes follow the size that ExpandMacros is told, and any write past it
        // changes them. The path is 303 characters long: a size of 2 has room for the "x" alone,
        // 310 for one path after it and the full line size for three.
        std::vector<char> buffer(size + 8, '#');
        size_t length =
            ExpandMacros(buffer.data(), size, "x$F$F$F$F$D$T", path.c_str(), 1, At(14, 5), intl_);
        // With a size of 0 there is no room even for the closing zero, so the length must be 0 and
        // the buffer is not looked at.
        EXPECT_LT(length, size == 0 ? 1 : size);
        if (size > 0) {
            EXPECT_EQ(buffer[length], '\0');
        }
        EXPECT_EQ(std::string(buffer.end() - 8, buffer.end()), "########") << size;
    }
}

TEST_F(Macros, AYearOfOneLetterKeepsItsLeadingZeroWhereADayOrMonthDropsIt) {
    Set(intl_.longDate, "y Y d m");
    // Only the year changes. The weekday no longer fits the date, which does no harm as this
    // picture does not print it.
    std::tm t = At(14, 5);
    t.tm_year = 105; // 2005
    char text[256];
    DateText(true, t, intl_, text, sizeof text);
    EXPECT_STREQ(text, "05 05 5 1 ");
}
