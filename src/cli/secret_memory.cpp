#include "cli/secret_memory.h"

#include <cstring>

void WipeMemory(void* data, size_t size) {
    if (!data || size == 0)
        return;
    memset(data, 0, size);
    // The compiler must assume the asm reads the memory, so the memset stays.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}

bool PasswordText::Assign(const char* text, size_t length) {
    WipeMemory(text_, sizeof text_);
    length_ = 0;
    if (length > kCapacity)
        return false;
    memcpy(text_, text, length);
    length_ = length;
    return true;
}
