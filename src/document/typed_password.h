// An access password as the user typed it (UTF-8 in normal form C, no terminating
// zero), handed from a password dialog to the key derivation of a protected
// document and wiped as soon as the key is there. It lives in a locked page
// of its own, wiped when it goes or is cleared.
#pragma once
#include "document/locked_pages.h"
#include "document/store/secret_block.h"

#include <cstddef>

class TypedPassword {
  public:
    TypedPassword();
    TypedPassword(const TypedPassword&) = delete;
    TypedPassword& operator=(const TypedPassword&) = delete;

    // Keeps at most Capacity() bytes of `text`; false when there is no room.
    bool Set(const char* text, size_t length);
    void Clear();
    const unsigned char* Bytes() const { return block_.data(); }
    size_t Length() const { return length_; }
    bool Given() const { return given_; }
    // The longest entry a password dialog takes.
    static constexpr size_t Capacity() { return 4 * 254; }

  private:
    SecretBlock block_; // before the lock, which goes first
    LockedPages lock_;
    size_t length_ = 0;
    bool given_ = false;
};
