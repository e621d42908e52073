#include "print/margin_text.h"

#include "win/text_ops.h"

#include <string>

size_t FormatMargin(int32_t margin, char* output, size_t outputSize) {
    // The factor in single precision lies just above 0.001, which rounds a
    // margin ending in half a hundredth up.
    const double inches = static_cast<double>(margin) * static_cast<double>(0.001f);
    return BoundedFormat(output, outputSize, "%4.2f", inches);
}

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

int ParseMarginText(const char* text, int32_t* margin) {
    // The digits are converted exactly rather than through a double, in which
    // "2.01" times 1000 would fall just short of 2010 and be cut to 2009.
    const char* at = text;
    while (IsBlank(*at))
        ++at;
    bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    std::string digits; // the mantissa's digits from its first non-zero one
    int64_t fractionDigits = 0;
    bool anyDigit = false;
    auto takeDigit = [&](char digit) {
        anyDigit = true;
        if (!digits.empty() || digit != '0')
            digits += digit;
    };
    for (; IsDigit(*at); ++at)
        takeDigit(*at);
    if (*at == '.')
        for (++at; IsDigit(*at); ++at, ++fractionDigits)
            takeDigit(*at);
    if (!anyDigit) {
        *margin = 0;
        return 1;
    }
    int64_t exponent = 0;
    if (*at == 'e' || *at == 'E') {
        const char* e = at + 1;
        bool negativeExponent = *e == '-';
        if (*e == '-' || *e == '+')
            ++e;
        for (; IsDigit(*e); ++e)
            if (exponent < 1000000)
                exponent = exponent * 10 + (*e - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    // Thousandths = digits * 10^shift, cut toward zero.
    int64_t shift = exponent - fractionDigits + 3;
    int64_t whole = static_cast<int64_t>(digits.size()) + shift; // digits before the point
    if (digits.empty() || whole <= 0) {
        *margin = 0;
        return 1;
    }
    if (whole > 10)
        return 0;
    uint64_t value = 0;
    for (int64_t i = 0; i < whole; ++i)
        value = value * 10 + (i < static_cast<int64_t>(digits.size()) ? digits[i] - '0' : 0);
    if (value > (negative ? 2147483648u : 2147483647u))
        return 0;
    *margin =
        negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
    return 1;
}
