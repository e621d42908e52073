/*
 * Checks how numbered texts are fetched and filled in: GetString copies a text into the caller's
 * buffer and returns its length, and FormatString uses such a text as a format and returns 1.
 * Numbers 60000 to 60111 come from a table, the others from the string resources. When no text is
 * found, both return 0, empty the buffer and show an error notice, so those tests set up a
 * DialogDriver and a watch before the call and read the notice after Finish.
 */
#include "ui/strings.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// What the missing-string notice says, up to the system error code.
const char kMissingNotice[] =
    "GetString(LoadString)\r\rCannot load string resource (ID:%u)\r\rCode ";

// Compares the notice with its fixed beginning, filled with the number, and then wants nothing but
// digits up to the end. The code's value is left open, as it comes from the system.
void ExpectMissingNotice(const SeenBox& box, unsigned number) {
    char start[128];
    snprintf(start, sizeof start, kMissingNotice, number);
    ASSERT_TRUE(box.seen) << number;
    // This has to be fatal: a text shorter than the beginning would make the substr below throw.
    // An ASSERT leaves only this helper, so the calling test goes on.
    ASSERT_EQ(box.text.compare(0, strlen(start), start), 0) << box.text;
    std::string code = box.text.substr(strlen(start));
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
}

} // namespace

TEST(GetString, LoadsEveryStringResource) {
    // The texts are compared as they are stored, with their %s and %d still unfilled, since
    // GetString does no formatting.
    const struct {
        unsigned number;
        const char* text;
    } strings[] = {
        {1000, "Cofferly"},
        {1001, "%s - Cofferly"},
        {1002, "Cofferly for Windows 95/NT"},
        {1003, "cfy"},
        {1005, "Open Password File"},
        {1007, "Save Password File As"},
        {1009, "Create New Password File"},
        {1013, "Cofferly - %s"},
        {1014, "Cofferly - %s - %s"},
        {1015, "%s - %s - %s"},
        {1016, "- Page %d -"},
        {1017, "%sNew%d"},
        {1019, "Version 3.5"},
        {1020, "Cofferly Utility for Windows 95/NT"},
        {1101, "New"},
        {1102, "Open"},
        {1103, "Properties"},
        {1110, "Save"},
        {1121, "Print"},
        {1133, "Options"},
        {1211, "Copy"},
        {1213, "Delete"},
        {1222, "Edit"},
        {1223, "Create"},
        {1308, "Visit"},
        {1901, "Help"},
        {1999, "About"},
        {3007, "\r\rPlease enter a timeout period of\rbetween 1 and 120 seconds"},
        {3008, "\r\rPlease enter an account name for this entry."},
        {3009, "\rAccount: '%s'\r\rThere is no Undo command for deleted accounts.\rAre you sure "
               "you want to remove this entry?"},
        {3010, "\r\rPlease enter a random password length of\rbetween 4 and 46 characters"},
        {3011, "File: '%s'\r\rThis document was created with an earlier release of\rCofferly for "
               "Windows 95/NT.\rWould you like to convert it to version %d.%d?"},
        {3012, "File: '%s'\r\rThis document was created with an earlier release of\rCofferly for "
               "Windows 95/NT.\rPlease unlock it before converting to version %d.%d"},
        {3013, "\rURL: '%s'\r\rThis may not be a vaild web site URL address.\rWould you like to "
               "attempt to visit it anyway?"},
        {3014, "Account: '%s'\rPassword: '%s'\r\rThis account currently has a password assigned to "
               "it.\rAre you sure you want to generate a new one?"},
        {1004, "Cofferly Files|*.cfy|All Files|*.*|"},
        {1021, "Copyright (C) The Cofferly developers"},
    };
    for (const auto& expected : strings) {
        char buffer[kStringBufferSize];
        // The length leaves out the terminator, so number 1003, "cfy", gives 3.
        EXPECT_EQ(GetString(buffer, expected.number), int(strlen(expected.text)))
            << expected.number;
        EXPECT_STREQ(buffer, expected.text) << expected.number;
    }
}

TEST(GetString, TakesTheTableRowsFrom60000To60111) {
    // The first and last rows are both here, so a bound off by one at either end shows up. The
    // last is a single space, which counts as a text of length 1 and not as an empty one.
    const struct {
        unsigned number;
        const char* text;
    } rows[] = {
        {60000, "Ready ..."},
        {60053, "\r\r\tThe Clipboard is empty"},
        {60063, "%s - %s"},
        {60111, " "},
    };
    for (const auto& row : rows) {
        char buffer[kStringBufferSize];
        EXPECT_EQ(GetString(buffer, row.number), int(strlen(row.text))) << row.number;
        EXPECT_STREQ(buffer, row.text) << row.number;
    }
}

TEST(GetString, CutsALongResourceAt254Characters) {
    // The buffer is one byte longer than GetString is told to expect, and is filled with a marker
    // so that any byte written too far can be seen.
    char buffer[kStringBufferSize + 1];
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetString(buffer, 9001), 254);
    EXPECT_EQ(std::string(buffer), Letters(254));
    // The 254 letters take bytes 0 to 253 and the terminator byte 254, so the marker must survive
    // from 255 on.
    EXPECT_EQ(buffer[255], '#');
    EXPECT_EQ(buffer[256], '#');
}

TEST(GetString, AMissingOrEmptyResourceShowsTheNoticeAndGivesZero) {
    // 59999 and 60112 lie just outside the table, so they are resources.
    for (unsigned number : {5u, 59999u, 60112u, 9002u}) {
        DialogDriver driver;
        auto notice = Watch(driver, "Error");
        // The old content shows that a failure really empties the buffer and does not merely leave
        // it alone.
        char buffer[kStringBufferSize] = "old";
        EXPECT_EQ(GetString(buffer, number), 0) << number;
        driver.Finish();
        EXPECT_STREQ(buffer, "") << number;
        ExpectMissingNotice(*notice, number);
    }
}

TEST(FormatString, FillsANumberedFormat) {
    char buffer[kFormatBufferSize];
    EXPECT_EQ(FormatString(buffer, 3011, "C:\\Data\\old.cfy", 3, 5), 1);
    EXPECT_STREQ(buffer, "File: 'C:\\Data\\old.cfy'\r\rThis document was created with an earlier "
                         "release of\rCofferly for Windows 95/NT.\rWould you like to convert it "
                         "to version 3.5?");
    // The number is padded to five digits. The %s%n arrives as an argument and must come out as
    // plain text, not be read as a format again.
    EXPECT_EQ(FormatString(buffer, 60064, 7, "%s%n"), 1);
    EXPECT_STREQ(buffer, "00007: %s%n");
}

TEST(FormatString, CutsAt511Characters) {
    // One spare byte at the end again catches a write beyond the buffer's stated size.
    char buffer[kFormatBufferSize + 1];
    memset(buffer, '#', sizeof buffer);
    std::string left = Letters(300);
    EXPECT_EQ(FormatString(buffer, 60063, left.c_str(), left.c_str()), 1);
    // The whole would be 300 + 3 + 300 = 603 characters. The cut at 511 keeps the first 300, the
    // separator and 208 letters of the second text, with the terminator at 511.
    EXPECT_EQ(std::string(buffer), (left + " - " + left).substr(0, 511));
    EXPECT_EQ(buffer[512], '#');
}

TEST(FormatString, AMissingFormatShowsTheNoticeAndGivesZero) {
    DialogDriver driver;
    auto notice = Watch(driver, "Error");
    char buffer[kFormatBufferSize] = "old";
    // The argument plays no part here: without a format nothing is filled in, and the result is
    // the same empty buffer and notice as from GetString.
    EXPECT_EQ(FormatString(buffer, 5, "x"), 0);
    driver.Finish();
    EXPECT_STREQ(buffer, "");
    ExpectMissingNotice(*notice, 5);
}
