/*
 * Rates a password in bits and turns bits into a time in words. The build decides the source of
 * the bits: ZxcvbnMatch when COFFERLY_ZXCVBN is defined, else ClassBits, and the estimate's
 * patterns flag tells which it was. CrackTime works on any number of bits, whichever way it was
 * reached.
 */
#include "cli/password_strength.h"

#include "cli/secret_memory.h"

#include <cctype>
#include <cmath>

#ifdef COFFERLY_ZXCVBN
#include <zxcvbn.h>
#endif

bool StrengthKnowsPatterns() {
#ifdef COFFERLY_ZXCVBN
    return true;
#else
    return false;
#endif
}

#ifndef COFFERLY_ZXCVBN
namespace {

// Every character drawn from the classes it uses, as a random one would be.
double ClassBits(std::string_view password) {
    bool lower = false, upper = false, digit = false, symbol = false, other = false;
    size_t characters = 0;
    for (const char c : password) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes of UTF-8 are skipped, so that a character of several bytes counts
        // once.
        if ((byte & 0xC0) == 0x80)
            continue;
        ++characters;
        lower |= byte >= 'a' && byte <= 'z';
        upper |= byte >= 'A' && byte <= 'Z';
        digit |= byte >= '0' && byte <= '9';
        symbol |= byte >= 0x20 && byte < 0x7F && !std::isalnum(byte);
        other |= byte >= 0x80;
    }
    // For "abc1" the pool is 26 + 10 = 36, and four characters give 4 * log2(36), about 20.7 bits.
    // The pool is 0 for an empty text or control characters alone, where log2 has no finite value.
    const int pool = 26 * lower + 26 * upper + 10 * digit + 33 * symbol + 100 * other;
    return pool ? static_cast<double>(characters) * std::log2(pool) : 0;
}

} // namespace
#endif

StrengthEstimate EstimateStrength(std::string_view password) {
    StrengthEstimate estimate;
#ifdef COFFERLY_ZXCVBN
    // The library reads up to a NUL, which a string_view need not have; hence the copy.
    SecretString text(password.data(), password.size());
    estimate.bits = ZxcvbnMatch(text.c_str(), nullptr, nullptr);
    estimate.patterns = true;
#else
    estimate.bits = ClassBits(password);
#endif
    return estimate;
}

// 40 bits at 1e9 guesses a second: 2^39 / 1e9 is about 550 seconds, which gives "about 9 minutes".
// The units must stay in falling order, since the first that fits is taken.
std::string CrackTime(double bits, double guessesPerSecond) {
    const double seconds = std::exp2(bits - 1) / guessesPerSecond;
    constexpr struct {
        double seconds;
        const char* one;
        const char* many;
    } units[] = {
        {31557600.0 * 1000, "thousand years", "thousand years"},
        {31557600.0, "year", "years"},
        {86400.0, "day", "days"},
        {3600.0, "hour", "hours"},
        {60.0, "minute", "minutes"},
        {1.0, "second", "seconds"},
    };
    if (seconds < 1)
        return "under a second";
    if (seconds >= 31557600.0 * 1e6)
        return "more than a million years";
    for (const auto& unit : units)
        if (seconds >= unit.seconds) {
            const long count = std::lround(seconds / unit.seconds);
            return "about " + std::to_string(count) + " " + (count == 1 ? unit.one : unit.many);
        }
    return "under a second";
}
