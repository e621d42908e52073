// The records of a document a command works on, in memory for secrets.
#pragma once
#include "cli/secret_memory.h"
#include "document/account_document.h"

#include <cstdint>

// A record table of kMaxRecords slots on the heap, taken when first needed;
// the slots that were ever used are wiped when it goes.
class RecordTable {
  public:
    RecordTable() = default;
    ~RecordTable();
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;
    AccountRecord* Records();
    const AccountRecord* Records() const { return records_; }
    uint32_t Count() const { return count_; }
    void SetCount(uint32_t count);
    // False when the table is full.
    bool Append(const AccountRecord& record);

  private:
    AccountRecord* records_ = nullptr;
    uint32_t count_ = 0;
    uint32_t used_ = 0; // the most slots ever counted
};
