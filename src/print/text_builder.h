// Builds a zero-terminated text in a fixed buffer, never past its end.
#pragma once
#include <cstddef>
#include <cstring>

class TextBuilder {
  public:
    TextBuilder(char* buffer, size_t size) : buffer_(buffer), size_(size) {
        if (size_ > 0)
            buffer_[0] = '\0';
    }

    // Appends as much of text as fits.
    void Append(const char* text) { Append(text, std::strlen(text)); }
    void Append(const char* text, size_t length) {
        if (length > Room())
            length = Room();
        Put(text, length);
    }

    // Appends text only when all of it fits; otherwise appends nothing and
    // returns false.
    bool AppendWhole(const char* text, size_t length) {
        if (length > Room())
            return false;
        Put(text, length);
        return true;
    }

    size_t Length() const { return length_; }

  private:
    size_t Room() const { return size_ == 0 ? 0 : size_ - 1 - length_; }
    void Put(const char* text, size_t length) {
        if (length == 0)
            return;
        std::memcpy(buffer_ + length_, text, length);
        length_ += length;
        buffer_[length_] = '\0';
    }

    char* buffer_;
    size_t size_;
    size_t length_ = 0;
};
