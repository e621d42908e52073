// Generated passwords: each character drawn uniformly from kPasswordAlphabet
// with bytes from a random source the caller supplies.
#pragma once
#include <cstddef>

constexpr char kPasswordAlphabet[] =
    "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890";
constexpr size_t kPasswordAlphabetSize = sizeof kPasswordAlphabet - 1;
static_assert(kPasswordAlphabetSize == 62);

// Fills `out` with `count` random bytes; false when the source failed.
using RandomBytes = bool (*)(void* context, unsigned char* out, size_t count);

// Writes `length` characters and a terminating zero into `out` (room for
// `outSize` bytes). False, with `out` empty, when the source fails or the
// text does not fit.
bool GenerateRandomPassword(size_t length, RandomBytes source, void* context, char* out,
                            size_t outSize);
