// Feeds arbitrary files through the store's read, the one both programs use
// (open, header, size and record checks), then decodes what it accepts.
#include "document/store/document_store.h"
#include "document/store/record_fields.h"
#include "support/fresh_work_memory.h"
#include "support/memory_file_operations.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

AccountRecord records[kMaxRecords];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFileOperations files;
    std::vector<unsigned char>& bytes = files.files["doc"];
    bytes.assign(data, data + size);
    // A protected file's key costs what its header asks, up to a gigabyte:
    // the smallest parameters keep every input quick, and a wrong key still
    // runs the whole reader up to the tag.
    const uint32_t cheapest[3] = {8 * 1024, 1, 1};
    if (size >= 24 && memcmp(data, "\xF4\xDE\xBC\x0A", 4) == 0)
        memcpy(bytes.data() + 12, cheapest, sizeof cheapest);
    // The stored digest stands for a correct password, so every image gets
    // past the password check and on to its records.
    uint32_t digest = 0;
    if (size >= 12)
        memcpy(&digest, data + 8, sizeof digest);
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", digest, false});
    if (read.fault)
        return 0;
    DecodeStagedRecords(read, records);
    for (uint32_t i = 0; i < read.header.recordCount; ++i)
        for (const FieldLayout& layout : kFieldLayouts) {
            const char* text = FieldBytes(records[i], layout.field);
            const size_t length = strnlen(text, layout.memory.width);
            if (length == layout.memory.width || !IsWellFormedUtf8(text, length))
                __builtin_trap();
        }
    return 0;
}
