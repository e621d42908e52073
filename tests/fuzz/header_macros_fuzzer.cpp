// Expands arbitrary header texts with arbitrary regional settings, clocks,
// names and buffer sizes: the line must stay inside its buffer, end in a
// zero, and be the start of the line a roomier buffer gets.
#include "print/header_macros.h"
#include "win/text_ops.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
template <size_t N> void Fill(FuzzedDataProvider& in, char (&field)[N]) {
    std::string text = in.ConsumeRandomLengthString(N + 8);
    BoundedCopy(field, N, text.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    RegionalSettings intl;
    SetDefaultRegionalSettings(intl);
    intl.twentyFourHour = in.ConsumeIntegral<int>();
    intl.leadingZero = in.ConsumeIntegral<int>();
    std::tm now{};
    now.tm_year = in.ConsumeIntegral<int>();
    now.tm_mon = in.ConsumeIntegral<int>();
    now.tm_mday = in.ConsumeIntegral<int>();
    now.tm_wday = in.ConsumeIntegral<int>();
    now.tm_hour = in.ConsumeIntegral<int>();
    now.tm_min = in.ConsumeIntegral<int>();
    int page = in.ConsumeIntegral<int>();
    size_t outputSize = in.ConsumeIntegralInRange<size_t>(0, kExpandedLineSize);
    if (in.ConsumeBool()) {
        Fill(in, intl.timeSeparator);
        Fill(in, intl.morningSuffix);
        Fill(in, intl.eveningSuffix);
        Fill(in, intl.longDate);
        Fill(in, intl.shortDate);
        Fill(in, intl.dateSeparator);
    }
    std::string fileName = in.ConsumeRandomLengthString(600);
    std::string text = in.ConsumeRemainingBytesAsString();

    // Exactly the size asked for, so that any write past it is caught.
    std::vector<char> line(outputSize);
    size_t length =
        ExpandMacros(line.data(), outputSize, text.c_str(), fileName.c_str(), page, now, intl);
    if (outputSize == 0) {
        if (length != 0)
            __builtin_trap();
        return 0;
    }
    if (length >= outputSize || std::strlen(line.data()) != length)
        __builtin_trap();

    std::vector<char> roomy(1 << 16);
    size_t full =
        ExpandMacros(roomy.data(), roomy.size(), text.c_str(), fileName.c_str(), page, now, intl);
    if (full < length || std::memcmp(roomy.data(), line.data(), length) != 0)
        __builtin_trap();
    return 0;
}
