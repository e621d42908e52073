#include "document/store/cipher.h"
#include "document/store/cipher_keys.h"

#include <cstring>

uint32_t PasswordDigest(const char* text) {
    if (!text)
        return 0;
    size_t length = strnlen(text, kMaxPasswordLength);
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        // Characters and weights count as signed 8-bit numbers; the products
        // wrap in 32 bits, so unsigned arithmetic gives the same pattern.
        auto character =
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        auto weightA = static_cast<uint32_t>(
            static_cast<int32_t>(static_cast<signed char>(kDigestWeightsA[length + i])));
        auto weightB = static_cast<uint32_t>(
            static_cast<int32_t>(static_cast<signed char>(kDigestWeightsB[i])));
        sum += weightA * character * weightB * static_cast<uint32_t>(i + 1);
    }
    return sum;
}
