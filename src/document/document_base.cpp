#include "document/document_base.h"

#include "document/account_document.h"

#include <cstring>

void DocumentBase::Keep(const AccountDocument& document) {
    const size_t size = document.RecordCount * sizeof(AccountRecord);
    // The block is kept while it has room, so that a save pays no new pages.
    if (!block_ || block_.Size() < size) {
        block_.Release();
        block_ = GlobalBlock::Allocate(size ? size : sizeof(AccountRecord),
                                       GlobalBlock::Contents::Secret);
    }
    known_ = static_cast<bool>(block_);
    count_ = known_ ? document.RecordCount : 0;
    if (!known_)
        return;
    memcpy(block_.Bytes(), document.Records, size);
    WipeMemory(block_.Bytes() + size, block_.Size() - size);
}

void DocumentBase::Wipe() {
    if (block_)
        WipeMemory(block_.Bytes(), block_.Size());
    count_ = 0;
    known_ = false;
}

MergeSide DocumentBase::Side() const {
    return {reinterpret_cast<const AccountRecord*>(block_.Bytes()), count_};
}

DocumentBase& OpenDocumentBase() {
    static DocumentBase base;
    return base;
}
