#include "accounts/random_password.h"

#include "document/store/secret_block.h"

namespace {

// 248 = 4 x 62: bytes from it up would favour the first eight characters.
constexpr unsigned kUnbiasedLimit = 256 - 256 % kPasswordAlphabetSize;

} // namespace

bool GenerateRandomPassword(size_t length, RandomBytes source, void* context, char* out,
                            size_t outSize) {
    if (outSize == 0)
        return false;
    out[0] = '\0';
    if (length >= outSize)
        return false;
    unsigned char batch[64];
    size_t filled = 0;
    while (filled < length) {
        // Enough for the rest in most cases; rejected bytes need another round.
        size_t want = length - filled + 4;
        if (want > sizeof batch)
            want = sizeof batch;
        if (!source(context, batch, want)) {
            WipeSecret(out, length);
            WipeSecret(batch, sizeof batch);
            return false;
        }
        for (size_t i = 0; i < want && filled < length; ++i)
            if (batch[i] < kUnbiasedLimit)
                out[filled++] = kPasswordAlphabet[batch[i] % kPasswordAlphabetSize];
    }
    out[length] = '\0';
    // The bytes that chose the characters are as secret as the password.
    WipeSecret(batch, sizeof batch);
    return true;
}
