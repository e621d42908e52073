// Keeps the pages of a secret block out of the page file for as long as it
// lives, where the system allows it; the pages are unlocked again before the
// block that holds them goes.
#pragma once
#include <cstddef>

class SecretBlock;

class LockedPages {
  public:
    LockedPages() = default;
    // Locks the block's whole pages; Locked() says whether the system agreed.
    explicit LockedPages(const SecretBlock& block);
    ~LockedPages();
    LockedPages(LockedPages&& other) noexcept;
    LockedPages& operator=(LockedPages&& other) noexcept;
    LockedPages(const LockedPages&) = delete;
    LockedPages& operator=(const LockedPages&) = delete;

    bool Locked() const { return at_ != nullptr; }
    void Unlock();

  private:
    void* at_ = nullptr;
    size_t size_ = 0;
};
