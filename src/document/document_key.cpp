#include "document/document_key.h"

#include <utility>

void DocumentKey::Keep(ProtectedKey&& key) {
    Clear();
    key_.emplace(std::move(key));
    lock_ = LockedPages(key_->Block());
}

void DocumentKey::Clear() {
    lock_.Unlock();
    key_.reset(); // the key's block wipes itself
}
