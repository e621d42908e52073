// The platform's cryptographically strong random source, in the shape the
// password generator takes (context unused).
#pragma once
#include <cstddef>

bool SystemRandomBytes(void* context, unsigned char* out, size_t count);
