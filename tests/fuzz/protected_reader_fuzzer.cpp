// Feeds arbitrary file images through the protected reader under one key
// derived once with the smallest parameters a reader accepts; then seals
// the same bytes as records and reads them back, so that the steps after a
// good tag see arbitrary records too.
#include "document/store/protected_format.h"
#include "document/store/text_encoding.h"

#include <cstring>
#include <vector>

namespace {

AccountRecord records[kMaxRecords];
unsigned char area[kMaxRecords * kWideRecordSize];

bool CountingRandom(void* context, unsigned char* out, size_t count) {
    unsigned char& next = *static_cast<unsigned char*>(context);
    for (size_t i = 0; i < count; ++i)
        out[i] = next++;
    return true;
}

// The golden document's key: kGoldenPassword with the salt 1, 2, ... 32.
const ProtectedKey& Key() {
    static ProtectedKey key;
    static const bool derived = [] {
        unsigned char salt[kProtectedSaltSize];
        unsigned char next = 1;
        CountingRandom(&next, salt, sizeof salt);
        const char password[] = "Golden Key 1";
        return DeriveProtectedKey(reinterpret_cast<const unsigned char*>(password),
                                  sizeof password - 1, kMinKdfParameters, salt,
                                  key) == KeyResult::Ok;
    }();
    if (!derived)
        __builtin_trap();
    return key;
}

// Every text read is ended by its zero within its field and is UTF-8.
void CheckTerminated(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        for (const FieldLayout& layout : kFieldLayouts) {
            const char* text = FieldBytes(records[i], layout.field);
            const size_t length = strnlen(text, layout.memory.width);
            if (length >= layout.memory.width || !IsWellFormedUtf8(text, length))
                __builtin_trap();
        }
}

ProtectedFault Open(const uint8_t* data, size_t size, uint32_t& count) {
    ProtectedHeader header;
    const ProtectedFault fault = OpenProtected(data, size, Key(), area, sizeof area, count, header);
    if (fault == ProtectedFault::None &&
        DecodeProtectedRecords(header, area, count, TextCodec{}, records))
        __builtin_trap(); // code page 1252 holds every byte
    return fault;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t count = 0;
    if (Open(data, size, count) == ProtectedFault::None)
        CheckTerminated(count);
    else if (count != 0)
        __builtin_trap();

    const uint32_t sealed = static_cast<uint32_t>(
        size / sizeof(AccountRecord) < kMaxRecords ? size / sizeof(AccountRecord) : kMaxRecords);
    std::vector<AccountRecord> plain(sealed);
    if (sealed)
        memcpy(plain.data(), data, sealed * sizeof(AccountRecord));
    std::vector<unsigned char> image(ProtectedDocumentSize(sealed));
    unsigned char next = size ? data[0] : 0;
    if (!SealProtected(Key(), plain.data(), sealed, CountingRandom, &next, image.data(),
                       image.size()))
        __builtin_trap();
    if (Open(image.data(), image.size(), count) != ProtectedFault::None || count != sealed)
        __builtin_trap();
    CheckTerminated(count);
    return 0;
}
