// The key of the open protected document, kept from its read (or the
// password just set) until it is closed, replaced or its password changes:
// never the password itself. The key's page is locked against paging where
// the system allows it. The holder also carries the random source that new
// salts and every write's nonce come from.
#pragma once
#include "document/locked_pages.h"
#include "document/store/protected_format.h"

#include <optional>

// Overwrites the stack below the caller's frame: a key derivation leaves
// its last blocks there (measured with the 32-bit libgcrypt).
void WipeSpentStack();

class DocumentKey {
  public:
    DocumentKey(ProtectedRandomBytes random, void* context) : random_(random), context_(context) {}
    ~DocumentKey() { Clear(); }
    DocumentKey(const DocumentKey&) = delete;
    DocumentKey& operator=(const DocumentKey&) = delete;

    bool Valid() const { return key_ && key_->Valid(); }
    // The kept key, or null when the document is a classic one.
    const ProtectedKey* Key() const { return Valid() ? &*key_ : nullptr; }
    // Takes `key` over (it is left empty), wiping the one kept before.
    void Keep(ProtectedKey&& key);
    // Wipes the kept key.
    void Clear();
    bool Locked() const { return lock_.Locked(); }

    ProtectedRandomBytes Random() const { return random_; }
    void* RandomContext() const { return context_; }

  private:
    ProtectedRandomBytes random_;
    void* context_;
    std::optional<ProtectedKey> key_; // before the lock, which goes first
    LockedPages lock_;
};
