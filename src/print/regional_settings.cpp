/*
 * Fills every field of the record, which makes it usable before a profile has been read.
 */
#include "print/regional_settings.h"

#include "win/text_ops.h"

void SetDefaultRegionalSettings(RegionalSettings& settings) {
    settings.TwentyFourHour = 0;
    settings.LeadingZero = 0;
    BoundedCopy(settings.TimeSeparator, sizeof settings.TimeSeparator, ":");
    BoundedCopy(settings.MorningSuffix, sizeof settings.MorningSuffix, "");
    BoundedCopy(settings.EveningSuffix, sizeof settings.EveningSuffix, "");
    // The date pictures have smaller buffers than the texts above, so each copy passes its own
    // field's size.
    BoundedCopy(settings.LongDate, sizeof settings.LongDate, "ddd, mmm d, yyyy");
    BoundedCopy(settings.ShortDate, sizeof settings.ShortDate, "mm/dd/yy");
    BoundedCopy(settings.DateSeparator, sizeof settings.DateSeparator, "/");
}
