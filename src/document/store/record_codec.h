// Records between memory (UTF-8) and each format's records on disk. The
// one place that knows which format keeps its texts in which encoding.
#pragma once
#include "document/account_document.h"
#include "document/store/record_fields.h"
#include "document/store/text_encoding.h"

#include <cstdint>

// What stopped a conversion: the record (from 0), its field and why.
struct RecordProblem {
    uint32_t record = 0;
    AccountField field = AccountField::AccountName;
    TextProblem text;

    explicit operator bool() const { return static_cast<bool>(text); }
};

// Classic records (or those of a protected file of version 4.0) into
// memory. A text that fills its field without a zero ends at the field's
// end. Fails only for a code page the platform does not know.
RecordProblem DecodeClassicRecords(const ClassicAccountRecord* in, uint32_t count,
                                   const TextCodec& codec, AccountRecord* out);
// Legacy records into memory; WebSite is left empty.
RecordProblem DecodeLegacyRecords(const LegacyAccountRecord* in, uint32_t count,
                                  const TextCodec& codec, AccountRecord* out);

// Memory into classic records; stops at the first text that the code page
// cannot hold or that does not fit its field.
RecordProblem EncodeClassicRecords(const AccountRecord* in, uint32_t count, const TextCodec& codec,
                                   ClassicAccountRecord* out);

// The records of a protected file of version 4.1 (kWideRecordSize bytes
// each, UTF-8) into memory; a malformed sequence reads as U+FFFD.
void DecodeWideRecords(const unsigned char* in, uint32_t count, AccountRecord* out);
// Memory into 4.1 records; a longer text is cut between two characters to
// leave room for its zero (the store refuses one first, by name).
void EncodeWideRecords(const AccountRecord* in, uint32_t count, unsigned char* out);

// The first text of the records that a 4.1 record could not keep, without
// writing anything.
RecordProblem CheckWideRecords(const AccountRecord* records, uint32_t count);
