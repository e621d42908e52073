#include "document/document_base.h"

#include "document/account_document.h"
#include "document/document_key.h"
#include "document/store/record_fields.h"

#include <cstring>

namespace {

// A keystream to mask with, not a cipher: the base only must not be found
// in the clear by whatever reads the process's memory in passing. One word
// of it for each eight bytes of the base, never repeating.
class Pad {
  public:
    explicit Pad(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15u;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

  private:
    uint64_t state_;
};

// Eight bytes masked (or unmasked) in place, fewer at the end.
void MaskWord(unsigned char* bytes, size_t size, Pad& pad) {
    uint64_t word = 0;
    memcpy(&word, bytes, size);
    word ^= pad.Next();
    memcpy(bytes, &word, size);
}

// The base is masked as it is packed, a record at a time, so that no more
// than one record lies in it in the clear.
class Masking {
  public:
    Masking(unsigned char* bytes, uint64_t seed) : bytes_(bytes), pad_(seed) {}
    // Whole words only, in a loop of its own: it runs over every byte of
    // the base at each save.
    void Through(size_t end) {
        Pad pad = pad_;
        size_t done = done_;
        for (; end - done >= 8; done += 8) {
            uint64_t word;
            memcpy(&word, bytes_ + done, sizeof word);
            word ^= pad.Next();
            memcpy(bytes_ + done, &word, sizeof word);
        }
        pad_ = pad;
        done_ = done;
    }
    void Finish(size_t end) {
        Through(end);
        if (end > done_)
            MaskWord(bytes_ + done_, end - done_, pad_);
    }

  private:
    unsigned char* bytes_;
    Pad pad_;
    size_t done_ = 0;
};

// The masked base read back in order, a word unmasked at a time.
class Unmasking {
  public:
    Unmasking(const unsigned char* bytes, size_t size, uint64_t seed)
        : bytes_(bytes), size_(size), pad_(seed) {}
    ~Unmasking() { WipeMemory(clear_, sizeof clear_); }
    Unmasking(const Unmasking&) = delete;
    Unmasking& operator=(const Unmasking&) = delete;
    void Take(void* to, size_t size) {
        auto* out = static_cast<unsigned char*>(to);
        for (size_t i = 0; i < size && at_ < size_; ++i, ++at_) {
            if (at_ % 8 == 0) {
                const size_t left = size_ - at_ < 8 ? size_ - at_ : 8;
                memcpy(clear_, bytes_ + at_, left);
                MaskWord(clear_, left, pad_);
            }
            out[i] = clear_[at_ % 8];
        }
    }

  private:
    const unsigned char* bytes_;
    size_t size_;
    Pad pad_;
    size_t at_ = 0;
    unsigned char clear_[8] = {};
};

// The base keeps each field's text after its length, not the records
// whole: most of a record is zeros, and every save would copy and mask two
// megabytes to keep a few hundred kilobytes of text.
using FieldLength = uint16_t;
static_assert(WidestMemoryField() <= 0xFFFF);

} // namespace

void DocumentBase::Keep(const AccountDocument& document, const DocumentKey& key) {
    const uint32_t count = document.recordCount;
    const size_t room = count * (sizeof(AccountRecord) + kAccountFieldCount * sizeof(FieldLength));
    // The block is kept while it has room, so that a save pays no new pages.
    if (!block_ || block_.Size() < room) {
        block_.Release();
        block_ = GlobalBlock::Allocate(room ? room : sizeof(AccountRecord),
                                       GlobalBlock::Contents::Secret);
        used_ = 0;
    }
    known_ = static_cast<bool>(block_);
    count_ = known_ ? count : 0;
    if (!known_)
        return;
    unsigned char seed[sizeof seed_] = {};
    if (!key.Random() || !key.Random()(key.RandomContext(), seed, sizeof seed))
        memcpy(seed, &block_, sizeof seed < sizeof block_ ? sizeof seed : sizeof block_);
    memcpy(&seed_, seed, sizeof seed_);
    unsigned char* to = block_.Bytes();
    Masking masking(to, seed_);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        for (const FieldLayout& layout : kFieldLayouts) {
            const std::string_view text = FieldText(document.records[i], layout.field);
            const FieldLength length = static_cast<FieldLength>(text.size());
            memcpy(to + at, &length, sizeof length);
            memcpy(to + at + sizeof length, text.data(), text.size());
            at += sizeof length + text.size();
        }
        masking.Through(at);
    }
    masking.Finish(at);
    // What a longer base before this one left past its end.
    if (used_ > at)
        WipeMemory(to + at, used_ - at);
    used_ = at;
}

void DocumentBase::Wipe() {
    if (block_)
        WipeMemory(block_.Bytes(), block_.Size());
    count_ = 0;
    used_ = 0;
    seed_ = 0;
    known_ = false;
}

void DocumentBase::Unmask(AccountRecord* out) const {
    if (!count_)
        return;
    memset(out, 0, count_ * sizeof(AccountRecord));
    Unmasking base(block_.Bytes(), used_, seed_);
    for (uint32_t i = 0; i < count_; ++i) {
        for (const FieldLayout& layout : kFieldLayouts) {
            FieldLength length = 0;
            base.Take(&length, sizeof length);
            base.Take(FieldBytes(out[i], layout.field),
                      length < layout.memory.width ? length : layout.memory.width);
        }
    }
}

DocumentBase& OpenDocumentBase() {
    static DocumentBase base;
    return base;
}
