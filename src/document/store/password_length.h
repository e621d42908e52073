// The shortest and the longest access password a document takes: the
// window's password dialogs and the companion refuse a shorter new one
// alike, and the digest stops at the longest, as the dialogs take it.
#pragma once
#include <cstddef>

constexpr size_t kMinPasswordLength = 4;
constexpr size_t kMaxPasswordLength = 254;
