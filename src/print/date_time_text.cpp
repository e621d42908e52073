/*
 * Writes a time or a date as text after the user's regional settings. A time is put together from
 * hour, separator, minute and suffix; a date picture is cut into tokens, each of which becomes a
 * conversion that is formatted or, failing that, is copied as it stands. Both go through the same
 * small formatter, so the program's locale has no say in the result. The tokenizer writes into the
 * text it cuts, so it is given a copy of the picture. Output is bounded by the caller's buffer
 * size.
 */
#include "print/date_time_text.h"

#include "document/calendar_names.h"
#include "print/text_builder.h"
#include "win/text_ops.h"

#include <cstring>

namespace {
// The few strftime conversions the texts use, as the POSIX locale writes
// them; done here so that no locale, and no out-of-range field, changes them.
size_t FormatElement(char conversion, const std::tm& now, char* output, size_t outputSize) {
    // Widened before the 1900 is added, so a very large tm_year cannot overflow.
    long long year = static_cast<long long>(now.tm_year) + 1900;
    switch (conversion) {
    case 'd': return BoundedFormat(output, outputSize, "%02d", now.tm_mday);
    case 'a': return BoundedFormat(output, outputSize, "%.3s", WeekdayName(now.tm_wday));
    case 'A': return BoundedCopy(output, outputSize, WeekdayName(now.tm_wday));
    // tm_mon counts from 0, while the number shown and MonthName count from 1.
    case 'm': return BoundedFormat(output, outputSize, "%02d", now.tm_mon + 1);
    case 'b': return BoundedFormat(output, outputSize, "%.3s", MonthName(now.tm_mon + 1));
    case 'B': return BoundedCopy(output, outputSize, MonthName(now.tm_mon + 1));
    // The second step keeps the result within 0 to 99 for negative years too: 2005 gives 05, and
    // -5 gives -5 + 100 = 95.
    case 'y': return BoundedFormat(output, outputSize, "%02lld", (year % 100 + 100) % 100);
    case 'Y': return BoundedFormat(output, outputSize, "%lld", year);
    case 'H': return BoundedFormat(output, outputSize, "%02d", now.tm_hour);
    case 'I':
        // Hours 0 and 12 both show as 12, and 13 shows as 01.
        return BoundedFormat(output, outputSize, "%02d",
                             now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12);
    case 'M': return BoundedFormat(output, outputSize, "%02d", now.tm_min);
    }
    // An unlisted conversion gives an empty text, so the caller's buffer is still valid.
    return BoundedCopy(output, outputSize, "");
}

// The conversion of a date picture's token, or 0 for a literal token.
char DateConversion(const char* token, bool& dropLeadingZero) {
    // Only the first letter and the length count: "dd" gives the day number, "ddd" the short
    // weekday, "dddd" the full one.
    size_t length = std::strlen(token);
    const char* byLength; // conversions for lengths 2, 3, 4 and any other
    switch (token[0]) {
    case 'd':
    case 'D': byLength = "daAd"; break;
    case 'm':
    case 'M': byLength = "mbBm"; break;
    case 'y':
    case 'Y': byLength = "yyYy"; break;
    default: return 0;
    }
    // Lengths 2, 3 and 4 map to columns 0, 1 and 2; a single letter or more than four falls to
    // column 3.
    size_t column = length >= 2 && length <= 4 ? length - 2 : 3;
    // So "d" shows the 5th as 5 and "dd" as 05, while a year keeps its zero at any length. For a
    // literal token this is not set, so the caller must start it at false.
    dropLeadingZero = column == 3 && token[0] != 'y' && token[0] != 'Y';
    return byLength[column];
}
} // namespace

// Built in a local buffer first, because the leading zero can be dropped only once the text is
// there.
size_t TimeText(const std::tm& now, const RegionalSettings& settings, char* output,
                size_t outputSize) {
    char text[kTimeTextSize];
    TextBuilder time(text, sizeof text);
    char number[16];
    FormatElement(settings.twentyFourHour ? 'H' : 'I', now, number, sizeof number);
    time.Append(number);
    // The separator and suffix are the user's texts: copied, never used as
    // part of a format.
    time.Append(settings.timeSeparator);
    FormatElement('M', now, number, sizeof number);
    time.Append(number);
    // With the 24-hour clock the evening suffix is used at every hour, morning included.
    const char* suffix = settings.twentyFourHour || now.tm_hour >= 12 ? settings.eveningSuffix
                                                                      : settings.morningSuffix;
    if (suffix[0] != '\0') {
        time.Append(" ");
        time.Append(suffix);
    }
    // Skips one zero at most: "09:05" becomes "9:05", and "00:05" becomes "0:05".
    const char* shown = text[0] == '0' && !settings.leadingZero ? text + 1 : text;
    return BoundedCopy(output, outputSize, shown);
}

size_t DateText(bool longForm, const std::tm& now, const RegionalSettings& settings, char* output,
                size_t outputSize) {
    char picture[kIntlPictureSize];
    // NextToken overwrites separators with terminators, which must not happen to the user's
    // settings.
    BoundedCopy(picture, sizeof picture, longForm ? settings.longDate : settings.shortDate);
    // Every character in the text is a separator by itself. In the long form, quotes, commas and
    // spaces only divide the picture and are not copied to the output.
    const char* separators = longForm ? "', " : settings.dateSeparator;
    TextBuilder date(output, outputSize);
    char* position = nullptr;
    for (char* token = NextToken(picture, separators, &position); token;
         token = NextToken(nullptr, separators, &position)) {
        // The short form puts the user's whole separator back between tokens, since cutting
        // removed it.
        if (!longForm && date.Length() > 0)
            date.Append(settings.dateSeparator);
        bool dropLeadingZero = false;
        char conversion = DateConversion(token, dropLeadingZero);
        if (conversion == 0) {
            date.Append(token);
            continue;
        }
        char element[80];
        // The size is one less than the buffer so that the space added next and the terminator
        // both fit: at most 78 characters, then positions 78 and 79.
        size_t length = FormatElement(conversion, now, element, sizeof element - 1);
        element[length++] = ' ';
        element[length] = '\0';
        date.Append(dropLeadingZero && element[0] == '0' ? element + 1 : element);
    }
    return date.Length();
}

// Pass the text on the first call and null afterwards; the place reached is kept in the caller's
// position, so separate texts can be cut side by side.
char* NextToken(char* text, const char* separators, char** position) {
    bool isSeparator[256] = {};
    // The cast keeps characters above 127 from becoming negative indexes.
    for (const char* s = separators; *s; ++s)
        isSeparator[static_cast<unsigned char>(*s)] = true;
    char* at = text ? text : *position;
    if (!at)
        return nullptr;
    // Runs of separators are skipped whole, so ", " between two words yields no empty token.
    while (*at && isSeparator[static_cast<unsigned char>(*at)])
        ++at;
    if (!*at) {
        *position = at;
        return nullptr;
    }
    char* token = at;
    while (*at && !isSeparator[static_cast<unsigned char>(*at)])
        ++at;
    // Moves past the separator it overwrites. At the end of the text the position stays on the
    // terminator, so the next call returns null.
    if (*at)
        *at++ = '\0';
    *position = at;
    return token;
}
