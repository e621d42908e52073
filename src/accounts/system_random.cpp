/*
 * Fills a buffer with random bytes from the operating system, through BCryptGenRandom on Windows
 * and getrandom elsewhere, and returns false when the system call fails.
 */
#include "accounts/system_random.h"

#ifdef _WIN32
#include <windows.h>

#include <bcrypt.h>

bool SystemRandomBytes(void*, unsigned char* out, size_t count) {
    return BCryptGenRandom(nullptr, out, static_cast<ULONG>(count),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}
#else
#include <cerrno>
#include <sys/random.h>

bool SystemRandomBytes(void*, unsigned char* out, size_t count) {
    while (count > 0) {
        const ssize_t got = getrandom(out, count, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        // getrandom may deliver fewer bytes than asked for; the loop goes on behind them.
        out += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}
#endif
