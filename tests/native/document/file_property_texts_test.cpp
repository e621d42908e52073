/*
 * Checks the texts shown for a file's size, times, type and icon, mostly through tables of input
 * and expected output. The functions under test work on plain values and caller-supplied buffers,
 * so no real file is needed. Rows sit on both sides of a limit where rounding, clamping or a
 * change of unit could go wrong.
 */
#include "document/calendar_names.h"
#include "document/file_property_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

// The unit is chosen before rounding, so 1048575 reads 1024 K and not 1 M. A tenth of zero is
// dropped: 1075 / 1024 is 1.0498 and gives "1", while 1076 / 1024 is 1.0508 and gives "1.1".
TEST(FormatSizeText, UnitsAndOneDecimalWithHalvesRoundedUp) {
    struct Case {
        uint32_t size;
        const char* text;
    } cases[] = {
        {0, "0 Bytes (0)"},
        {256, "256 Bytes (256)"},
        {700, "700 Bytes (700)"},
        {1023, "1023 Bytes (1023)"},
        {1024, "1 K Bytes (1024)"},
        {1075, "1 K Bytes (1075)"},
        {1076, "1.1 K Bytes (1076)"},
        {1280, "1.3 K Bytes (1280)"}, // 1.25 exactly: the half goes up
        {1536, "1.5 K Bytes (1536)"},
        {2048, "2 K Bytes (2048)"},
        {2304, "2.3 K Bytes (2304)"},
        {10240, "10 K Bytes (10240)"},
        {102912, "100.5 K Bytes (102912)"},
        {256 + 1024 * 1023, "1023.3 K Bytes (1047808)"},
        {1048575, "1024 K Bytes (1048575)"},
        {1048576, "1 M Bytes (1048576)"},
        {1572864, "1.5 M Bytes (1572864)"},
        {1073741823, "1024 M Bytes (1073741823)"},
        {1073741824, "1 G Bytes (1073741824)"},
        {UINT32_MAX, "4 G Bytes (4294967295)"},
    };
    for (const Case& c : cases) {
        char text[64];
        FormatSizeText(c.size, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.size;
    }
}

// Hours 0 and 12 both print as 12, and 13 becomes 1. Seconds are dropped without rounding, so
// 0:59:59 stays 12:59 AM.
TEST(FormatCalendarTime, TwelveHourClockWithEnglishNames) {
    struct Case {
        CalendarTime time;
        const char* text;
    } cases[] = {
        {{1998, 1, 5, 0, 0, 0}, "Monday, January 5, 1998 - 12:00 AM"},
        {{1998, 1, 5, 0, 59, 59}, "Monday, January 5, 1998 - 12:59 AM"},
        {{1998, 1, 5, 11, 59, 0}, "Monday, January 5, 1998 - 11:59 AM"},
        {{1998, 1, 5, 12, 0, 0}, "Monday, January 5, 1998 - 12:00 PM"},
        {{1998, 1, 5, 13, 5, 0}, "Monday, January 5, 1998 - 1:05 PM"},
        {{1998, 1, 5, 15, 7, 0}, "Monday, January 5, 1998 - 3:07 PM"},
        {{2000, 2, 29, 23, 1, 0}, "Tuesday, February 29, 2000 - 11:01 PM"},
        {{2024, 12, 31, 9, 0, 0}, "Tuesday, December 31, 2024 - 9:00 AM"},
        {{1601, 1, 1, 0, 0, 0}, "Monday, January 1, 1601 - 12:00 AM"},
        {{0, 0, 0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        // The filler shows that an all-zero time makes the function write an empty text instead of
        // leaving the buffer alone.
        char text[256] = "unchanged";
        FormatCalendarTime(c.time, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

// Days count from 0 for Sunday. Dates just after February reveal a wrong leap rule: counting a 29
// February in 1900 would turn the 4 for 1 March into 5.
TEST(DayOfWeek, GregorianAcrossCenturyAndLeapRules) {
    EXPECT_EQ(DayOfWeek(1970, 1, 1), 4);
    EXPECT_EQ(DayOfWeek(1900, 3, 1), 4); // 1900 has no 29 February
    EXPECT_EQ(DayOfWeek(2000, 3, 1), 3);
    EXPECT_EQ(DayOfWeek(1, 1, 1), 1);
    EXPECT_EQ(DayOfWeek(30827, 12, 31), 5); // the last day a file time can hold
    EXPECT_EQ(DayOfWeek(2024, 6, 2), 0);    // a Sunday
    EXPECT_EQ(DayOfWeek(2024, 6, 1), 6);
    EXPECT_STREQ(WeekdayName(0), "Sunday");
    EXPECT_STREQ(WeekdayName(6), "Saturday");
    // Weekdays run from 0 to 6 but months from 1 to 12; a number outside gives an empty text, not
    // a null pointer.
    EXPECT_STREQ(WeekdayName(7), "");
    EXPECT_STREQ(WeekdayName(-1), "");
    EXPECT_STREQ(MonthName(1), "January");
    EXPECT_STREQ(MonthName(12), "December");
    EXPECT_STREQ(MonthName(0), "");
    EXPECT_STREQ(MonthName(13), "");
}

// A dot in a folder name does not count, so C:\my.docs\notes has no extension. Letter case is
// kept.
TEST(FileExtension, FromTheLastDotOfTheFileName) {
    struct Case {
        const char* path;
        const char* extension;
        const char* key;
    } cases[] = {
        {"C:\\Data\\mine.cfy", ".cfy", ".cfy"}, {"C:\\Data\\mine.old.CFY", ".CFY", ".CFY"},
        {"C:\\my.docs\\notes", "", "."},        {"C:\\Data\\.cfy", ".cfy", ".cfy"},
        {"C:\\Data\\mine.", ".", "."},          {"mine", "", "."},
    };
    for (const Case& c : cases) {
        char extension[256];
        char key[256];
        FileExtension(c.path, extension, sizeof extension);
        // Takes the extension just found; an empty one becomes the key ".".
        FileTypeKeyName(extension, key, sizeof key);
        EXPECT_STREQ(extension, c.extension) << c.path;
        EXPECT_STREQ(key, c.key) << c.path;
    }
    char key[256];
    // A missing leading dot is added.
    FileTypeKeyName("cfy", key, sizeof key);
    EXPECT_STREQ(key, ".cfy");
}

// Empty pieces between commas are skipped, and a location needs both a file and an index piece to
// be found. The index is read leniently: "x" gives 0, and a number too large for an int is clamped
// to INT_MAX or INT_MIN.
TEST(SplitIconLocation, FileAndIndexBetweenCommas) {
    struct Case {
        const char* location;
        int found;
        const char* file;
        int index;
    } cases[] = {
        {"C:\\App\\app.exe,-2", 1, "C:\\App\\app.exe", -2},
        {",,C:\\a.dll,,3,,", 1, "C:\\a.dll", 3},
        {"C:\\a.dll, 4", 1, "C:\\a.dll", 4},
        {"C:\\a.dll,x", 1, "C:\\a.dll", 0},
        {"C:\\a.dll,99999999999", 1, "C:\\a.dll", INT_MAX},
        {"C:\\a.dll,-21474836470", 1, "C:\\a.dll", INT_MIN}, // past the edge by one digit
        {"\"C:\\Program Files\\x.exe\",1", 1, "C:\\Program Files\\x.exe", 1},
        {"C:\\a.dll", 0, "", 0},
        {"C:\\a.dll,", 0, "", 0},
        {",,,", 0, "", 0},
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        char file[256] = "";
        int index = 0;
        EXPECT_EQ(SplitIconLocation(c.location, file, sizeof file, &index), c.found) << c.location;
        // After a failure only the return value is checked; the file and index in those rows are
        // not compared.
        if (c.found) {
            EXPECT_STREQ(file, c.file);
            EXPECT_EQ(index, c.index);
        }
    }
    // A file name that does not fit with its terminator makes the call fail instead of being cut.
    // Seven characters are the most this buffer can take.
    char small[8];
    int index;
    EXPECT_EQ(SplitIconLocation("C:\\long.dll,1", small, sizeof small, &index), 0);
    EXPECT_EQ(SplitIconLocation("C:\\a.dll,1", small, sizeof small, &index), 0); // 8 and a zero
    EXPECT_EQ(SplitIconLocation("C:\\a.dl,1", small, sizeof small, &index), 1);
    EXPECT_STREQ(small, "C:\\a.dl");
    // The piece is not empty until its quote is removed, so it counts as found, unlike the row of
    // bare commas.
    EXPECT_EQ(SplitIconLocation("\",1", small, sizeof small, &index), 1); // a quote alone
    EXPECT_STREQ(small, "");
}

TEST(FormatCalendarTime, AMonthOutOfRangeNamesNoWeekdayAndReadsNothingOutside) {
    char text[64];
    FormatCalendarTime(CalendarTime{2024, 13, 1, 9, 5, 0}, text, sizeof text);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the comma that follows an empty weekday.
    EXPECT_EQ(std::string(text).rfind(", ", 0), 0u) << text;
}

TEST(SplitIconLocation, ReadsAnIndexWithTheDigitZero) {
    char file[64];
    // Starts at a value the call must replace. A reader that stopped at the digit 0 would return 1
    // here.
    int index = -1;
    ASSERT_EQ(SplitIconLocation("C:\\x.dll,10", file, sizeof file, &index), 1);
    EXPECT_EQ(index, 10);
}
