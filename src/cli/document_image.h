// A document file held in memory: checking and deciphering one that was
// read, and building the bytes of one to write, with the pure rules of the
// program's own reader and writer.
#pragma once
#include "cli/secret_memory.h"
#include "document/account_document.h"

#include <cstdint>
#include <memory>

// A record table of MaxRecords slots on the heap, wiped when it goes.
class RecordTable {
  public:
    RecordTable();
    ~RecordTable();
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;
    AccountRecord* Records() { return records_.get(); }
    const AccountRecord* Records() const { return records_.get(); }
    uint32_t Count() const { return count_; }
    void SetCount(uint32_t count) { count_ = count; }
    // False when the table is full.
    bool Append(const AccountRecord& record);

  private:
    std::unique_ptr<AccountRecord[]> records_;
    uint32_t count_ = 0;
};

enum class ImageFault { None, NoHeader, BadSignature, WrongPassword, TooManyRecords, Truncated };

struct OpenedDocument {
    DocumentHeader header = {};
    RecordTable table;
    bool legacy = false;
    uint64_t expectedSize = 0; // what the header says the file holds
    uint64_t actualSize = 0;
};

// In the reader's order: header present, signature, password, record count,
// then the records all there. A file longer than its records is read like
// the program reads it; `verify` reports it.
ImageFault OpenDocumentImage(const unsigned char* bytes, size_t size, uint32_t digest,
                             OpenedDocument& document);

// The file the program would write for these records: `header` as read (the
// text fields keep their bytes after the zero), the writer's fields stored
// over it, the digest given and the record area enciphered.
SecretBytes BuildDocumentImage(const DocumentHeader& header, uint32_t digest,
                               const RecordTable& table);
