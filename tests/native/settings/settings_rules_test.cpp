#include "settings/settings_rules.h"

#include <gtest/gtest.h>

// A stored time-out of 121 loads as the default 10, not as the limit 120, and a random size of 35
// as 8, not 34. The limits themselves are accepted.
TEST(SettingsRules, OutOfRangeNumbersAreReplacedNotPulledToTheLimit) {
    struct Case {
        const RangeRule* rule;
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {&kTimeOutRule, 0, 10},    {&kTimeOutRule, 1, 1},           {&kTimeOutRule, 120, 120},
        {&kTimeOutRule, 121, 10},  {&kTimeOutRule, 0xFFFFFFFF, 10}, // -1 compares as unsigned
        {&kRandomSizeRule, 3, 8},  {&kRandomSizeRule, 4, 4},        {&kRandomSizeRule, 34, 34},
        {&kRandomSizeRule, 35, 8}, {&kRandomSizeRule, 40, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ApplyRange(c.stored, *c.rule), c.loaded);
    }
}

// Zero lies below both ranges but means off, so it is kept. Other bad values load as the default,
// 30 for a clipboard time of 4 or 601, so a damaged value does not switch the protection off.
TEST(SettingsRules, SecurityOptionsStayOffAtZeroAndStayOnWhenBad) {
    struct Case {
        const RangeRule* rule;
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {&kClipboardClearRule, 0, 0},    {&kClipboardClearRule, 4, 30},
        {&kClipboardClearRule, 5, 5},    {&kClipboardClearRule, 600, 600},
        {&kClipboardClearRule, 601, 30}, {&kClipboardClearRule, 0xFFFFFFFF, 30},
        {&kLockIdleRule, 0, 0},          {&kLockIdleRule, 1, 1},
        {&kLockIdleRule, 240, 240},      {&kLockIdleRule, 241, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ApplyRangeOrOff(c.stored, *c.rule), c.loaded);
    }
}

TEST(SettingsRules, PlacesArePulledBackOntoTheScreen) {
    const ScreenArea screen = {0, 0, 1024, 768};
    struct Case {
        int32_t top, left;
        int32_t wantTop, wantLeft;
    } cases[] = {
        {-3, 10, -3, 10}, // within 4 pixels above the screen
        {-4, 10, -4, 10},     {-5, 10, 0, 10},
        {733, 989, 733, 989}, // 35 pixels still on the screen
        {734, 990, 733, 989}, {5000, -1, 733, 0},
        {10, -20000, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << "," << c.left);
        WindowPosition position = {c.top, c.left, 7, 8, 9};
        ClampToArea(position, screen);
        EXPECT_EQ(position.top, c.wantTop);
        EXPECT_EQ(position.left, c.wantLeft);
        EXPECT_EQ(position.height, 7u);
        EXPECT_EQ(position.width, 8u);
        EXPECT_EQ(position.show, 9u);
    }
}

TEST(SettingsRules, ClampingFollowsAScreenThatDoesNotStartAtZero) {
    const ScreenArea screen = {100, 50, 900, 650};
    WindowPosition position = {47, 99, 0, 0, 0};
    ClampToArea(position, screen);
    EXPECT_EQ(position.top, 47);
    EXPECT_EQ(position.left, 100);
    position.top = 45;
    position.left = 866;
    ClampToArea(position, screen);
    EXPECT_EQ(position.top, 50);
    EXPECT_EQ(position.left, 865);
}

TEST(SettingsRules, AFirstRunCentresTheMainWindowAndTheOptionsSheet) {
    AppSettings settings = {};
    settings.optionsSheet.height = 200;
    settings.optionsSheet.width = 350;
    SetDefaultPositions(settings, {0, 0, 1024, 768});
    EXPECT_EQ(settings.mainWindow.top, (768 - 311) / 2);
    EXPECT_EQ(settings.mainWindow.left, (1024 - 369) / 2);
    EXPECT_EQ(settings.mainWindow.height, 311u);
    EXPECT_EQ(settings.mainWindow.width, 369u);
    EXPECT_EQ(settings.optionsSheet.top, 196);
    EXPECT_EQ(settings.optionsSheet.left, 262);
    // The sheet's recorded size is its own business.
    EXPECT_EQ(settings.optionsSheet.height, 200u);
    EXPECT_EQ(settings.optionsSheet.width, 350u);
}

TEST(SettingsRules, TheFirstPlacesAreHalvesOfTheRoomLeftWhereverTheScreenStarts) {
    AppSettings settings = {};
    SetDefaultPositions(settings, {100, 50, 100 + 367, 50 + 321});
    EXPECT_EQ(settings.mainWindow.left, -1);   // -2 / 2
    EXPECT_EQ(settings.mainWindow.top, 5);     // 10 / 2
    EXPECT_EQ(settings.optionsSheet.top, -27); // -54 / 2
}

TEST(SettingsRules, HalvesRoundDownAlsoOnAScreenSmallerThanTheWindow) {
    AppSettings settings = {};
    SetDefaultPositions(settings, {0, 0, 640, 300});
    EXPECT_EQ(settings.mainWindow.top, -6); // (300 - 311) / 2 = -5.5
    EXPECT_EQ(settings.mainWindow.left, 135);
    EXPECT_EQ(settings.optionsSheet.top, -38); // -37.5
    EXPECT_EQ(settings.optionsSheet.left, 70);
}
