// The platform's cryptographically strong random bytes, in the form the
// password generator takes.
#pragma once
#include <cstddef>

bool SystemRandomBytes(void* context, unsigned char* out, size_t count);
