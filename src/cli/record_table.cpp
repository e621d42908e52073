#include "cli/record_table.h"

#include <cstring>
#include <new>

// Not zeroed: a slot is written whole before it is counted, and the pages
// of slots never used are never touched.
RecordTable::~RecordTable() {
    if (!records_)
        return;
    WipeMemory(records_, sizeof(AccountRecord) * used_);
    FreeSecret(records_, sizeof(AccountRecord) * kMaxRecords);
}

AccountRecord* RecordTable::Records() {
    if (!records_) {
        records_ = static_cast<AccountRecord*>(AllocateSecret(sizeof(AccountRecord) * kMaxRecords));
        if (!records_)
            throw std::bad_alloc();
    }
    return records_;
}

void RecordTable::SetCount(uint32_t count) {
    count_ = count < kMaxRecords ? count : kMaxRecords;
    if (count_ > used_)
        used_ = count_;
}

bool RecordTable::Append(const AccountRecord& record) {
    if (count_ >= kMaxRecords)
        return false;
    Records()[count_] = record;
    SetCount(count_ + 1);
    return true;
}
