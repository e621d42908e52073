// The platform's cryptographically strong random bytes, in the form the
// password generator takes (context unused). One source for the window and
// both builds of the companion.
#pragma once
#include <cstddef>

bool SystemRandomBytes(void* context, unsigned char* out, size_t count);
