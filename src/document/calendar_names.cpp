/*
 * Gives fixed English names for weekday and month numbers, and works out a date's weekday in the
 * numbering that WeekdayName takes.
 */
#include "document/calendar_names.h"

namespace {
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
} // namespace

const char* WeekdayName(int dayOfWeek) {
    return dayOfWeek >= 0 && dayOfWeek < 7 ? kWeekdays[dayOfWeek] : "";
}

const char* MonthName(int month) {
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

int DayOfWeek(int year, int month, int day) {
    // Days from 1 March of year 0, so that the leap day ends the year.
    long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    // Rounds down for negative years too, which keeps yearOfEra within 0 to 399.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    // March counts as month 0: 1 March gives 2 / 5 = 0 and 1 April 155 / 5 = 31.
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    long long days = era * 146097 + dayOfEra - 719468; // 1970-01-01 is day 0, a Thursday
    long long weekday = (days + 4) % 7;
    // The remainder can be negative before 1970: day -5 gives -1, which becomes 6, a Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}
