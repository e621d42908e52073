/*
 * Holds a VirtualLock on a block's pages as a move-only owner: at_ is set only while a lock is
 * held, and a move empties its source, so one lock is released once.
 */
#include "document/locked_pages.h"

#include "document/store/secret_block.h"

#include <windows.h>

#include <utility>

LockedPages::LockedPages(const SecretBlock& block) {
    // Best effort: a process over its working-set minimum still works.
    if (block && VirtualLock(block.data(), block.page_bytes())) {
        at_ = block.data();
        size_ = block.page_bytes();
    }
}

LockedPages::~LockedPages() {
    Unlock();
}

LockedPages::LockedPages(LockedPages&& other) noexcept
    : at_(std::exchange(other.at_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LockedPages& LockedPages::operator=(LockedPages&& other) noexcept {
    // Without this test, self-assignment would unlock the pages and keep nothing.
    if (this != &other) {
        Unlock();
        at_ = std::exchange(other.at_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void LockedPages::Unlock() {
    if (at_)
        VirtualUnlock(at_, size_);
    // Cleared so that a repeated call does nothing.
    at_ = nullptr;
    size_ = 0;
}
