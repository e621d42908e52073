#include "accounts/system_random.h"

#include <windows.h>
#include <bcrypt.h>

bool SystemRandomBytes(void*, unsigned char* out, size_t count) {
    return BCryptGenRandom(nullptr, out, static_cast<ULONG>(count),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}
