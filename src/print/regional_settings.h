// The eight values of the profile section "Intl" that dates and times on
// printed pages follow. The platform side reads them; the texts are kept in
// buffers of the sizes the section is read with, terminator included.
#pragma once

constexpr const char* kIntlSection = "Intl";

enum : unsigned { kIntlTextSize = 255, kIntlPictureSize = 80 };

struct RegionalSettings {
    int twentyFourHour;                   // "iTime": not 0 for the 24-hour clock
    int leadingZero;                      // "iTLZero": not 0 keeps a leading "0" of the time
    char timeSeparator[kIntlTextSize];    // "sTime"
    char morningSuffix[kIntlTextSize];    // "s1159": before noon, 12-hour clock
    char eveningSuffix[kIntlTextSize];    // "s2359": from noon on, and every 24-hour time
    char longDate[kIntlPictureSize];      // "sLongDate"
    char shortDate[kIntlPictureSize];     // "sShortDate"
    char dateSeparator[kIntlPictureSize]; // "sDate"
};

// The values of a system without regional settings; the platform side
// starts from these and reads each entry with its value here as default.
void SetDefaultRegionalSettings(RegionalSettings& settings);
