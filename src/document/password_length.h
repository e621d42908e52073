// The shortest access password a document takes: the window's password
// dialogs and the companion refuse a shorter new one alike. The longest is
// kMaxPasswordLength (document/cipher_keys.h), where the digest stops.
#pragma once
#include <cstddef>

constexpr size_t kMinPasswordLength = 4;
