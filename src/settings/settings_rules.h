// The limits and first-run places that loading applies to stored values.
#pragma once
#include "settings/app_settings.h"

#include <cstdint>

// The numbers an option takes, both ends included. Each range is named
// here once: the pages, loading and the companion all take it from here.
struct NumberRange {
    uint32_t low;
    uint32_t high;
    constexpr bool Holds(uint32_t value) const { return value >= low && value <= high; }
};

// A stored number outside the range is replaced, not pulled to the limit.
struct RangeRule {
    NumberRange range;
    uint32_t replacement;
};

// Missing TimeOut reads as 30, a bad one as 10.
constexpr RangeRule kTimeOutRule = {{1, 120}, 10};
// A random password's length: the General page and the companion's
// generate take up to 46, but loading keeps only 4 to 34.
constexpr NumberRange kRandomLengthRange = {4, 46};
constexpr RangeRule kRandomSizeRule = {{4, 34}, 8};

inline uint32_t ApplyRange(uint32_t value, const RangeRule& rule) {
    return rule.range.Holds(value) ? value : rule.replacement;
}

// Security options where 0 means off. A bad stored value keeps the option on
// with the value the Security page offers when its box is ticked: switching
// a protection off is left to the user.
constexpr RangeRule kClipboardClearRule = {{5, 600}, 30}; // seconds
constexpr RangeRule kLockIdleRule = {{1, 240}, 5};        // minutes

inline uint32_t ApplyRangeOrOff(uint32_t value, const RangeRule& rule) {
    return value == 0 ? 0 : ApplyRange(value, rule);
}

// A screen rectangle: right and bottom lie just outside it.
struct ScreenArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Pulls a remembered place back onto the screen so that at least a corner of
// the window can be grabbed; Height, Width and Show are left alone.
void ClampToArea(WindowPosition& position, const ScreenArea& screen);

// First run: the main window and the Options sheet centred by the screen's
// size, halves rounded down.
void SetDefaultPositions(AppSettings& settings, const ScreenArea& screen);
