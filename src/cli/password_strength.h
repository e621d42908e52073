// How hard a password is to guess: zxcvbn's estimate (its dictionaries,
// keyboard walks, dates and repeats) where the build has the library, else
// its length and character classes only, which a dictionary word fools.
#pragma once
#include <string>
#include <string_view>

struct StrengthEstimate {
    double bits = 0;
    // zxcvbn's estimate; false: length and classes only.
    bool patterns = false;
};

// The build judges by zxcvbn's patterns.
bool StrengthKnowsPatterns();

StrengthEstimate EstimateStrength(std::string_view password);

// Fewer than this many bits: weak, found in hours by one computer.
constexpr double kWeakBits = 40;

// "about 3 hours" for guesses at this rate, half the space on average.
std::string CrackTime(double bits, double guessesPerSecond);
