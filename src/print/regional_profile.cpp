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
    settings.twentyFourHour = static_cast<int>(GetProfileIntA(kIntlSection, "iTime", 0));
    settings.leadingZero = static_cast<int>(GetProfileIntA(kIntlSection, "iTLZero", 0));
    ReadText("sTime", settings.timeSeparator, sizeof settings.timeSeparator);
    ReadText("s1159", settings.morningSuffix, sizeof settings.morningSuffix);
    ReadText("s2359", settings.eveningSuffix, sizeof settings.eveningSuffix);
    ReadText("sLongDate", settings.longDate, sizeof settings.longDate);
    ReadText("sShortDate", settings.shortDate, sizeof settings.shortDate);
    ReadText("sDate", settings.dateSeparator, sizeof settings.dateSeparator);
}
