/*
 * Checks the choice between WinHelp and the HTML guide, and the file address that opens the guide
 * at a topic. Both are worked out from the arguments alone.
 */
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

// Automatic takes WinHelp under Wine or when the major version is below 6. The unknown setting 7
// gives the same answers as automatic in both of its cases.
TEST(HelpViewer, EachSettingChoosesItsViewerAndAutomaticFollowsThePlatform) {
    const struct {
        unsigned setting;
        bool wine;
        unsigned major;
        bool winHelp;
    } cases[] = {
        {kHelpViewerAutomatic, true, 10, true},
        {kHelpViewerAutomatic, false, 5, true},
        {kHelpViewerAutomatic, false, 6, false},
        {kHelpViewerAutomatic, false, 10, false},
        {kHelpViewerWinHelp, false, 10, true},
        {kHelpViewerGuide, true, 5, false},
        {7, false, 10, false},
        {7, true, 10, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UseWinHelp(c.setting, c.wine, c.major), c.winHelp)
            << c.setting << " " << c.wine << " " << c.major;
}

// The path is encoded byte by byte, so \xE4 becomes %E4 and not a UTF-8 pair. Backslashes turn
// into slashes, the drive's colon stays, and context 0 adds no anchor.
TEST(HelpViewer, TheGuideAddressIsAFileUrlAtTheTopicsAnchor) {
    const struct {
        const char* path;
        unsigned context;
        const char* address;
    } cases[] = {
        {"C:\\Cofferly\\cofferly.html", 300, "file:///C:/Cofferly/cofferly.html#context-300"},
        {"C:\\Cofferly\\cofferly.html", 0, "file:///C:/Cofferly/cofferly.html"},
        {"C:\\Program Files\\100% #1\\cofferly.html", 800,
         "file:///C:/Program%20Files/100%25%20%231/cofferly.html#context-800"},
        {"D:\\K\xE4se\\a&b=c?.html", 100, "file:///D:/K%E4se/a%26b%3Dc%3F.html#context-100"},
        {"E:\\AZ az 09@[`{\\x.html", 0, "file:///E:/AZ%20az%2009%40%5B%60%7B/x.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuideAddress(c.path, c.context), c.address);
}
