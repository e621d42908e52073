// The damaged-file corpus of the reader's Wine tests, through the store's
// read (here also under ASan and UBSan): every image is refused by
// the header and size checks or decodes to terminated texts, never reading
// past what it holds.
#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "document/store/document_store.h"
#include "support/document_images.h"
#include "support/fresh_work_memory.h"
#include "support/memory_file_operations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Image(uint32_t count, uint16_t major, uint16_t minor) {
    DocumentHeader header = {};
    BuildHeader(header, count);
    header.majorVersion = major;
    header.minorVersion = minor;
    header.passwordDigest = PasswordDigest("pw");
    const size_t size = RecordSizeForVersion(header).bytes;
    std::string area(count * size, '\0');
    for (size_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<char>(i % 97 == 0 ? 0 : 'a' + i % 26);
    const std::vector<unsigned char> image = EncipheredDocument(header, area.data(), area.size());
    return std::string(image.begin(), image.end());
}

// True when the store's read refuses the image, or it decodes within its
// bytes to texts that end inside their fields.
bool ReadsCleanly(const std::string& image) {
    MemoryFileOperations files;
    files.files["doc"].assign(image.begin(), image.end());
    FreshWorkMemory memory;
    const ReadOutcome read = ReadDocumentFile(files, memory, {"doc", PasswordDigest("pw"), false});
    if (read.fault)
        return true;
    auto records = std::make_unique<AccountRecord[]>(kMaxRecords);
    DecodeStagedRecords(read, records.get());
    for (uint32_t i = 0; i < read.header.recordCount; ++i) {
        const AccountRecord& r = records[i];
        if (strnlen(r.accountName, sizeof r.accountName) == sizeof r.accountName ||
            strnlen(r.loginName, sizeof r.loginName) == sizeof r.loginName ||
            strnlen(r.password, sizeof r.password) == sizeof r.password ||
            strnlen(r.webSite, sizeof r.webSite) == sizeof r.webSite ||
            strnlen(r.comments, sizeof r.comments) == sizeof r.comments)
            return false;
    }
    return true;
}

} // namespace

TEST(DamagedImages, EveryCutFlipAndCountIsRefusedOrDecodedWithinItsBytes) {
    std::vector<std::string> images;
    for (const std::string& good : {Image(3, 3, 5), Image(3, 3, 4)}) {
        for (size_t length = 0; length <= good.size(); ++length)
            images.push_back(good.substr(0, length));
        for (size_t at = 0; at < 256; ++at) {
            std::string changed = good;
            changed[at] = static_cast<char>(changed[at] ^ 0x41);
            images.push_back(changed);
        }
        for (uint32_t count : {0u, 1u, 1024u, 1025u, 0xFFFFFFFFu}) {
            std::string counted = good;
            memcpy(&counted[12], &count, 4);
            images.push_back(counted);
        }
    }
    images.push_back(Image(1024, 3, 5) + "trailing");
    size_t clean = 0;
    for (const std::string& image : images)
        clean += ReadsCleanly(image) ? 1 : 0;
    EXPECT_EQ(clean, images.size());
    printf("%zu of %zu damaged images handled cleanly by the store's read\n", clean, images.size());
}
