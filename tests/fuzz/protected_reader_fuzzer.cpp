// Feeds arbitrary file images through the protected reader under one key
// derived once with the smallest parameters a reader accepts; then seals
// the same bytes as records and reads them back, so that the steps after a
// good tag see arbitrary records too.
#include "document/store/protected_format.h"

#include <cstring>
#include <vector>

namespace {

AccountRecord records[MaxRecords];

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

void CheckTerminated(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const AccountRecord& r = records[i];
        if (strnlen(r.AccountName, sizeof r.AccountName) >= sizeof r.AccountName ||
            strnlen(r.LoginName, sizeof r.LoginName) >= sizeof r.LoginName ||
            strnlen(r.Password, sizeof r.Password) >= sizeof r.Password ||
            strnlen(r.WebSite, sizeof r.WebSite) >= sizeof r.WebSite ||
            strnlen(r.Comments, sizeof r.Comments) >= sizeof r.Comments)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t count = 0;
    if (OpenProtected(data, size, Key(), records, MaxRecords, count) == ProtectedFault::None)
        CheckTerminated(count);
    else if (count != 0)
        __builtin_trap();

    const uint32_t sealed = static_cast<uint32_t>(
        size / sizeof(AccountRecord) < MaxRecords ? size / sizeof(AccountRecord) : MaxRecords);
    std::vector<AccountRecord> plain(sealed);
    if (sealed)
        memcpy(plain.data(), data, sealed * sizeof(AccountRecord));
    std::vector<unsigned char> image(ProtectedDocumentSize(sealed));
    unsigned char next = size ? data[0] : 0;
    if (!SealProtected(Key(), plain.data(), sealed, CountingRandom, &next, image.data(),
                       image.size()))
        __builtin_trap();
    if (OpenProtected(image.data(), image.size(), Key(), records, MaxRecords, count) !=
            ProtectedFault::None ||
        count != sealed)
        __builtin_trap();
    CheckTerminated(count);
    return 0;
}
