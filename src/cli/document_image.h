// A document file held in memory: checking and deciphering one that was
// read, and building the bytes of one to write, with the pure rules of the
// program's own reader and writer.
#pragma once
#include "cli/secret_memory.h"
#include "document/account_document.h"

#include <cstdint>
#include <memory>

// A record table of MaxRecords slots on the heap, taken when first needed;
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

enum class ImageFault { None, NoHeader, BadSignature, WrongPassword, TooManyRecords, Truncated };

struct OpenedDocument {
    DocumentHeader header = {};
    RecordTable table;
    // The records: in the table, or deciphered in place in the file's bytes.
    const AccountRecord* records = nullptr;
    uint32_t Count() const { return header.RecordCount; }
    bool legacy = false;
    uint64_t expectedSize = 0; // what the header says the file holds
    uint64_t actualSize = 0;
};

// In the reader's order: header present, signature, password, record count,
// then the records all there. A file longer than its records is read like
// the program reads it; `verify` reports it.
// `bytes` stay as read, and the records go to the table, unless `inPlace`:
// then a current file's records are deciphered where they are, which
// spares a megabyte when nothing is written back.
ImageFault OpenDocumentImage(unsigned char* bytes, size_t size, uint32_t digest,
                             OpenedDocument& document, bool inPlace);

// The file the program would write for these records: `header` as read (the
// text fields keep their bytes after the zero), the writer's fields stored
// over it, the digest given and the record area enciphered.
SecretBytes BuildDocumentImage(const DocumentHeader& header, uint32_t digest,
                               const RecordTable& table);
