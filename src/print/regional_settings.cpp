#include "print/regional_settings.h"

#include "win/text_ops.h"

void SetDefaultRegionalSettings(RegionalSettings& settings) {
    settings.twentyFourHour = 0;
    settings.leadingZero = 0;
    BoundedCopy(settings.timeSeparator, sizeof settings.timeSeparator, ":");
    BoundedCopy(settings.morningSuffix, sizeof settings.morningSuffix, "");
    BoundedCopy(settings.eveningSuffix, sizeof settings.eveningSuffix, "");
    BoundedCopy(settings.longDate, sizeof settings.longDate, "ddd, mmm d, yyyy");
    BoundedCopy(settings.shortDate, sizeof settings.shortDate, "mm/dd/yy");
    BoundedCopy(settings.dateSeparator, sizeof settings.dateSeparator, "/");
}
