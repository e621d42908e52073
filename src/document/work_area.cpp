#include "document/work_area.h"

#include "document/account_document.h"
#include "document/store/protected_format.h"

namespace {

// The largest document file of either kind: a full protected one.
constexpr size_t kWholeFile = ProtectedDocumentSize(kMaxRecords);
static_assert(kWholeFile >= sizeof(DocumentHeader) + kMaxRecords * sizeof(ClassicAccountRecord));

// A read meets a file's end by asking one byte more than it holds.
constexpr size_t kKeptSize = kWholeFile + 1;

// Zero until first used, so untouched areas cost no memory.
struct KeptArea {
    unsigned char bytes[kKeptSize];
    bool busy;
};
// Indexed by WorkAreaKind, so its values must stay within 0 to 2.
KeptArea kept[3];

} // namespace

WorkArea::WorkArea(WorkAreaKind kind, size_t size) {
    if (size == 0)
        return;
    KeptArea& area = kept[static_cast<int>(kind)];
    if (size <= kKeptSize && !area.busy) {
        area.busy = true;
        busy_ = &area.busy;
        bytes_ = area.bytes;
    } else {
        fresh_ = GlobalBlock::Allocate(size, GlobalBlock::Contents::Secret);
        bytes_ = fresh_.Bytes();
    }
    if (bytes_)
        size_ = size;
}

WorkArea::~WorkArea() {
    if (!busy_)
        return; // a fresh block wipes itself
    // Wipes just the size_ bytes lent, so users must not write past them.
    WipeMemory(bytes_, size_);
    *busy_ = false;
}
