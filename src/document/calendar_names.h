// English weekday and month names, fixed so that dates read the same
// whatever locale the C runtime was left in.
#pragma once

// Day of the week 0 (Sunday) to 6; an empty text outside that range.
const char* WeekdayName(int dayOfWeek);
// Month 1 (January) to 12; an empty text outside that range.
const char* MonthName(int month);

// The Gregorian day of the week, 0 for Sunday, of a date with month 1 to 12.
int DayOfWeek(int year, int month, int day);
