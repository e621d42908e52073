// Memory for keys and deciphered records: whole pages of its own, kept out
// of the swap and of core dumps where the system allows it from here, and
// wiped before it is given back.
#pragma once
#include <cstddef>

// A wipe the compiler may not drop as a dead store.
void WipeSecret(void* data, size_t size);

class SecretBlock {
  public:
    SecretBlock() = default;
    // An empty block (false) when the memory is not there.
    explicit SecretBlock(size_t size);
    ~SecretBlock();
    SecretBlock(SecretBlock&& other) noexcept;
    SecretBlock& operator=(SecretBlock&& other) noexcept;
    SecretBlock(const SecretBlock&) = delete;
    SecretBlock& operator=(const SecretBlock&) = delete;

    unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    // Whole pages from data(): on Windows the platform layer locks them
    // (VirtualLock), which this code cannot call.
    size_t page_bytes() const { return mapped_; }
    bool locked() const { return locked_; }
    explicit operator bool() const { return data_ != nullptr; }

  private:
    void Release();
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;
    bool locked_ = false;
};
