/*
 * Allocates, transfers and frees the locked global blocks. A null bytes_ marks an empty block, and
 * each block has one owner at a time.
 */
#include "win/handles.h"

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
    // Without this test, assigning a block to itself would free it.
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        secret_ = std::exchange(other.secret_, false);
    }
    return *this;
}

GlobalBlock GlobalBlock::Allocate(size_t size, Contents contents) {
    GlobalBlock block;
    HGLOBAL handle = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : nullptr;
    if (!handle)
        return block;
    block.bytes_ = static_cast<unsigned char*>(GlobalLock(handle));
    // A block that cannot be locked is freed here, because Release would take it for empty.
    if (!block.bytes_) {
        GlobalFree(handle);
        return block;
    }
    block.size_ = size;
    block.secret_ = contents == Contents::Secret;
    return block;
}

void GlobalBlock::Release() {
    if (!bytes_)
        return;
    // Wiping comes before unlocking, while the address is still sure to be valid.
    if (secret_)
        WipeMemory(bytes_, size_);
    HGLOBAL handle = GlobalHandle(bytes_);
    GlobalUnlock(handle);
    GlobalFree(handle);
    bytes_ = nullptr;
    size_ = 0;
    secret_ = false;
}
