// Reads arbitrary margin texts: a margin read must show as a text that
// reads back within half a hundredth of an inch (plus the drift of the
// single-precision factor on huge margins), and the text must fit its buffer.
#include "print/margin_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int32_t margin = 0;
    if (!ParseMarginText(text.c_str(), &margin))
        return 0;
    char shown[kMarginTextSize];
    size_t length = FormatMargin(margin, shown, sizeof shown);
    if (length >= sizeof shown - 1 || std::strlen(shown) != length)
        __builtin_trap();
    int32_t again = 0;
    if (!ParseMarginText(shown, &again)) {
        // The factor's drift can carry the last hundred or so margins below
        // the 32-bit edge past it when shown.
        if (std::llabs(static_cast<long long>(margin)) < 2147483000)
            __builtin_trap();
        return 0;
    }
    long long drift = std::llabs(static_cast<long long>(again) - margin);
    if (drift > 5 + std::llabs(static_cast<long long>(margin)) / 10000000)
        __builtin_trap();
    return 0;
}
