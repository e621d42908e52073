// Memory that held a password or deciphered records is wiped before it is
// given back, in a way the compiler may not drop as a dead store.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

void WipeMemory(void* data, size_t size);

// Memory for secrets. Large blocks come from the system with their pages
// already in place (one call, rather than a fault for every page touched);
// every block is wiped before it is given back.
void* AllocateSecret(size_t size);
void FreeSecret(void* block, size_t size);

template <class T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <class U> WipingAllocator(const WipingAllocator<U>&) {}
    T* allocate(size_t n) {
        void* block = AllocateSecret(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    // Growing a buffer leaves the new bytes as they come: every user writes
    // them before reading, and a megabyte of zeros first costs its time.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    void deallocate(T* p, size_t n) { FreeSecret(p, n * sizeof(T)); }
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
