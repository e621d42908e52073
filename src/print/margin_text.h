// Page margins as the Printing page shows and reads them: inches with two
// decimals on screen, signed thousandths of an inch in the settings.
#pragma once
#include <cstddef>
#include <cstdint>

enum : unsigned { kMarginTextSize = 16 }; // "-2147483.65" and more

// "%4.2f" inches: 500 shows as "0.50", 125 as "0.13", -250 as "-0.25".
// Returns the length kept.
size_t FormatMargin(int32_t margin, char* output, size_t outputSize);

// Reads a decimal number the way atof does - leading blanks, a sign, digits
// with a decimal point, an exponent, stopping at the first character that
// does not fit; no number at all is 0 - and stores it in thousandths of an
// inch, cut toward zero: "1" is 1000, "1.25in" 1250, "abc" 0. Returns 1, or
// 0 with *margin untouched when the value lies outside 32 bits.
int ParseMarginText(const char* text, int32_t* margin);
