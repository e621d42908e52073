#include "document/document_key.h"

#include "document/store/secret_block.h"

#include <utility>

// Kept out of line so that its array lies below the caller's frame, where the finished derivation
// had its own.
__attribute__((noinline)) void WipeSpentStack() {
    unsigned char area[64 * 1024];
    WipeSecret(area, sizeof area);
}

void DocumentKey::Keep(ProtectedKey&& key) {
    Clear();
    key_.emplace(std::move(key));
    // Locked only once the key is in its final place.
    lock_ = LockedPages(key_->Block());
}

void DocumentKey::Clear() {
    lock_.Unlock();
    key_.reset(); // the key's block wipes itself
}
