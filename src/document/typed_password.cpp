/*
 * Copies a typed password into a fixed-size block, wiping the previous one first, so a refused Set
 * leaves Given() false and Length() 0.
 */
#include "document/typed_password.h"

#include <cstring>

TypedPassword::TypedPassword() : block_(Capacity()), lock_(block_) {}

bool TypedPassword::Set(const char* text, size_t length) {
    Clear();
    if (!block_ || length > Capacity())
        return false;
    memcpy(block_.data(), text, length);
    length_ = length;
    given_ = true;
    return true;
}

void TypedPassword::Clear() {
    WipeSecret(block_.data(), block_.size());
    length_ = 0;
    given_ = false;
}
