// Feeds arbitrary file images through the reader's pure steps: header
// checks, the size check and the decoding of the record area.
#include "document/store/document_format.h"

#include <cstring>
#include <vector>

namespace {
AccountRecord records[MaxRecords];
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DocumentHeader header;
    if (size < sizeof header)
        return 0;
    memcpy(&header, data, sizeof header);
    // The stored digest stands for a correct password, so every image gets
    // past the password check and on to its records.
    if (CheckHeader(header, header.PasswordDigest) != HeaderCheck::Ok)
        return 0;
    if (size < ExpectedFileSize(header))
        return 0;
    std::vector<unsigned char> area(
        data + sizeof header, data + sizeof header + (ExpectedFileSize(header) - sizeof header));
    DecodeRecordArea(header, area.data(), records);
    for (uint32_t i = 0; i < header.RecordCount; ++i) {
        const AccountRecord& r = records[i];
        if (strlen(r.AccountName) >= sizeof r.AccountName ||
            strlen(r.Comments) >= sizeof r.Comments)
            __builtin_trap();
    }
    return 0;
}
