/*
 * Checks rules that work on plain text and numbers and need no window: the title taken from a file
 * name, the meaning of the command line, the side of the taskbar and the correction for it, and
 * the outer size of the main window. Each test passes values to the functions and compares what
 * they return, mostly from a table of cases. The tests share no state, so each can run alone.
 */
#include "app/command_line.h"
#include "app/title_text.h"
#include "win/placement_rules.h"

#include <gtest/gtest.h>

#include <string>

// The folder is dropped first, so my.cfy as a folder cuts nothing. Then the name ends at the first
// ".cfy" wherever it stands: old.cfy.bak gives old and a.cfyb gives a. Without an extension
// Accounts.cfy stays whole, yet a dot followed by blanks still cuts.
TEST(TitleText, CutsTheFileNameAtTheFirstCaseSensitiveExtension) {
    struct Case {
        const char* fileName;
        const char* extension;
        const char* title;
    } cases[] = {
        {"C:\\Data\\Accounts.cfy", "cfy", "Accounts"},
        {"C:\\Data\\Accounts.CFY", "cfy", "Accounts.CFY"},
        {"C:\\Data\\old.cfy.bak", "cfy", "old"},
        {"C:\\Data\\a.cfyb", "cfy", "a"},
        {"C:\\my.cfy\\Notes", "cfy", "Notes"},
        {"Bare.cfy", "cfy", "Bare"},
        {"C:\\Data\\Accounts.cfy", nullptr, "Accounts.cfy"},
        {"C:\\Data\\odd.   x", nullptr, "odd"},
        {"C:\\Data\\", "cfy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(DocumentTitleName(c.fileName, c.extension), c.title);
    }
}

// The switch counts only as the whole text, with / or - and in either case of letters; a leading
// blank or a further word makes the text a path. A refused text is still returned as the path,
// without its quotes.
TEST(CommandLine, TellsEmptySetupDocumentAndRefusedApart) {
    const std::string longPath = "C:\\" + std::string(300, 'x');
    struct Case {
        const char* text;
        CommandLineKind kind;
        std::string path;
    } cases[] = {
        {nullptr, CommandLineKind::Empty, ""},
        {"", CommandLineKind::Empty, ""},
        {"/setup", CommandLineKind::Setup, ""},
        {"-SeTuP", CommandLineKind::Setup, ""},
        {"/SETUP", CommandLineKind::Setup, ""},
        {"/setap", CommandLineKind::Refused, "/setap"},
        {"/setup now", CommandLineKind::Refused, "/setup now"},
        {"/setup C:\\a.cfy", CommandLineKind::Document, "/setup C:\\a.cfy"},
        {" /setup", CommandLineKind::Refused, " /setup"},
        {"\"C:\\My Files\\Home Accounts.cfy\"", CommandLineKind::Document,
         "C:\\My Files\\Home Accounts.cfy"},
        {"Accounts.cfy", CommandLineKind::Refused, "Accounts.cfy"},
        {"Data\\Accounts.cfy", CommandLineKind::Refused, "Data\\Accounts.cfy"},
        {"\\Data\\Accounts.cfy", CommandLineKind::Refused, "\\Data\\Accounts.cfy"},
        {"C:Accounts.cfy", CommandLineKind::Refused, "C:Accounts.cfy"},
        {"\"\"", CommandLineKind::Refused, ""},
        // Cut, the name could be another file: refused, shown cut.
        {longPath.c_str(), CommandLineKind::Refused, longPath.substr(0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        CommandLineRequest r = InterpretCommandLine(c.text);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.path, c.path);
    }
}

TEST(CommandLine, MeasuresThePathWithoutItsQuotes) {
    // 3 + 252 makes 255 characters, the longest path accepted. In quotes the text has 257, so the
    // limit must apply after they are removed. One letter more is refused, and the path returned
    // is cut back to 255.
    const std::string longest = "C:\\" + std::string(252, 'y');
    CommandLineRequest quoted = InterpretCommandLine(("\"" + longest + "\"").c_str());
    EXPECT_EQ(quoted.kind, CommandLineKind::Document);
    EXPECT_EQ(quoted.path, longest);
    CommandLineRequest over = InterpretCommandLine(("\"" + longest + "z\"").c_str());
    EXPECT_EQ(over.kind, CommandLineKind::Refused);
    EXPECT_EQ(over.path, longest);
}

// A bar at least as wide as it is high is horizontal, a square included, and is the top one if its
// top is at 0 or above. A taller bar is the left one at 0 and the right one already at 1, since no
// screen size is passed in.
TEST(Taskbar, SideFollowsShapeAndPosition) {
    struct Case {
        int left, top, right, bottom;
        int side;
    } cases[] = {
        {0, 767, 1024, 768, kTaskbarBottom}, {0, 0, 1024, 30, kTaskbarTop},
        {0, 0, 60, 768, kTaskbarLeft},       {964, 0, 1024, 768, kTaskbarRight},
        {-2, -2, 1026, 30, kTaskbarTop},     {0, 0, 40, 40, kTaskbarTop},
        {1, 1, 41, 41, kTaskbarBottom},      {1, 0, 61, 768, kTaskbarRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        EXPECT_EQ(TaskbarSideOf(c.left, c.top, c.right, c.bottom), c.side);
    }
}

TEST(Taskbar, CorrectsTheStoredCornerForALeftOrTopTaskbar) {
    const Placement normal{0, 0, 350, 375};
    struct Case {
        int side;
        bool autoHide;
        int top, left;
    } cases[] = {
        {kTaskbarTop, false, 28, 0},   {kTaskbarTop, true, 0, 0},    {kTaskbarLeft, false, 0, 58},
        {kTaskbarBottom, false, 0, 0}, {kTaskbarRight, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " autohide " << c.autoHide);
        // 60 is the bar's width and 30 its height. The corner moves by 2 less than that: 30 - 2 =
        // 28 for a bar at the top, 60 - 2 = 58 for one at the left.
        Placement p = CorrectForTaskbar(normal, c.side, 60, 30, c.autoHide);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.height, 350u);
        EXPECT_EQ(p.width, 375u);
    }
}

TEST(Taskbar, PlacementTakesCornerAndSizeOfTheNormalRectangle) {
    Placement p = PlacementFromRect(35, 40, 410, 390);
    EXPECT_EQ(p.left, 35);
    EXPECT_EQ(p.top, 40);
    EXPECT_EQ(p.width, 375u);
    EXPECT_EQ(p.height, 350u);

    // No width or no height: no size at all, the corner kept.
    for (Placement empty :
         {PlacementFromRect(-10, 20, -10, 80), PlacementFromRect(-10, 20, 90, 20)}) {
        // The first rectangle is still 60 high and the second 100 wide, yet both figures must come
        // out as 0.
        EXPECT_EQ(empty.left, -10);
        EXPECT_EQ(empty.top, 20);
        EXPECT_EQ(empty.width, 0u);
        EXPECT_EQ(empty.height, 0u);
    }
}

TEST(MainWindowSize, AddsFramesCaptionAndMenuToTheClientArea) {
    // The frame's height, 3, comes before its width, 4. Each counts twice, for two opposite edges,
    // the caption's 19 and the menu's 18 once.
    OuterSize size = MainWindowOuterSize(369, 311, 3, 4, 19, 18);
    EXPECT_EQ(size.width, 369 + 8);
    EXPECT_EQ(size.height, 311 + 6 + 19 + 18);
}
