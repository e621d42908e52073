#include "document/document_base.h"

#include "document/account_document.h"
#include "document/document_key.h"

#include <cstring>

namespace {

// A keystream to mask with, not a cipher: the base only must not be found
// in the clear by whatever reads the process's memory in passing. Copied
// and masked in one pass, a word at a time: every save keeps the whole
// document here, and a pass of its own per byte cost a millisecond.
void MaskedCopy(unsigned char* to, const unsigned char* from, size_t size, uint64_t seed) {
    uint64_t state = seed;
    for (size_t at = 0; at < size; at += 8) {
        state += 0x9E3779B97F4A7C15u;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        if (size - at >= 8) {
            uint64_t word;
            memcpy(&word, from + at, 8);
            word ^= z;
            memcpy(to + at, &word, 8);
            continue;
        }
        for (size_t i = 0; at + i < size; ++i)
            to[at + i] = from[at + i] ^ static_cast<unsigned char>(z >> (8 * i));
    }
}

} // namespace

void DocumentBase::Keep(const AccountDocument& document, const DocumentKey& key) {
    const size_t size = document.recordCount * sizeof(AccountRecord);
    // The block is kept while it has room, so that a save pays no new pages.
    if (!block_ || block_.Size() < size) {
        block_.Release();
        block_ = GlobalBlock::Allocate(size ? size : sizeof(AccountRecord),
                                       GlobalBlock::Contents::Secret);
    }
    known_ = static_cast<bool>(block_);
    count_ = known_ ? document.recordCount : 0;
    if (!known_)
        return;
    unsigned char seed[sizeof seed_] = {};
    if (!key.Random() || !key.Random()(key.RandomContext(), seed, sizeof seed))
        memcpy(seed, &block_, sizeof seed < sizeof block_ ? sizeof seed : sizeof block_);
    memcpy(&seed_, seed, sizeof seed_);
    MaskedCopy(block_.Bytes(), reinterpret_cast<const unsigned char*>(document.records), size,
               seed_);
    WipeMemory(block_.Bytes() + size, block_.Size() - size);
}

void DocumentBase::Wipe() {
    if (block_)
        WipeMemory(block_.Bytes(), block_.Size());
    count_ = 0;
    seed_ = 0;
    known_ = false;
}

void DocumentBase::Unmask(AccountRecord* out) const {
    const size_t size = count_ * sizeof(AccountRecord);
    if (!size)
        return;
    MaskedCopy(reinterpret_cast<unsigned char*>(out), block_.Bytes(), size, seed_);
}

DocumentBase& OpenDocumentBase() {
    static DocumentBase base;
    return base;
}
