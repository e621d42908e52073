// The pure rules of the document file: version to record size, the header
// checks, and turning a record area read from disk into records.
#pragma once
#include "document/account_document.h"
#include "document/store/record_codec.h"

constexpr const char* kProductText = "Cofferly for Windows 95/NT v3.5";
constexpr const char* kNoticeText = "Copyright (C) The Cofferly developers. All rights reserved.";

struct RecordSize {
    uint32_t bytes; // 1024, or 512 in a legacy file
    bool legacy;
};

RecordSize RecordSizeForVersion(const DocumentHeader& header);

enum class HeaderCheck { Ok, BadSignature, WrongPassword, TooManyRecords };

// In the order the reader reports them: signature, password, record count.
HeaderCheck CheckHeader(const DocumentHeader& header, uint32_t digest);

// Bytes the header says the file holds: the header and its records.
uint64_t ExpectedFileSize(const DocumentHeader& header);

// Deciphers a record area read from disk in place and turns it into
// records in memory, its texts read in the codec's code page: `area` holds
// RecordCount records of the header's record size; `out` has room for
// RecordCount records.
RecordProblem DecodeRecordArea(const DocumentHeader& header, unsigned char* area,
                               const TextCodec& codec, AccountRecord* out);

// The seven fields the writer stores; the text fields keep their bytes after
// the terminating zero.
void BuildHeader(DocumentHeader& header, uint32_t recordCount);
