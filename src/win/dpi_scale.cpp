#include "win/dpi_scale.h"

#include <cstdint>

namespace {

int RoundedQuotient(int64_t numerator, int64_t denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const int64_t n = numerator < 0 ? -numerator : numerator;
    const int64_t d = denominator < 0 ? -denominator : denominator;
    const int64_t q = (n + d / 2) / d;
    return static_cast<int>(negative ? -q : q);
}

} // namespace

int ScaleForDpi(int value, int dpi) {
    return RoundedQuotient(static_cast<int64_t>(value) * dpi, kBaseDpi);
}

int FontPixelsForDpi(int points, int dpi) {
    return RoundedQuotient(static_cast<int64_t>(points) * dpi, 72);
}
