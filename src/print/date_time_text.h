// The date and time that the "$D", "$d" and "$T" macros print, shaped by the
// regional settings from a local time the caller has taken from the clock.
// Outputs are cut to their buffers and always terminated; each function
// returns the length kept.
#pragma once
#include "print/regional_settings.h"

#include <cstddef>
#include <ctime>

enum : unsigned { kTimeTextSize = 255 };

// Hours, the time separator, minutes and, when there is one, a blank and the
// suffix; a leading "0" is dropped unless LeadingZero is set.
size_t TimeText(const std::tm& now, const RegionalSettings& settings, char* output,
                size_t outputSize);

// The date by the long or the short picture. Every date element is followed
// by one blank; literal parts of the picture are copied as they are.
size_t DateText(bool longForm, const std::tm& now, const RegionalSettings& settings, char* output,
                size_t outputSize);

// Splits text in place at any of the separator bytes, runs of separators
// counting as one, in the manner of strtok_r: pass the text on the first
// call and null afterwards; *position carries the place between calls.
// Returns the next token, or null when none is left.
char* NextToken(char* text, const char* separators, char** position);
