/*
 * Hands out zeroed whole pages and wipes them before giving them back. The constructor sets data_
 * only once the memory is there, so a null data_ marks an empty block, on which Release does
 * nothing. The destructor and move assignment both free through Release, and a move empties its
 * source, so no mapping is freed twice.
 */
#include "document/store/secret_block.h"

#include <cstring>
#include <new>
#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr size_t kPageSize = 4096;
size_t PageSize() {
    return kPageSize;
}
#else
size_t PageSize() {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : 4096;
}
#endif

} // namespace

void WipeSecret(void* data, size_t size) {
    if (!data || size == 0)
        return;
    memset(data, 0, size);
    // The compiler must assume the asm reads the memory, so the memset stays.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}

SecretBlock::SecretBlock(size_t size) {
    const size_t page = PageSize();
    // Rounds up to whole pages: with 4096-byte pages, 254 gives 4096 and 4097 gives 8192. A size
    // near the top of size_t wraps to a small result, which the next check refuses.
    const size_t mapped = (size + page - 1) / page * page;
    if (size == 0 || mapped < size)
        return;
#ifdef _WIN32
    void* block = ::operator new(mapped, std::align_val_t(page), std::nothrow);
    if (!block)
        return;
    memset(block, 0, mapped);
#else
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return;
    // Best effort: a process over its locked-memory limit still works.
    locked_ = mlock(block, mapped) == 0;
#ifdef MADV_DONTDUMP
    madvise(block, mapped, MADV_DONTDUMP);
#endif
#endif
    data_ = static_cast<unsigned char*>(block);
    size_ = size;
    mapped_ = mapped;
}

SecretBlock::~SecretBlock() {
    Release();
}

SecretBlock::SecretBlock(SecretBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)), locked_(std::exchange(other.locked_, false)) {}

SecretBlock& SecretBlock::operator=(SecretBlock&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
        locked_ = std::exchange(other.locked_, false);
    }
    return *this;
}

void SecretBlock::Release() {
    if (!data_)
        return;
    // Covers the whole mapping, not just size_ bytes, and comes before munlock, so locked pages
    // cannot be swapped out with the secret still in them.
    WipeSecret(data_, mapped_);
#ifdef _WIN32
    ::operator delete(data_, std::align_val_t(PageSize()));
#else
    if (locked_)
        munlock(data_, mapped_);
    munmap(data_, mapped_);
#endif
    data_ = nullptr;
    size_ = mapped_ = 0;
    locked_ = false;
}
