// Memory that held a password or deciphered records is wiped before it is
// given back, in a way the compiler may not drop as a dead store.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

void WipeMemory(void* data, size_t size);

template <class T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U> WipingAllocator(const WipingAllocator<U>&) {}
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) {
        WipeMemory(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const WipingAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const WipingAllocator<U>&) const { return false; }
};

using SecretBytes = std::vector<unsigned char, WipingAllocator<unsigned char>>;

// A string's short-text buffer lives inside the object, which the allocator
// never sees; the destructor wipes it too.
class SecretString : public std::basic_string<char, std::char_traits<char>, WipingAllocator<char>> {
  public:
    using Base = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
    using Base::Base;
    SecretString() = default;
    SecretString(const Base& other) : Base(other) {}
    SecretString(Base&& other) : Base(std::move(other)) {}
    SecretString(const SecretString&) = default;
    SecretString(SecretString&&) = default;
    SecretString& operator=(const SecretString&) = default;
    SecretString& operator=(SecretString&&) = default;
    ~SecretString() { WipeMemory(&(*this)[0], capacity()); }
};

// A password as the dialogs hold one: at most 255 characters in a fixed
// buffer that is wiped when it goes.
class PasswordText {
  public:
    static constexpr size_t kCapacity = 255;
    PasswordText() = default;
    ~PasswordText() { WipeMemory(text_, sizeof text_); }
    PasswordText(const PasswordText&) = delete;
    PasswordText& operator=(const PasswordText&) = delete;
    // False, leaving the text empty, when it does not fit.
    bool Assign(const char* text, size_t length);
    const char* Text() const { return text_; }
    size_t Length() const { return length_; }

  private:
    char text_[kCapacity + 1] = {};
    size_t length_ = 0;
};
