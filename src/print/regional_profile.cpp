/*
 * Reads the date and time settings from the profile. The defaults have to be set first, because
 * ReadText takes the text already in a buffer as the fallback for a missing entry.
 */
#include "print/regional_profile.h"

#include <windows.h>

#include "win/text_ops.h"

namespace {
// The default must not share the buffer that receives the value.
void ReadText(const char* key, char* value, DWORD size) {
    // kIntlTextSize is the larger of the two buffer sizes, so each field's default fits.
    char fallback[kIntlTextSize];
    BoundedCopy(fallback, sizeof fallback, value);
    // Longer entries are cut to size - 1 characters.
    GetProfileStringA(kIntlSection, key, fallback, value, size);
}
} // namespace

void ReadRegionalSettings(RegionalSettings& settings) {
    SetDefaultRegionalSettings(settings);
    settings.TwentyFourHour = static_cast<int>(GetProfileIntA(kIntlSection, "iTime", 0));
    settings.LeadingZero = static_cast<int>(GetProfileIntA(kIntlSection, "iTLZero", 0));
    ReadText("sTime", settings.TimeSeparator, sizeof settings.TimeSeparator);
    ReadText("s1159", settings.MorningSuffix, sizeof settings.MorningSuffix);
    ReadText("s2359", settings.EveningSuffix, sizeof settings.EveningSuffix);
    ReadText("sLongDate", settings.LongDate, sizeof settings.LongDate);
    ReadText("sShortDate", settings.ShortDate, sizeof settings.ShortDate);
    ReadText("sDate", settings.DateSeparator, sizeof settings.DateSeparator);
}
